// Start-up and the command loop.
#include "shell/command_loop.h"

#include "shell/report_run.h"
#include "runtime/terminal/keys.h"
#include "shell/catalogue.h"
#include "shell/list_screen.h"
#include "shell/title_screen.h"

namespace km {

namespace {

bool is(const std::string& key, std::initializer_list<const char*> texts) {
  for (const char* text : texts)
    if (key == text) return true;
  return false;
}

void startReport(Program& program, ReportMode mode) {
  program.navigation.reportMode = mode;
  runReport(program);
}

void redrawList(Program& program) {
  drawListPage(program.console, program.catalogue, program.navigation);
  moveCursor(program.console, program.catalogue, program.navigation);
}

// Each row is tested against lastKey as it stands after the rows before it:
// a pause leaves a blank there, which no row matches.
void dispatch(Program& program) {
  Console& console = program.console;
  Navigation& navigation = program.navigation;
  const std::string& key = navigation.lastKey;
  bool email = program.catalogue.isEmailEdition();
  if (key == keys::down) {
    navigation.previousSlot = navigation.cursorSlot;
    navigation.cursorSlot += 1;
    moveCursor(console, program.catalogue, navigation);
  }
  if (key == keys::up) {
    navigation.previousSlot = navigation.cursorSlot;
    navigation.cursorSlot -= 1;
    moveCursor(console, program.catalogue, navigation);
  }
  if (key == keys::pageDown && !email) {
    navigation.cursorSlot += 20;
    navigation.previousSlot += 20;
    navigation.currentPage += 1;
    redrawList(program);
  }
  if (key == keys::pageUp && !email) {
    navigation.cursorSlot -= 20;
    navigation.previousSlot -= 20;
    navigation.currentPage -= 1;
    redrawList(program);
  }
  if (is(key, {"v", "V"})) startReport(program, ReportMode::unitsView);
  if (is(key, {"c", "C"})) startReport(program, ReportMode::commandersView);
  if (key == keys::enter) startReport(program, ReportMode::reportFiles);
  if (is(key, {"h", "H"}) || key == keys::f1) {
    showTitleScreen(console, program.catalogue.edition);
    waitAnyKey(console, navigation.lastKey);
    console.setTextColour(7, 0);
    console.clearScreen();
    redrawList(program);
  }
  if (is(key, {"\x1b", "q", "Q"})) quitProgram(console);
}

}  // namespace

void startUp(Program& program) {
  Navigation& navigation = program.navigation;
  navigation.currentPage = 1;
  navigation.cursorSlot = 1;
  navigation.previousSlot = 2;
  showTitleScreen(program.console, program.catalogue.edition);
  program.console.show();  // the title stays up while the catalogue is built
  buildCatalogue(program.files, program.catalogue);
  program.console.setTextColour(7, 0);
  program.console.clearScreen();
  redrawList(program);
}

void runCommandLoop(Program& program) {
  for (;;) {
    drawKeyBar(program.console, program.catalogue.edition);
    program.console.setTextColour(7, 0);
    program.navigation.lastKey = program.console.readKeyNoWait();
    if (program.navigation.lastKey.empty()) {
      // With the break key pressed, the next turn's key bar ends the program.
      if (!program.console.breakRequested()) program.console.waitForKey();
      continue;
    }
    dispatch(program);
  }
}

}  // namespace km
