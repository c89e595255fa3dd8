// snapshot.json: what a snapshot is of, beside the files it keeps.
//   {"edition": "savefile", "slot": 7, "title": "Winter line at Ortona",
//    "recorded": "2026-12-25T10:31:07Z", "modified": "2026-12-25T10:30:58Z",
//    "bytes": 27301, "file": "SAVE007.DAT", "comment_file": "SAVE007.CMT",
//    "sha256": "9f43…", "comment_sha256": "b354…"}
// The hashes are of the kept files' bytes; snapshots recorded before they
// were kept have none, and stay snapshots.
#pragma once

#include <optional>
#include <string>

namespace km {

struct SnapshotFacts {
  std::string edition;  // "savefile", "scenario", "email": --edition's word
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
  // SHA-256 of the saved game and of the comment file, 64 lower-case hex
  // digits (sha256.h); nothing in a snapshot recorded without them.
  std::optional<std::string> sha256 = std::nullopt;
  std::optional<std::string> commentSha256 = std::nullopt;
};

inline constexpr const char* snapshotFactsName = "snapshot.json";

// One line, keys in the order above; comment_file and comment_sha256 are
// null when there is no comment file, and the hashes left out when unknown.
std::string snapshotJson(const SnapshotFacts& facts);

// A file name that stays inside its folder on every platform (no path, no
// "..", not snapshot.json itself).
bool isPlainFileName(const std::string& name);
// 64 lower-case hex digits, as a SHA-256 is kept.
bool isHashText(const std::string& text);

// The facts of a snapshot.json; nothing when it is no JSON object with
// these keys of these types (file and comment_file may be left out), or a
// file name in it is not a plain name in its folder (a path, "..",
// snapshot.json itself), or a hash given is not 64 lower-case hex digits.
std::optional<SnapshotFacts> parseSnapshotJson(const std::string& text);

}  // namespace km
