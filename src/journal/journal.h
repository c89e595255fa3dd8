// The campaign journal: a folder holding one sub-folder per snapshot of a
// saved game, each named as snapshot_name.h says and holding the saved game
// and its comment file byte for byte, under their own names, with
// snapshot.json beside them (snapshot_facts.h).
//
// A snapshot is written under a temporary name inside the journal, every
// file flushed to the disk, then renamed into place and the journal folder
// flushed: after a crash or a power loss it is there whole or not at all.
// Nothing in the journal is ever changed or deleted but the temporary
// folders of the snapshot being written. Readers take only the folders that
// are snapshots (snapshot_folder.h), and pass over anything else; a folder
// named as a slot's snapshot that is none is told of (notes).
// Recorders hold the journal's lock file while they decide and write, so
// that two of them never keep one save twice.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "journal/damaged_saves.h"
#include "journal/snapshot_facts.h"
#include "journal/snapshot_folder.h"
#include "journal/snapshot_name.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/text/clock_text.h"
#include "runtime/files/files.h"

namespace km {

// "kestrelmark-journal": the journal's folder inside the save folder,
// unless another is named.
extern const char* const defaultJournalName;

// A snapshot to be made; facts.recorded is set from recorded.
struct NewSnapshot {
  WallClock::time_point recorded;
  std::string stem;  // the saved game's file stem, for the folder's name
  SnapshotFacts facts;
  std::string savedGame;               // its bytes, stored as facts.file
  std::optional<std::string> comment;  // stored as *facts.commentFile
  // The folder it must be named after (the journal's latest), when its own
  // name would not sort after it (a clock set back since that one was made,
  // or a slot of a lower number recorded in the same second): it then takes
  // that folder's time and its number, or the next, so that the journal's
  // order is still the order of recording.
  std::optional<SnapshotName> after;
};

// The files of a slot that a restore replaces and that are no snapshot (a
// saved game cut short), to be kept in damaged/ (damaged_saves.h).
struct DamagedSave {
  WallClock::time_point kept;
  std::string stem;  // the saved game's file stem, for the folder's name
  std::string edition;
  int slot = 0;
  std::string why;
  std::vector<std::pair<std::string, std::string>> files;  // each file's name and bytes
};

// Told, in words for a line on stderr, what is amiss in the journal and
// passed over: a folder named as a snapshot that is none (naming it), a
// snapshot from the future.
using JournalNotes = std::function<void(const std::string& words)>;

class Journal {
 public:
  Journal(FileSystem& disk, std::filesystem::path folder, JournalNotes notes = {})
      : disk_(disk), folder_(std::move(folder)), notes_(std::move(notes)) {}

  const std::filesystem::path& folder() const { return folder_; }
  // Tells notes, when there are any.
  void note(const std::string& words) const {
    if (notes_) notes_(words);
  }

  // Readers work from one listing of the journal, taken when first needed
  // and kept (with the snapshots this object adds) until this is called.
  void listAgain() { listing_.reset(); }

  // The snapshots of this edition and slot, in the journal's order (recorded
  // time, then number): the folders named as the slot's snapshots
  // (foldersOf) that are snapshots (snapshot_folder.h); each that is none is
  // told to notes. A journal that does not exist yet has none; one that
  // cannot be listed, or a read the disk fails (tellsWhatIsThere), is a
  // RuntimeError.
  std::vector<JournalEntry> snapshotsOf(const std::string& edition, int slot, const std::string& stem) const;
  // The same for several slots at once, each given with its saved game's
  // stem: their snapshots together, in the journal's order.
  std::vector<JournalEntry> snapshotsOf(const std::string& edition,
                                        const std::map<int, std::string>& stemOfSlot) const;
  // The last of those, reading only as far back as it takes; a folder on
  // the way that another program holds (heldByAnotherProgram) is a
  // RuntimeError, not passed over.
  std::optional<JournalEntry> newestOf(const std::string& edition, int slot, const std::string& stem) const;
  // The folders named as snapshots of the slot whose files have stem
  // (letter case aside), snapshots or not, in the journal's order.
  std::vector<SnapshotName> foldersOf(const std::string& stem) const;
  // The last of the folders named as a slot's snapshot, of any slot: a new
  // snapshot is named after it, so that the journal's order is the order
  // of recording. None when there is none.
  std::optional<SnapshotName> latest() const;
  // The folder of that name read as a snapshot (snapshot_folder.h), told to
  // no notes; a read the disk fails is a RuntimeError.
  SnapshotFolder readFolder(const SnapshotName& name) const;
  // The snapshot in the folder named folderName (one this object listed or
  // added); nothing when there is none, or it is no snapshot.
  std::optional<JournalEntry> snapshotNamed(const std::string& folderName) const;

  // The saved game a snapshot keeps, and its comment file (none when the
  // snapshot has none). A file that cannot be read is a RuntimeError.
  std::string savedGameBytesOf(const JournalEntry& entry) const;
  std::optional<std::string> commentOf(const JournalEntry& entry) const;
  std::filesystem::path folderOf(const JournalEntry& entry) const;

  // Puts the snapshot in place whole and gives its folder's name: the
  // recorded time (or snapshot.after's) and stem, numbered -2, -3, ... when
  // a folder of that name is there already or snapshot.after asks it.
  // Creates the journal (never its parents) when it is missing, and makes
  // its name durable (the first time this object adds). A failure is a
  // RuntimeError, and leaves no trace in the journal.
  std::string add(NewSnapshot snapshot);
  // Puts the damaged save in place whole, as add() puts a snapshot, in the
  // folder damaged/ (made when missing), and gives its path in the journal:
  // "damaged/20270101T103107Z_SAVE008". A failure is a RuntimeError, and
  // leaves no trace.
  std::string keepDamaged(const DamagedSave& save);

  // The journal's lock, held while it lives; the journal is created (never
  // its parents) when missing. Nothing when the lock file cannot be made for
  // want of rights (then nothing can be added either).
  std::unique_ptr<FileLock> lock();
  // The lock when the journal exists; nothing, and nothing created, when not.
  std::unique_ptr<FileLock> lockIfThere();

  // Proof that snapshots can be added: the journal created when missing, a
  // temporary folder made in it and removed. A RuntimeError says why not.
  void checkWritable();

  // Removes the temporary folders of snapshots that a run killed outright
  // (or a crash) left, as the listing names them; nothing else is touched.
  // Every run writes its snapshots holding the journal's lock: a caller that
  // holds it (lockHeld) knows that none of them is still being written, and
  // removes them all; without the lock, only those older than
  // staleTemporaryAge are surely no other run's.
  void removeStaleTemporaries(bool lockHeld) const;

  // The same for the temporary folders of damaged saves in damaged/ that a
  // killed restore left: all of them when the caller holds the journal's
  // lock (lockHeld), which every restore holds while it keeps one. A
  // damaged/ that cannot be listed is a RuntimeError.
  void removeDamagedTemporaries(bool lockHeld) const;

  // ".kestrelmark-<digits>.tmp": the name of a snapshot being written.
  static bool isTemporaryName(const std::string& name);
  // ".kestrelmark-lock": the lock file recorders hold while they decide and write.
  static const char* const lockFileName;

 private:
  // The snapshot folders of one stem, put in the journal's order only when
  // a reader needs more than the last.
  struct StemNames {
    std::vector<SnapshotName> names;
    bool sorted = false;
    const std::vector<SnapshotName>& inOrder();
    const SnapshotName& last() const;
  };
  struct Listing {
    // The names of the folders named as a slot's snapshots, by case-folded stem.
    std::unordered_map<std::string, StemNames> byStem;
    std::vector<std::string> temporaries;  // the folders of snapshots being written, or left by a kill
    bool damagedSaves = false;             // it holds damaged/
  };
  Listing& listing() const;
  // The names of stem's folders; null when there are none.
  StemNames* namesOf(const std::string& stem) const;
  // The entry of a folder, or nothing (told to notes_) when it is none.
  std::optional<JournalEntry> readEntry(const SnapshotName& name) const;
  void passOver(const SnapshotName& name, const std::string& why) const;
  void makeJournalFolder();
  // Writes files (each name and bytes, in order) into a temporary folder
  // in parent, each flushed, and renames it into place as name (numbered
  // on while that is taken), parent flushed after; gives the name it got.
  SnapshotName putFolderWhole(const std::filesystem::path& parent, SnapshotName name,
                              const std::vector<std::pair<std::string, const std::string*>>& files);

  FileSystem& disk_;
  std::filesystem::path folder_;
  JournalNotes notes_;
  mutable std::optional<Listing> listing_;  // the cache of listing(), which changes no snapshot
  bool nameFlushed_ = false;                // the journal's name in its parent flushed by this object
};

}  // namespace km
