// What --restore writes into the save folder, the one place the program
// writes there: a snapshot's files read back as it kept them, and a slot's
// files replaced each whole, all of them or, should one fail, none.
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

// One file of the slot to be replaced.
struct SlotReplacement {
  bool savedGame;  // the saved game, or the comment file
  std::filesystem::path path;
  std::string bytes;               // what it is to hold
  std::optional<std::string> old;  // what it holds now; nothing when there is no file
};

// The file name (letter case aside) of folder is to hold bytes: the one
// there, in its letter case, with what it holds now, or the name it is to
// have. A file that cannot be read is a RuntimeError.
SlotReplacement slotReplacement(FileSystem& files, const std::filesystem::path& folder, bool savedGame,
                                const std::string& name, std::string bytes);

// Replaces each file in order, each written flushed under a temporary name
// beside it and renamed over what is there, every place checked first, the
// folder flushed after. Should one fail, those replaced before it get their
// old bytes back (or go, if there was none), so the slot is as it was; no
// temporary is left (nor on an end request meanwhile). A failure is a
// RuntimeError naming the file.
void replaceSlotFiles(FileSystem& files, const std::filesystem::path& folder,
                      const std::vector<SlotReplacement>& replacements);

}  // namespace km
