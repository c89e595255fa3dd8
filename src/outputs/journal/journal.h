// The campaign journal: a folder holding one sub-folder per snapshot of a
// saved game, each named as snapshot_name.h says and holding the saved game
// and its comment file byte for byte, under their own names, with
// snapshot.json beside them (snapshot_facts.h).
//
// A snapshot is written under a temporary name inside the journal, every
// file flushed to the disk, then renamed into place and the journal folder
// flushed: after a crash or a power loss it is there whole or not at all.
// Nothing in the journal is ever changed or deleted but the temporary
// folders of the snapshot being written. Readers take only folders named as
// snapshots that hold a readable snapshot.json, and pass over anything else.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "outputs/journal/snapshot_facts.h"
#include "outputs/journal/snapshot_name.h"
#include "runtime/text/clock_text.h"
#include "runtime/files/durable_files.h"

namespace km {

// "kestrelmark-journal": the journal's folder inside the save folder,
// unless another is named.
extern const char* const defaultJournalName;

struct JournalEntry {
  SnapshotName name;
  SnapshotFacts facts;
};

// A snapshot to be made; facts.recorded is set from recorded.
struct NewSnapshot {
  WallClock::time_point recorded;
  std::string stem;  // the saved game's file stem, for the folder's name
  SnapshotFacts facts;
  std::string savedGame;               // its bytes, stored as facts.file
  std::optional<std::string> comment;  // stored as *facts.commentFile
};

class Journal {
 public:
  Journal(DurableFiles& disk, std::filesystem::path folder) : disk_(disk), folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }

  // The snapshots of this edition and slot, in recorded order (then by
  // number). Only folders whose stem is stem, letter case aside, are read:
  // all of one slot's snapshots have its saved game's stem. A journal that
  // does not exist yet has none; one that cannot be listed is a RuntimeError.
  std::vector<JournalEntry> snapshotsOf(const std::string& edition, int slot, const std::string& stem) const;
  // The same for several slots at once, each given with its saved game's
  // stem: their snapshots together, in the journal's order.
  std::vector<JournalEntry> snapshotsOf(const std::string& edition, const std::map<int, std::string>& stemOfSlot) const;

  // The snapshot kept in the folder named folderName: nothing when the
  // journal has no folder of that name, or the folder is no snapshot (its
  // name not of the pattern, or no readable snapshot.json); hasFolder tells
  // which. A journal that cannot be read is a RuntimeError.
  std::optional<JournalEntry> snapshotNamed(const std::string& folderName) const;
  bool hasFolder(const std::string& folderName) const;

  // The saved game a snapshot keeps, and its comment file (none when the
  // snapshot has none). A file that cannot be read is a RuntimeError.
  std::string savedGameBytesOf(const JournalEntry& entry) const;
  std::optional<std::string> commentOf(const JournalEntry& entry) const;
  std::filesystem::path folderOf(const JournalEntry& entry) const;

  // Puts the snapshot in place whole and gives its folder's name: the
  // recorded time and stem, numbered -2, -3, ... when a folder of that name
  // is there already. Creates the journal when it is missing. A failure is
  // a RuntimeError, and leaves no trace in the journal.
  std::string add(NewSnapshot snapshot);

  // Removes the temporary folders of snapshots that a run killed outright
  // left, once they are older than staleTemporaryAge (so none another run
  // is writing); nothing else is touched.
  void removeStaleTemporaries();

  // ".kestrelmark-<digits>.tmp": the name of a snapshot being written.
  static bool isTemporaryName(const std::string& name);

 private:
  DurableFiles& disk_;
  std::filesystem::path folder_;
};

}  // namespace km
