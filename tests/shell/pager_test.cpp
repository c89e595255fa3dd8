// Headers, the twenty-line pager and the page pause of the paged view, and
// the report files' header blocks, driven directly.
#include "shell/pager.h"

#include <gtest/gtest.h>

#include "support/report_bench.h"
#include "runtime/terminal/keys.h"
#include "support/screen_text.h"

namespace km::test {
namespace {

TEST(PagePause, AbortKeysStopTheRun) {
  for (const std::string& key : {keys::escape, std::string("q"), std::string("Q")}) {
    ReportBench bench;
    PagedView view = bench.view(ListKind::units);
    bench.terminal.press(key);
    EXPECT_EQ(view.pagePause(), WalkStep::stop);
    EXPECT_TRUE(view.stopped());
    EXPECT_EQ(bench.program.navigation.lastKey, " ");
  }
}

TEST(PagePause, EveryOtherKeyContinues) {
  for (const std::string& key :
       {keys::enter, keys::pageDown, keys::up, keys::f1, keys::function(12), std::string("x"),
        std::string(" "), std::string("v"), std::string(1, '\0') + "q"}) {
    ReportBench bench;
    PagedView view = bench.view(ListKind::leaders);
    bench.terminal.press(key);
    EXPECT_EQ(view.pagePause(), WalkStep::goOn);
    EXPECT_FALSE(view.stopped());
    EXPECT_EQ(bench.program.navigation.lastKey, " ");
    EXPECT_EQ(bench.terminal.keysLeft(), 0u);
  }
}

TEST(PagePause, WritesThePromptAndWaitsOnTheBackEnd) {
  ReportBench bench;
  PagedView view = bench.view(ListKind::units);
  bench.console.setCursor(23, 26);
  bench.terminal.press("x");
  view.pagePause();
  EXPECT_EQ(bench.console.screen().rowText(22), padded(std::string(25, ' ') + "press ANY key to continue"));
  EXPECT_EQ(attributeLetters(bench.console.screen(), 23),
            std::string(25, '.') + std::string(25, 'W') + std::string(30, '.'));
  // The one key arrived on the first wait: the pause slept, it did not spin.
  EXPECT_EQ(bench.terminal.waits(), 1);
}

TEST(PagePause, KeyAlreadyWaitingAnswersAtOnceAndOnlyOneIsTaken) {
  ReportBench bench;
  PagedView view = bench.view(ListKind::units);
  bench.terminal.typeAhead("x");
  bench.terminal.typeAhead("q");
  EXPECT_EQ(view.pagePause(), WalkStep::goOn);
  EXPECT_EQ(bench.terminal.waits(), 0);
  EXPECT_EQ(view.pagePause(), WalkStep::stop);  // the second key typed ahead is still there
  EXPECT_EQ(bench.terminal.waits(), 0);
}

TEST(Headers, ReportModeWritesRuleHeaderRuleIntoEachFile) {
  ReportBench bench;
  const std::string rule(47, '-');
  std::string roster;
  std::string force = bench.reportOutput("frc", [&](ReportFiles& files) {
    files.emitLeaderHeader();
    files.emitUnitHeader();
  });
  roster = bench.folder.read("ros.txt");
  EXPECT_EQ(roster, fileLines({rule, " Inf Art Amr Ral Kills     Leader", rule}));
  EXPECT_EQ(force, fileLines({rule, " exp:mor   dmge stat  id   units", rule}));
  EXPECT_EQ(bench.terminal.presentCount(), 0);
}

TEST(Headers, ViewClearsTheScreenAndDrawsTheHeaderRow) {
  struct Case {
    ListKind list;
    bool leaderHeader;  // emitLeaderHeader, or emitUnitHeader
    std::string row;    // "" when the header is not of this view's list
  } cases[] = {
      {ListKind::leaders, true, " Inf Art Amr Ral Kills     Leader"},
      {ListKind::units, false, " exp:mor   dmge stat  id   units"},
      {ListKind::units, true, ""},
      {ListKind::leaders, false, ""},
  };
  for (const Case& c : cases) {
    ReportBench bench;
    PagedView view = bench.view(c.list);
    bench.console.setTextColour(12, 0);
    bench.console.writeText("left over");
    Screen before = bench.console.screen();
    if (c.leaderHeader)
      view.emitLeaderHeader();
    else
      view.emitUnitHeader();
    const Screen& screen = bench.console.screen();
    if (c.row.empty()) {
      EXPECT_EQ(screen, before) << c.leaderHeader;
      continue;
    }
    EXPECT_EQ(screen.rowText(0), padded(c.row)) << c.leaderHeader;
    EXPECT_EQ(attributeLetters(screen, 1), std::string(80, 'H'));
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(attributeLetters(screen, r), std::string(80, '.'));
    EXPECT_EQ(screen.rowText(1), std::string(80, ' '));
    EXPECT_EQ(screen.cursorRow, 1);  // the write into column 80 moves on to row 2
    EXPECT_EQ(screen.cursorColumn, 0);
  }
}

TEST(ShowListLine, PausesAfterTwentyLinesAndStartsAFreshPage) {
  ReportBench bench;
  PagedView view = bench.view(ListKind::leaders);
  bool paused = false;
  bench.terminal.checkpoint([&] {
    paused = true;
    const Screen& screen = bench.console.screen();
    EXPECT_EQ(screen.rowText(0), padded(" Inf Art Amr Ral Kills     Leader"));
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(screen.rowText(k), padded("line " + std::to_string(k)));
    EXPECT_EQ(screen.rowText(21), std::string(80, ' '));
    EXPECT_EQ(screen.rowText(22), padded(std::string(25, ' ') + "press ANY key to continue"));
    EXPECT_EQ(view.pageLineCount(), 20);
  });
  bench.terminal.press("x");
  for (int k = 1; k <= 21; ++k) EXPECT_EQ(view.showListLine("line " + std::to_string(k)), WalkStep::goOn);
  EXPECT_TRUE(paused);
  const Screen& screen = bench.console.screen();
  EXPECT_EQ(screen.rowText(0), padded(" Inf Art Amr Ral Kills     Leader"));
  EXPECT_EQ(screen.rowText(1), padded("line 21"));
  EXPECT_EQ(screen.rowText(22), std::string(80, ' '));  // the new page cleared the prompt
  EXPECT_EQ(view.pageLineCount(), 1);
  EXPECT_EQ(screen.cursorRow, 2);
  EXPECT_EQ(screen.cursorColumn, 0);
}

}  // namespace
}  // namespace km::test
