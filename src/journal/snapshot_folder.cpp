// A folder of the journal read as a snapshot, or told why it is none.
#include "journal/snapshot_folder.h"

#include "runtime/files/folder_index.h"
#include "runtime/files/path_text.h"
#include "savedgame/slot_files.h"

namespace km {

namespace fs = std::filesystem;

bool tellsWhatIsThere(const RuntimeError& error) {
  return error.code == errFileNotFound || error.code == errPathNotFound || error.code == errPathAccess ||
         error.code == errPermissionDenied;
}

bool heldByAnotherProgram(const RuntimeError& error) { return error.code == errPermissionDenied; }

bool namesSlotSnapshot(const SnapshotName& name) { return slotOfStem(name.stem).has_value(); }

bool looksLikeSnapshotName(const std::string& folderName) {
  // "YYYYMMDDTHHMMSSZ_": the digits in their places, whatever they say.
  const std::string form =
      "dddddddd"
      "Tdddddd"
      "Z_";
  // Needs at least one character after the underscore, since a time alone names no saved game.
  if (folderName.size() <= form.size()) return false;
  // A 'd' in the form stands for any digit, and other characters must match exactly.
  // "20261399T000000Z_SAVE007" therefore looks like a snapshot's name, though its month 13 makes
  // parseSnapshotName refuse it.
  for (size_t i = 0; i < form.size(); ++i)
    if (form[i] == 'd' ? folderName[i] < '0' || folderName[i] > '9' : folderName[i] != form[i]) return false;
  return true;
}

std::string whyNotSnapshotName(const std::string& folderName) {
  // Meant for names that passed looksLikeSnapshotName. Length, underscore and digits are then in
  // order, so a failed parse can only mean an impossible date or time.
  // "20261225T103107Z_SAVE007-1" does parse, with "SAVE007-1" as its stem, and gets the second
  // answer.
  std::optional<SnapshotName> name = parseSnapshotName(folderName);
  if (!name) return "the time in its name is no date and time";
  return "its name is no slot's snapshot (" + name->stem +
         " is no slot's saved game; a second snapshot in one second ends in -2, -3, ...)";
}

SnapshotFolder readSnapshotFolder(FileSystem& disk, const fs::path& journal, const SnapshotName& name) {
  auto none = [](std::string why) { return SnapshotFolder{std::nullopt, std::move(why), false}; };
  auto noneFor = [](const RuntimeError& error) {
    return SnapshotFolder{std::nullopt, error.what(), heldByAnotherProgram(error)};
  };
  const std::optional<SlotOfStem> slot = slotOfStem(name.stem);
  // Decided by the name alone, before the disk is touched.
  if (!slot) return none(whyNotSnapshotName(name.folderName()));
  const fs::path folder = journal / pathFromUtf8(name.folderName());
  WholeFile factsFile;
  try {
    factsFile = disk.readUpTo(folder / snapshotFactsName, maxFactsBytes, Writers::allowed);
  } catch (const RuntimeError& error) {
    if (!tellsWhatIsThere(error)) throw;  // the disk failed this time: no word on the folder
    return noneFor(error);
  }
  // Asked before the parse, because the bytes of a file over the limit are not the whole text. The
  // shift turns the limit into the 64 KiB shown.
  if (factsFile.tooLarge)
    return none(std::string(snapshotFactsName) + ": too large to read whole (over " +
                std::to_string(maxFactsBytes >> 10) + " KiB)");
  if (!factsFile.exists) return none(std::string("it holds no ") + snapshotFactsName);
  std::optional<SnapshotFacts> facts = parseSnapshotJson(factsFile.bytes);
  if (!facts)
    return none(std::string(snapshotFactsName) +
                " is no snapshot's (not the keys of one, or not UTF-8 JSON)");
  // A folder renamed or copied under another slot's name is caught here: facts of slot 8 in a
  // folder named SAVE007 make it no snapshot.
  if (facts->edition != slot->edition.optionName || facts->slot != slot->slot)
    return none(std::string(snapshotFactsName) + " is of slot " + std::to_string(facts->slot) + " (" +
                facts->edition + "), the folder's name of slot " + std::to_string(slot->slot) + " (" +
                slot->edition.optionName + ")");
  try {
    // Fills the missing names into facts in place, so it has to run before facts is moved into the
    // entry below.
    if (!nameKeptFiles(disk, folder, name, *facts))
      return none(std::string(snapshotFactsName) + " names no saved game, and there is no " +
                  savedGameFileNameOf(name.stem));
  } catch (const RuntimeError& error) {
    if (!tellsWhatIsThere(error)) throw;
    return noneFor(error);
  }
  return {JournalEntry{name, std::move(*facts)}, {}, false};
}

bool nameKeptFiles(FileSystem& disk, const fs::path& folder, const SnapshotName& name, SnapshotFacts& facts) {
  // An empty name is parseSnapshotJson's mark for a key left out. No value at all means the
  // snapshot has no comment file, and that is not looked up.
  const bool commentUnnamed = facts.commentFile && facts.commentFile->empty();
  // With both answers given, the folder is not listed, so a named file that is missing from it
  // goes unnoticed here; that is damage, not a question of names.
  if (!facts.file.empty() && !commentUnnamed) return true;
  FolderIndex files(disk.fileNames(folder));
  // When the folder has no such file, find's empty result replaces the mark, and the entry says
  // there is no comment file.
  if (commentUnnamed) facts.commentFile = files.find(commentFileNameOf(name.stem));
  if (facts.file.empty()) {
    std::optional<std::string> found = files.find(savedGameFileNameOf(name.stem));
    if (!found) return false;
    facts.file = *found;
  }
  return true;
}

}  // namespace km
