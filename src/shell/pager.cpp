// List headers, the screen pager and the page pause.
#include "shell/pager.h"

#include "runtime/text/values.h"

namespace km {

namespace {

constexpr int abortedMode = 99;

void emitHeader(Program& program, TextOutput* file, const std::string& text) {
  if (program.reportMode == 1) {
    file->writeLine(headerRule);
    file->writeLine(text);
    file->writeLine(headerRule);
    return;
  }
  Console& console = program.console;
  console.setTextColour(7, 0);
  console.clearScreen();
  console.setTextColour(14, 13);
  console.setCursor(1, 1);
  console.writeText(text + blanks(screenColumns - textLength(text)));
}

bool isAbortKey(const std::string& key) { return key == "\x1b" || key == "q" || key == "Q"; }

}  // namespace

void emitLeaderHeader(Program& program, RunState& run) {
  if (program.reportMode == 3) return;
  emitHeader(program, run.roster, leaderHeaderText);
}

void emitUnitHeader(Program& program, RunState& run) {
  if (program.reportMode == 2) return;
  emitHeader(program, run.forceReport, unitHeaderText);
}

void showListLine(Program& program, RunState& run, const std::string& line, ListKind list) {
  auto header = list == ListKind::leaders ? emitLeaderHeader : emitUnitHeader;
  if (program.pageLineCount == 0) header(program, run);
  Console& console = program.console;
  console.setTextColour(7, 0);
  console.writeText(line);
  console.writeLineEnd();
  program.pageLineCount += 1;
  if (program.pageLineCount == linesPerPage) {
    console.setCursor(23, 26);
    pagePause(program, run);
    program.pageLineCount = 0;
    header(program, run);
  }
}

void pagePause(Program& program, RunState& run) {
  Console& console = program.console;
  console.setTextColour(15, 0);
  console.writeText("press ANY key to continue");
  // A key typed while the page was drawn answers at once.
  program.lastKey = console.readKeyWaiting();
  if (isAbortKey(program.lastKey)) {
    run.unitIndex = entriesPerSide;
    run.side = 2;
    program.reportMode = abortedMode;
  }
  program.lastKey = " ";
}

}  // namespace km
