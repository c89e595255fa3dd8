// The journal checked whole: every folder named as a snapshot read as the
// readers read it (snapshot_folder.h), and each file a snapshot names
// looked up, measured and hashed against its snapshot.json. Nothing is
// changed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/files/file_system.h"

namespace km {

struct DamagedSnapshot {
  std::string folder;                 // the snapshot's folder name, UTF-8
  std::vector<std::string> problems;  // what is wrong, each a phrase: "SAVE007.DAT is missing"
};

// A folder whose name looks like a snapshot's that is none, which every
// reader passes over.
struct NotSnapshot {
  std::string folder;  // its name, UTF-8
  std::string why;     // "it holds no snapshot.json"
};

// A save a restore replaced and kept as it was, being no snapshot (a saved
// game cut short: damaged_saves.h).
struct KeptDamagedSave {
  std::string folder;                 // "damaged/20270101T103107Z_SAVE008"
  std::string why;                    // what made it no snapshot; empty when damaged.json cannot be read
  std::vector<std::string> problems;  // what is wrong with the copy kept, as for a snapshot
};

struct JournalCheck {
  int whole = 0;                          // snapshots whose every file is as kept
  int wholeWithoutHashes = 0;             // of them, recorded before hashes were kept: sizes checked only
  std::vector<DamagedSnapshot> damaged;   // in folder name order
  std::vector<NotSnapshot> notSnapshots;  // in folder name order
  std::vector<std::string> temporaries;   // temporary folders of snapshots not put in place, in name order
  std::vector<KeptDamagedSave> damagedSaves;  // in damaged/, in name order
};

// Every folder of the journal whose name looks like a snapshot's is read:
// each snapshot checked, each other one told why it is none; every damaged
// save kept in damaged/ is checked; temporary folders are only named, and
// anything else is passed over. A journal that
// cannot be listed is a RuntimeError.
JournalCheck checkJournal(FileSystem& disk, const std::filesystem::path& journal);

}  // namespace km
