// The catalogue of saved-game slots: which slots hold a saved game, by its
// file name, and each slot's title from its comment file, built once at
// start-up; the one rule by which a slot becomes empty; and a slot's saved
// game opened by the name the catalogue holds.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "savedgame/slot_files.h"
#include "runtime/files/files.h"
#include "savedgame/edition.h"
#include "savedgame/side_layout.h"

namespace km {

// A comment file the catalogue could not read: its slot, and the error's
// words (naming the file and the reason).
struct UnreadableComment {
  int slot;
  std::string detail;
};

struct Catalogue {
  Catalogue(std::filesystem::path folder, Edition edition)
      : folder(std::move(folder)), edition(std::move(edition)) {}

  std::filesystem::path folder;  // where slot files are read and reports written
  Edition edition;
  // The interactive program deletes the empty comment files and saved games
  // the game leaves behind; the batch commands leave the folder as it is,
  // since the game may be about to write such a file.
  bool deletesEmptyFiles = true;
  // The interactive program stops at a comment file it cannot read; the
  // batch commands note it in unreadableComments, its slot left empty, and
  // go on: one bad file must not stop the rest.
  bool stopsAtUnreadableComments = true;
  std::vector<UnreadableComment> unreadableComments;

  // Entries 1..200 (1..2 in the e-mail edition); entry 0 unused. An empty
  // slot has no file name.
  std::array<std::optional<std::string>, maxSlots + 1> slotFileNames;
  std::array<std::string, maxSlots + 1> slotTitles;
  bool built = false;  // the folder has been read into the two above

  bool isEmpty(int slot) const { return !slotFileNames[slot]; }
  // Why slot's comment file could not be read; null when it could.
  const UnreadableComment* unreadableComment(int slot) const {
    for (const UnreadableComment& comment : unreadableComments)
      if (comment.slot == slot) return &comment;
    return nullptr;
  }
  bool isEmailEdition() const { return km::isEmailEdition(edition); }
  int slotCount() const { return slotCountOf(edition); }
};

void buildCatalogue(FileSystem& files, Catalogue& catalogue);
// Marks slot `slot` empty after its comment file was found missing or empty,
// deleting an empty one (foundName, when it exists) where the folder allows
// it and the catalogue deletes empty files.
void dropEmptyComment(FileSystem& files, Catalogue& catalogue, int slot, const std::string* foundName);
// The same for a saved game found missing or empty; the title stays.
void dropEmptySavedGame(FileSystem& files, Catalogue& catalogue, int slot, const std::string* foundName);

// The saved game of `slot`, read without ever being created. Nothing when
// the slot is not one of the edition's or is empty, or its saved game is
// missing or empty; such a saved game makes the slot empty (its file is
// deleted where the folder allows it and the catalogue deletes empty files).
std::optional<SavedGame> openSlotSavedGame(FileSystem& files, Catalogue& catalogue, int slot);

}  // namespace km
