// The saved-game catalogue: slot file names, titles from the comment files,
// and the one rule by which a slot is marked empty.
#include "shell/catalogue.h"

#include "savedgame/slot_files.h"
#include "runtime/files/files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/text/values.h"

namespace km {

namespace {

// Marks the slot empty; an empty file that was found is deleted, when the
// program deletes empty files at all, where the folder allows it (a refused
// delete leaves it, and the program goes on).
void markEmpty(FileSystem& files, Catalogue& catalogue, int slot, const std::string* foundName) {
  if (foundName && catalogue.deletesEmptyFiles) files.deleteFile(catalogue.folder / *foundName);
  catalogue.slotFileNames[slot].reset();
}

}  // namespace

void buildCatalogue(FileSystem& files, Catalogue& catalogue) {
  // Only comment files are looked for by name; the saved games are opened later by theirs.
  FolderIndex folder = files.indexFolder(catalogue.folder, commentFileEnding);
  const int slots = catalogue.slotCount();
  // Each slot found takes one of the folder's comment names; once none is
  // left, the other slots have none, and are not looked for one by one.
  size_t commentsLeft = folder.countEndingWith(commentFileEnding);
  // One path, its name replaced for each comment file: folder / name would
  // copy the folder's path and split it into its parts again, each slot.
  std::filesystem::path commentPath = catalogue.folder / "";
  for (int slot = 1; slot <= slots; ++slot) {
    if (commentsLeft == 0) {
      dropEmptyComment(files, catalogue, slot, nullptr);
      continue;
    }
    const std::string stem = slotFileStem(catalogue.edition, slot);
    catalogue.slotFileNames[slot] = savedGameFileNameOf(stem);
    std::optional<std::string> found = folder.find(commentFileNameOf(stem));
    if (!found) {
      dropEmptyComment(files, catalogue, slot, nullptr);
      continue;
    }
    --commentsLeft;
    commentPath.replace_filename(*found);
    FileStart comment;
    try {
      comment = files.readFileStart(commentPath, commentRecordLength, atOpenComment);
    } catch (const RuntimeError& error) {
      if (catalogue.stopsAtUnreadableComments) throw;
      catalogue.unreadableComments.push_back({slot, error.what()});
      catalogue.slotFileNames[slot].reset();
      continue;
    }
    if (comment.length == 0) {
      dropEmptyComment(files, catalogue, slot, comment.exists ? &*found : nullptr);
      continue;
    }
    catalogue.slotTitles[slot] = slotTitleFrom(comment.bytes, slotTitleWidth);
  }
  catalogue.built = true;
}

void dropEmptyComment(FileSystem& files, Catalogue& catalogue, int slot, const std::string* foundName) {
  markEmpty(files, catalogue, slot, foundName);
}

void dropEmptySavedGame(FileSystem& files, Catalogue& catalogue, int slot, const std::string* foundName) {
  markEmpty(files, catalogue, slot, foundName);
}

std::optional<SavedGame> openSlotSavedGame(FileSystem& files, Catalogue& catalogue, int slot) {
  if (slot < 1 || slot > catalogue.slotCount() || catalogue.isEmpty(slot)) return std::nullopt;
  std::optional<std::string> actualName = files.findFile(catalogue.folder, *catalogue.slotFileNames[slot]);
  if (!actualName) {
    dropEmptySavedGame(files, catalogue, slot, nullptr);
    return std::nullopt;
  }
  SavedGame game = openSavedGame(files, catalogue.folder / *actualName);
  if (game.file.length() == 0) {
    dropEmptySavedGame(files, catalogue, slot, game.file.exists() ? &*actualName : nullptr);
    return std::nullopt;
  }
  return game;
}

}  // namespace km
