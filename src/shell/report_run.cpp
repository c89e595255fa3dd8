// The report run: opens the slot's saved game, walks both sides entry by
// entry into the report files or the screen pager, and returns to the list.
#include "shell/report_run.h"

#include <optional>

#include "outputs/leader_line.h"
#include "shell/pager.h"
#include "outputs/run_state.h"
#include "savedgame/side_layout.h"
#include "outputs/unit_line.h"
#include "runtime/files/files.h"
#include "shell/catalogue.h"
#include "shell/list_screen.h"
#include "shell/title_screen.h"

namespace km {

namespace {

const std::string sideEndRule(48, '-');

bool isView(int mode) { return mode == 2 || mode == 3; }

// In a view, the light green rule under a side's last line and its pause.
void closeSideList(Program& program, RunState& run) {
  Console& console = program.console;
  console.setTextColour(10, 0);
  console.writeText(sideEndRule);
  console.writeLineEnd();
  console.setCursor(23, 26);
  pagePause(program, run);
  program.pageLineCount = 0;
}

// Both sides, unit index 1..100 each. An abort at a pause sets the unit index
// to 100 and the side to 2, which the loops read back, so both end after the
// entry in hand.
void walkSides(Program& program, RunState& run) {
  run.layout = &sideOneLayout;
  program.pageLineCount = 0;
  // Each header acts only in report mode and in its own list's view.
  emitLeaderHeader(program, run);
  emitUnitHeader(program, run);
  for (run.side = 1; run.side <= 2; ++run.side) {
    for (run.unitIndex = 1; run.unitIndex <= entriesPerSide; ++run.unitIndex) {
      std::string unitName =
          readNameField(*run.savedGame, run.layout->unitName.offset(run.unitIndex));
      if (isPresentName(unitName)) emitUnitLine(program, run, unitName);
      std::string leaderName =
          readNameField(*run.savedGame, run.layout->leaderName.offset(run.unitIndex));
      if (isPresentName(leaderName)) emitLeaderLine(program, run, leaderName);
    }
    if (isView(program.reportMode)) closeSideList(program, run);
    if (run.side == 1) {
      emitLeaderHeader(program, run);
      emitUnitHeader(program, run);
    }
    run.layout = &sideTwoLayout;
    program.pageLineCount = 0;
  }
}

void returnToList(Program& program) {
  program.console.setTextColour(7, 0);
  program.console.clearScreen();
  drawListPage(program);
  moveCursor(program);
  drawKeyBar(program);
}

}  // namespace

std::string forceReportName(const Program& program, int slot) {
  return "frc_" + program.edition.reportLetter + slotDigits(slot) + ".txt";
}

std::string rosterName(const Program& program, int slot) {
  return "ros_" + program.edition.reportLetter + slotDigits(slot) + ".txt";
}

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
  TextOutput forceReport =
      createTextOutput(program.files, program.folder / forceReportName(program, slot));
  TextOutput roster = createTextOutput(program.files, program.folder / rosterName(program, slot));
  RunState run;
  run.savedGame = &*game;
  run.forceReport = &forceReport;
  run.roster = &roster;
  walkSides(program, run);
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
    console.writeText("> " + forceReportName(program, program.cursorSlot) + " & " +
                      rosterName(program, program.cursorSlot) + " generated... ");
    console.writeLineEnd();
    console.setCursor(23, 26);
    waitAnyKey(program);
  } else {
    std::optional<SavedGame> game = openSlotSavedGame(program, program.cursorSlot);
    if (!game) return;
    RunState run;
    run.savedGame = &*game;
    walkSides(program, run);
    if (isView(program.reportMode)) {
      console.setCursor(23, 26);
      waitAnyKey(program);
    }
  }
  returnToList(program);
}

}  // namespace km
