// Headers, the twenty-line pager and the page pause, driven directly.
#include "shell/pager.h"

#include <gtest/gtest.h>

#include "support/report_bench.h"
#include "runtime/terminal/keys.h"
#include "support/screen_text.h"

namespace km::test {
namespace {

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(PagePause, AbortKeysStopTheRun) {
  for (const std::string& key : {keys::escape, std::string("q"), std::string("Q")}) {
    ReportBench bench;
    bench.program.reportMode = 3;
    bench.at(1, 17);
    bench.terminal.press(key);
    pagePause(bench.program, bench.run);
    EXPECT_EQ(bench.run.unitIndex, 100);
    EXPECT_EQ(bench.run.side, 2);
    EXPECT_EQ(bench.program.reportMode, 99);
    EXPECT_EQ(bench.program.lastKey, " ");
  }
}

TEST(PagePause, EveryOtherKeyContinues) {
  for (const std::string& key :
       {keys::enter, keys::pageDown, keys::up, keys::f1, keys::function(12), std::string("x"),
        std::string(" "), std::string("v"), std::string(1, '\0') + "q"}) {
    ReportBench bench;
    bench.program.reportMode = 2;
    bench.at(1, 17);
    bench.terminal.press(key);
    pagePause(bench.program, bench.run);
    EXPECT_EQ(bench.run.unitIndex, 17);
    EXPECT_EQ(bench.run.side, 1);
    EXPECT_EQ(bench.program.reportMode, 2);
    EXPECT_EQ(bench.program.lastKey, " ");
    EXPECT_EQ(bench.terminal.keysLeft(), 0u);
  }
}

TEST(PagePause, WritesThePromptAndWaitsOnTheBackEnd) {
  ReportBench bench;
  bench.program.reportMode = 3;
  bench.console.setCursor(23, 26);
  bench.terminal.press("x");
  pagePause(bench.program, bench.run);
  EXPECT_EQ(bench.console.screen().rowText(22),
            padded(std::string(25, ' ') + "press ANY key to continue"));
  EXPECT_EQ(attributeLetters(bench.console.screen(), 23),
            std::string(25, '.') + std::string(25, 'W') + std::string(30, '.'));
  // The one key arrived on the first wait: the pause slept, it did not spin.
  EXPECT_EQ(bench.terminal.waits(), 1);
}

TEST(PagePause, KeyAlreadyWaitingAnswersAtOnceAndOnlyOneIsTaken) {
  ReportBench bench;
  bench.program.reportMode = 3;
  bench.terminal.typeAhead("x");
  bench.terminal.typeAhead("q");
  pagePause(bench.program, bench.run);
  EXPECT_EQ(bench.terminal.waits(), 0);
  EXPECT_EQ(bench.program.reportMode, 3);
  pagePause(bench.program, bench.run);  // the second key typed ahead is still there
  EXPECT_EQ(bench.terminal.waits(), 0);
  EXPECT_EQ(bench.program.reportMode, 99);
}

TEST(Headers, ReportModeWritesRuleHeaderRuleIntoEachFile) {
  ReportBench bench;
  const std::string rule(47, '-');
  std::string roster;
  std::string force = bench.reportOutput("frc", [&] {
    emitLeaderHeader(bench.program, bench.run);
    emitUnitHeader(bench.program, bench.run);
  });
  roster = bench.folder.read("ros.txt");
  EXPECT_EQ(roster, fileLines({rule, " Inf Art Amr Ral Kills     Leader", rule}));
  EXPECT_EQ(force, fileLines({rule, " exp:mor   dmge stat  id   units", rule}));
  EXPECT_EQ(bench.terminal.presentCount(), 0);
}

TEST(Headers, ViewClearsTheScreenAndDrawsTheHeaderRow) {
  struct Case {
    int mode;
    void (*emit)(Program&, RunState&);
    std::string row;  // "" when the header does nothing in this mode
  } cases[] = {
      {2, emitLeaderHeader, " Inf Art Amr Ral Kills     Leader"},
      {3, emitUnitHeader, " exp:mor   dmge stat  id   units"},
      {99, emitLeaderHeader, " Inf Art Amr Ral Kills     Leader"},
      {99, emitUnitHeader, " exp:mor   dmge stat  id   units"},
      {3, emitLeaderHeader, ""},
      {2, emitUnitHeader, ""},
  };
  for (const Case& c : cases) {
    ReportBench bench;
    bench.console.setTextColour(12, 0);
    bench.console.writeText("left over");
    Screen before = bench.console.screen();
    bench.program.reportMode = c.mode;
    c.emit(bench.program, bench.run);
    const Screen& screen = bench.console.screen();
    if (c.row.empty()) {
      EXPECT_EQ(screen, before) << c.mode;
      continue;
    }
    EXPECT_EQ(screen.rowText(0), padded(c.row)) << c.mode;
    EXPECT_EQ(attributeLetters(screen, 1), std::string(80, 'H'));
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(attributeLetters(screen, r), std::string(80, '.'));
    EXPECT_EQ(screen.rowText(1), std::string(80, ' '));
    EXPECT_EQ(screen.cursorRow, 1);  // the write into column 80 moves on to row 2
    EXPECT_EQ(screen.cursorColumn, 0);
  }
}

TEST(ShowListLine, PausesAfterTwentyLinesAndStartsAFreshPage) {
  ReportBench bench;
  bench.program.reportMode = 2;
  bench.program.pageLineCount = 0;
  bool paused = false;
  bench.terminal.checkpoint([&] {
    paused = true;
    const Screen& screen = bench.console.screen();
    EXPECT_EQ(screen.rowText(0), padded(" Inf Art Amr Ral Kills     Leader"));
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(screen.rowText(k), padded("line " + std::to_string(k)));
    EXPECT_EQ(screen.rowText(21), std::string(80, ' '));
    EXPECT_EQ(screen.rowText(22), padded(std::string(25, ' ') + "press ANY key to continue"));
    EXPECT_EQ(bench.program.pageLineCount, 20);
  });
  bench.terminal.press("x");
  for (int k = 1; k <= 21; ++k)
    showListLine(bench.program, bench.run, "line " + std::to_string(k), ListKind::leaders);
  EXPECT_TRUE(paused);
  const Screen& screen = bench.console.screen();
  EXPECT_EQ(screen.rowText(0), padded(" Inf Art Amr Ral Kills     Leader"));
  EXPECT_EQ(screen.rowText(1), padded("line 21"));
  EXPECT_EQ(screen.rowText(22), std::string(80, ' '));  // the new page cleared the prompt
  EXPECT_EQ(bench.program.pageLineCount, 1);
  EXPECT_EQ(screen.cursorRow, 2);
  EXPECT_EQ(screen.cursorColumn, 0);
}

}  // namespace
}  // namespace km::test
