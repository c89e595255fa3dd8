// The report run: opens the slot's saved game, walks both sides entry by
// entry into the report files or the paged view, and returns to the list.
#include "shell/report_run.h"

#include <optional>

#include "outputs/report_files.h"
#include "outputs/slot_files.h"
#include "runtime/files/files.h"
#include "savedgame/entry_walk.h"
#include "shell/catalogue.h"
#include "shell/list_screen.h"
#include "shell/pager.h"
#include "shell/title_screen.h"

namespace km {

namespace {

void returnToList(Program& program) {
  program.console.setTextColour(7, 0);
  program.console.clearScreen();
  drawListPage(program);
  moveCursor(program);
  drawKeyBar(program);
}

}  // namespace

std::optional<SavedGame> openSlotSavedGame(Program& program, int slot) {
  if (slot < 1 || slot > program.slotCount() || program.slotFileNames[slot] == "empty")
    return std::nullopt;
  program.cursorSlot = slot;
  std::optional<std::string> actualName =
      program.files.findFile(program.folder, program.slotFileNames[slot]);
  if (!actualName) {
    dropEmptySavedGame(program, nullptr);
    return std::nullopt;
  }
  SavedGame game = openSavedGame(program.files, program.folder / *actualName);
  if (game.file.length() == 0) {
    dropEmptySavedGame(program, game.file.exists() ? &*actualName : nullptr);
    return std::nullopt;
  }
  return game;
}

bool writeReportFiles(Program& program, int slot) {
  program.reportMode = 1;
  std::optional<SavedGame> game = openSlotSavedGame(program, slot);
  if (!game) return false;
  writeReportFiles(program.files, *game, program.folder / forceReportName(program.edition, slot),
                   program.folder / rosterName(program.edition, slot));
  return true;
}

void runReport(Program& program) {
  if (program.slotFileNames[program.cursorSlot] == "empty") return;
  Console& console = program.console;
  console.setTextColour(15, 0);
  console.setCursor(14, 1);

  if (program.reportMode == 1) {
    if (!writeReportFiles(program, program.cursorSlot)) return;
    console.setCursor(22, 1);
    console.setTextColour(12, 0);
    console.writeText("> " + forceReportName(program.edition, program.cursorSlot) + " & " +
                      rosterName(program.edition, program.cursorSlot) + " generated... ");
    console.writeLineEnd();
    console.setCursor(23, 26);
    waitAnyKey(program);
  } else {
    std::optional<SavedGame> game = openSlotSavedGame(program, program.cursorSlot);
    if (!game) return;
    PagedView view(console, program.lastKey,
                   program.reportMode == 2 ? ListKind::leaders : ListKind::units);
    walkEntries(*game, view);
    if (!view.stopped()) {
      console.setCursor(23, 26);
      waitAnyKey(program);
    }
  }
  returnToList(program);
}

}  // namespace km
