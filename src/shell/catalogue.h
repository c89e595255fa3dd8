// The catalogue of saved-game slots: each slot's saved-game file name (or
// "empty") and the title from its comment file, built once at start-up.
#pragma once

#include <string>

#include "shell/program.h"

namespace km {

void buildCatalogue(Program& program);
// Marks slot `slot` empty after its comment file was found missing or empty,
// deleting an empty one where the folder allows it (and deletesEmptyFiles).
void dropEmptyComment(Program& program, int slot, const std::string* foundName);
// The saved game of cursorSlot was missing or empty: delete an empty one
// (foundName, when it exists) where allowed (and deletesEmptyFiles) and mark
// the slot empty. The title stays.
void dropEmptySavedGame(Program& program, const std::string* foundName);

}  // namespace km
