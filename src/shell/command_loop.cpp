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

void startReport(Program& program, int mode) {
  program.reportMode = mode;
  runReport(program);
}

// Each row is tested against lastKey as it stands after the rows before it:
// a pause leaves a blank there, which no row matches.
void dispatch(Program& program) {
  const std::string& key = program.lastKey;
  bool email = program.isEmailEdition();
  if (key == keys::down) {
    program.previousSlot = program.cursorSlot;
    program.cursorSlot += 1;
    moveCursor(program);
  }
  if (key == keys::up) {
    program.previousSlot = program.cursorSlot;
    program.cursorSlot -= 1;
    moveCursor(program);
  }
  if (key == keys::pageDown && !email) {
    program.cursorSlot += 20;
    program.previousSlot += 20;
    program.currentPage += 1;
    drawListPage(program);
    moveCursor(program);
  }
  if (key == keys::pageUp && !email) {
    program.cursorSlot -= 20;
    program.previousSlot -= 20;
    program.currentPage -= 1;
    drawListPage(program);
    moveCursor(program);
  }
  if (is(key, {"v", "V"})) startReport(program, 3);
  if (is(key, {"c", "C"})) startReport(program, 2);
  if (key == keys::enter) startReport(program, 1);
  if (is(key, {"h", "H"}) || key == keys::f1) {
    showTitleScreen(program);
    waitAnyKey(program);
    program.console.setTextColour(7, 0);
    program.console.clearScreen();
    drawListPage(program);
    moveCursor(program);
  }
  if (is(key, {"\x1b", "q", "Q"})) quitProgram(program);
}

}  // namespace

void startUp(Program& program) {
  program.titleWidth = 35;
  program.currentPage = 1;
  program.cursorSlot = 1;
  program.previousSlot = 2;
  showTitleScreen(program);
  program.console.show();  // the title stays up while the catalogue is built
  buildCatalogue(program);
  program.console.setTextColour(7, 0);
  program.console.clearScreen();
  drawListPage(program);
  moveCursor(program);
}

void runCommandLoop(Program& program) {
  for (;;) {
    drawKeyBar(program);
    program.console.setTextColour(7, 0);
    program.lastKey = program.console.readKeyNoWait();
    if (program.lastKey.empty()) {
      // With the break key pressed, the next turn's key bar ends the program.
      if (!program.console.breakRequested()) program.console.waitForKey();
      continue;
    }
    dispatch(program);
  }
}

}  // namespace km
