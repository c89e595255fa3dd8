// The report run: opens the slot's saved game, walks both sides entry by
// entry into the report files or the paged view, and returns to the list.
#include "shell/report_run.h"

#include <optional>

#include "outputs/report_files.h"
#include "savedgame/slot_files.h"
#include "runtime/files/files.h"
#include "savedgame/entry_walk.h"
#include "shell/catalogue.h"
#include "shell/list_screen.h"
#include "shell/pager.h"
#include "shell/title_screen.h"

namespace km {

namespace {

void returnToList(Program& program) {
  Console& console = program.console;
  console.setTextColour(7, 0);
  console.clearScreen();
  drawListPage(console, program.catalogue, program.navigation);
  moveCursor(console, program.catalogue, program.navigation);
  drawKeyBar(console, program.catalogue.edition);
}

}  // namespace

bool writeSlotReportFiles(FileSystem& files, Catalogue& catalogue, int slot) {
  std::optional<SavedGame> game = openSlotSavedGame(files, catalogue, slot);
  if (!game) return false;
  writeReportFiles(files, *game, catalogue.folder / forceReportName(catalogue.edition, slot),
                   catalogue.folder / rosterName(catalogue.edition, slot));
  return true;
}

void runReport(Program& program) {
  Catalogue& catalogue = program.catalogue;
  Navigation& navigation = program.navigation;
  const int slot = navigation.cursorSlot;
  if (catalogue.isEmpty(slot)) return;
  Console& console = program.console;
  console.setTextColour(15, 0);
  console.setCursor(14, 1);

  if (navigation.reportMode == ReportMode::reportFiles) {
    if (!writeSlotReportFiles(program.files, catalogue, slot)) return;
    console.setCursor(22, 1);
    console.setTextColour(12, 0);
    console.writeText("> " + forceReportName(catalogue.edition, slot) + " & " +
                      rosterName(catalogue.edition, slot) + " generated... ");
    console.writeLineEnd();
    console.setCursor(23, 26);
    waitAnyKey(console, navigation.lastKey);
  } else {
    std::optional<SavedGame> game = openSlotSavedGame(program.files, catalogue, slot);
    if (!game) return;
    PagedView view(console, navigation.lastKey,
                   navigation.reportMode == ReportMode::commandersView ? ListKind::leaders : ListKind::units);
    walkEntries(*game, view);
    if (!view.stopped()) {
      console.setCursor(23, 26);
      waitAnyKey(console, navigation.lastKey);
    }
  }
  returnToList(program);
}

}  // namespace km
