// The report run behind Enter, C and V: writes the force report and roster
// files of the selected slot, or shows its commanders or units page by page,
// then brings the list screen back.
#pragma once

#include <optional>
#include <string>

#include "savedgame/side_layout.h"

#include "shell/program.h"

namespace km {

// reportMode 1 writes the report files and says so; 2 shows the leaders and 3
// the units of both sides, twenty lines a page. An empty slot, or a missing or
// empty saved game, returns with nothing drawn (the slot is marked empty).
// Otherwise the run ends by drawing the list screen again.
void runReport(Program& program);

// The saved game of `slot`, read without ever being created, and cursorSlot
// set to `slot`. Nothing when the slot is not one of the edition's or is
// marked empty, or its saved game is missing or empty; such a saved game
// marks the slot empty (deleting an empty file where the folder allows it
// and the program deletes empty files).
std::optional<SavedGame> openSlotSavedGame(Program& program, int slot);

// Writes both report files of `slot` into program.folder exactly as Enter
// does, touching neither the screen nor the keyboard. Returns false, and
// creates no file, when the slot is not one of the edition's, is marked
// empty, or its saved game is missing or empty; such a saved game marks the
// slot empty (an empty file is deleted where the folder allows it and the
// program deletes empty files). Sets
// cursorSlot to `slot`, the slot an empty saved game is marked on, and
// reportMode to 1. Needs the catalogue and the status-word and rank tables.
// A field beyond the end of the saved game is run-time error 5; the lines
// written before it stay.
bool writeReportFiles(Program& program, int slot);

}  // namespace km
