// snapshot.json: what a snapshot is of, beside the files it keeps.
//   {"edition": "savefile", "slot": 7, "title": "Winter line at Ortona",
//    "recorded": "2026-12-25T10:31:07Z", "modified": "2026-12-25T10:30:58Z",
//    "bytes": 27301, "file": "SAVE007.DAT", "comment_file": "SAVE007.CMT"}
#pragma once

#include <optional>
#include <string>

namespace km {

struct SnapshotFacts {
  std::string edition;   // "savefile", "scenario", "email": --edition's word
  int slot = 0;
  std::string title;     // UTF-8, as the data formats give titles
  std::string recorded;  // when it was recorded, UTC: "2026-12-25T10:31:07Z"
  std::string modified;  // the saved game's last write, UTC, in the same form
  long long bytes = 0;   // the saved game's length
  // The saved game's name, in the save folder and in the snapshot; read
  // back empty when snapshot.json has no "file".
  std::string file;
  // The comment file's, when the slot had one; read back empty when
  // snapshot.json has no "comment_file" (null is none).
  std::optional<std::string> commentFile;
};

// One line, keys in the order above; comment_file is null when there is none.
std::string snapshotJson(const SnapshotFacts& facts);

// The facts of a snapshot.json; nothing when it is no JSON object with
// these keys of these types (file and comment_file may be left out), or a
// file name in it is not a plain name in its folder (a path, "..",
// snapshot.json itself).
std::optional<SnapshotFacts> parseSnapshotJson(const std::string& text);

}  // namespace km
