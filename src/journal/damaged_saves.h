// The saves --restore replaced that could not be kept as snapshots (a saved
// game cut short): kept byte for byte all the same, so that nothing is lost
// by a restore, in the journal's folder damaged/, one folder each, named as
// a snapshot is ("damaged/20270101T103107Z_SAVE008"), holding the slot's
// files under their own names and damaged.json:
//   {"edition": "savefile", "slot": 8, "kept": "2027-01-01T10:31:07Z",
//    "why": "SAVE008.DAT: cut short (20000 bytes, a saved game has 27301)",
//    "files": [{"file": "SAVE008.DAT", "bytes": 20000, "sha256": "…"}, ...]}
// No reader takes one for a snapshot; --verify lists and checks them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace km {

inline constexpr const char* damagedFolderName = "damaged";
inline constexpr const char* damagedFactsName = "damaged.json";

struct KeptFile {
  std::string file;  // its name in the save folder, and in the kept folder
  long long bytes = 0;
  std::string sha256;
};

struct DamagedSaveFacts {
  std::string edition;
  int slot = 0;
  std::string kept;  // when, UTC: "2027-01-01T10:31:07Z"
  std::string why;   // what made it no snapshot, naming the file
  std::vector<KeptFile> files;
};

std::string damagedJson(const DamagedSaveFacts& facts);
// Nothing when the text is no damaged.json of these keys, or a file name in
// it is not a plain name in its folder.
std::optional<DamagedSaveFacts> parseDamagedJson(const std::string& text);

}  // namespace km
