// The report run behind Enter, C and V: writes the force report and roster
// files of the selected slot, or shows its commanders or units page by page,
// then brings the list screen back.
#pragma once

#include <optional>
#include <string>

#include "runtime/files/files.h"
#include "savedgame/side_layout.h"
#include "shell/catalogue.h"
#include "shell/program.h"

namespace km {

// Runs the command's choice (reportMode) on cursorSlot: reportFiles writes the
// report files and says so; commandersView shows the leaders and unitsView
// the units of both sides, twenty lines a page. An empty slot, or a missing
// or empty saved game, returns with nothing drawn (the slot is made empty).
// Otherwise the run ends by drawing the list screen again.
void runReport(Program& program);

// Writes both report files of `slot` into the catalogue's folder exactly as
// Enter does, with no screen and no keyboard. Returns false, and creates no
// file, when openSlotSavedGame finds no saved game. A field beyond the end of
// the saved game is run-time error 5; the lines written before it stay.
bool writeSlotReportFiles(FileSystem& files, Catalogue& catalogue, int slot);

}  // namespace km
