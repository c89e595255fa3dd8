// What --restore writes into the save folder, the one place the program
// writes there: a snapshot's files read back as it kept them, and a slot's
// files replaced all or none, also across a kill or a power cut (an intent
// in the journal first, restore_intent.h), never over a file the game wrote
// meanwhile.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "runtime/files/file_system.h"

namespace km {

// A snapshot's saved game and comment file (none when it has none) read
// back; a file that cannot be read is a RuntimeError.
struct KeptFiles {
  std::string savedGame;
  std::optional<std::string> comment;
};
KeptFiles readKeptFiles(const Journal& journal, const JournalEntry& entry);

// The name of the kept file that is not what the snapshot says it kept (its
// size or SHA-256 differ); nothing when both are.
std::optional<std::string> fileNotAsKept(const JournalEntry& entry, const KeptFiles& kept);

// One file of the slot, as the restore found it and is to leave it.
struct SlotChange {
  bool savedGame = false;            // the saved game, or the comment file
  std::filesystem::path path;        // in the save folder, under the name (and letter case) found there
  std::optional<std::string> bytes;  // what it is to hold; nothing: it goes
  std::optional<std::string> old;    // what it holds now; nothing: no file is there
  FileStamp oldStamp;                // as it was read: a write since shows as another
  FileAccess oldAccess;              // given to the file that takes its place
  std::string oldKept;               // where the journal keeps old (a path in it), once kept
  bool writtenWhileRead = false;     // its size or time changed while it was read: old is not to be trusted
  bool inUse = false;                // another program has it open for writing (Windows): old was not read
};

// The file of folder that name matches (letter case aside), read as it is
// now, to hold bytes. A file that cannot be read is a RuntimeError naming it.
SlotChange slotChange(FileSystem& files, const std::filesystem::path& folder, bool savedGame,
                      const std::string& name, std::optional<std::string> bytes);

// How writing a slot ended.
struct SlotWriteEnd {
  enum class Kind {
    written,     // every file in place, and flushed to the disk
    notFlushed,  // every file in place, but the folder's flush failed: maybe not on the disk yet
    refused,     // a place cannot take its file (a folder there, a file locked): nothing written
    asItWas,     // stopped by a failure; every file as it was
    changed,     // stopped because a file was written meanwhile (the game saved); every file as it was
    mixed,       // stopped, and putting the slot back failed too: holds says what is where
  };
  Kind kind = Kind::written;
  std::string why;      // what stopped it (or failed the flush), naming the file
  std::string changed;  // changed: the file written meanwhile
  std::string holds;    // mixed: "SAVE008.CMT holds the snapshot's comment file, SAVE008.DAT its old ..."
  std::string putBack;  // mixed: why putting back failed
};

// Writes changes into the slot of folder, all or none. The intent goes
// into the journal first; then each new file is written under a temporary
// name beside its place, given the old file's access, and flushed; then,
// in order, each place is checked against the stamp it had when it was
// read and the file renamed into it (or removed); the folder is flushed
// and the intent removed. On a failure, or a file found written since, the
// temporaries go first, then each file already replaced gets its old bytes
// back, and the intent goes; should putting back fail, the intent stays
// for the next run (interrupted_restore.h). End requests wait.
SlotWriteEnd writeSlotFiles(FileSystem& files, const std::filesystem::path& folder,
                            const std::filesystem::path& journal, const std::string& snapshot,
                            const std::vector<SlotChange>& changes);

}  // namespace km
