// The catalogue of saved-game slots: each slot's saved-game file name (or
// "empty") and the title from its comment file, built once at start-up.
#pragma once

#include <string>
#include <vector>

#include "shell/program.h"

namespace km {

// A comment file the catalogue could not read: its slot, and the error's
// words (naming the file and the reason).
struct UnreadableComment {
  int slot;
  std::string detail;
};

// Builds the catalogue. A comment file that cannot be read stops the build
// with its run-time error, as the start-up stops; given unreadable, it is
// noted there instead, its slot marked empty, and the build goes on (the
// batch commands, where one bad file must not stop the rest).
void buildCatalogue(Program& program, std::vector<UnreadableComment>* unreadable = nullptr);
// Marks slot `slot` empty after its comment file was found missing or empty,
// deleting an empty one where the folder allows it (and deletesEmptyFiles).
void dropEmptyComment(Program& program, int slot, const std::string* foundName);
// The saved game of cursorSlot was missing or empty: delete an empty one
// (foundName, when it exists) where allowed (and deletesEmptyFiles) and mark
// the slot empty. The title stays.
void dropEmptySavedGame(Program& program, const std::string* foundName);

}  // namespace km
