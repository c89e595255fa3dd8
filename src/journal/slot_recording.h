// The journal's rule for a slot of the save folder: its saved game and
// comment file read whole, checked, compared byte for byte with the slot's
// newest snapshot and kept as a new snapshot when they differ. The save
// folder is only read, never written.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "runtime/files/files.h"
#include "runtime/text/clock_text.h"
#include "savedgame/edition.h"

namespace km {

// What a line says of a slot file the game may be saving, in --record,
// --watch and --restore alike: one another program has open for writing
// (WholeFile::inUse, on Windows), and one whose size or time changed while
// it was read.
inline constexpr const char* heldForWritingWords =
    "another program has it open for writing (the game may be writing it)";
inline constexpr const char* changedWhileReadWords = "changed while it was read (the game may be writing it)";

struct SlotOutcome {
  // notAFile: not listed either, because a slot file's place holds what is
  // no regular file (a folder, a named pipe, a device, a link loop): what
  // stands for a save is not kept, which --record counts as a failure. noJournal: the journal cannot be made
  // (a missing parent), so no slot can be recorded.
  enum class Kind { recorded, unchanged, notListed, notAFile, failed, noJournal };
  Kind kind = Kind::notListed;
  std::string fileName;  // recorded: the saved game's name as found in the folder
  std::string snapshot;  // recorded: the new snapshot's folder name
  // failed, notAFile, noJournal: what went wrong, naming the file, for a
  // line on stderr ("slot 3: SAVE003.DAT is a directory, not a saved game"),
  // its names as they are: the line escapes them (shownText)
  std::string problem;
};

// One look at the save folder and the journal: each listed once, then any
// of the folder's slots recorded against the journal. The journal's lock is
// held while the pass lives (taken at its start when the journal exists,
// else when it is made), so a pass sees all that other recorders added
// before it and they see all it adds.
class RecordingPass {
 public:
  // The folder of saved games of edition, listed once through disk; a
  // folder that cannot be listed (or whose listing fails part way) is a
  // RuntimeError, and so is a journal that cannot be listed. Once it holds
  // the lock, a restore stopped part way is settled first and its temporary
  // files removed (slot_restore.h), said through the journal's notes,
  // unless the caller holds the lock already and has done that (held: its
  // lock, or none where the journal could not be locked).
  RecordingPass(FileSystem& disk, std::filesystem::path folder, Edition edition, Journal& journal,
                std::optional<std::unique_ptr<FileLock>> held = std::nullopt);
  ~RecordingPass();
  RecordingPass(const RecordingPass&) = delete;
  RecordingPass& operator=(const RecordingPass&) = delete;

  // Records slot at the time now when the catalogue lists it (a comment
  // file that is not empty) and its saved game is not empty: notListed
  // otherwise. A saved game cut short, a file that changed while it was
  // read, that another program has open for writing (on Windows) or that
  // cannot be read, and a snapshot that cannot be written give failed;
  // bytes like those of the slot's newest snapshot give unchanged. A
  // journal that cannot be made (a missing parent) gives noJournal: no
  // slot can be recorded. Every outcome is told this way; record throws
  // nothing of the disk's.
  SlotOutcome record(int slot, WallClock::time_point now);

 private:
  // Whether newest keeps these very bytes; not when it cannot be read back.
  bool holdsBytes(const std::optional<JournalEntry>& newest, const std::string& savedGame,
                  const std::string& comment);
  // Says once, through the journal's notes, when it holds a snapshot named
  // later than now.
  void noteClock(WallClock::time_point now);

  FileSystem& disk_;
  std::filesystem::path folder_;
  Edition edition_;
  Journal& journal_;
  FolderIndex files_;
  std::unique_ptr<FileLock> lock_;
  bool locked_ = false;  // the lock is held, or was tried and cannot be had
  bool clockNoted_ = false;
  std::vector<FolderEntry> specials_;  // the folder's entries that are no regular file
};

}  // namespace km
