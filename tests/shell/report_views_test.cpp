// The commanders and units views on the whole program: pages of twenty lines,
// the closing rule and pause of each side, aborts at any pause, the key that
// ends a pause never taken as a command, and saved games too short to read.
#include <gtest/gtest.h>

#include "support/report_bench.h"
#include "runtime/terminal/keys.h"
#include "support/screen_text.h"
#include "support/session_harness.h"

namespace km::test {
namespace {

const std::string leaderHeaderRow = " Inf Art Amr Ral Kills     Leader" + std::string(47, ' ');
const std::string unitHeaderRow = " exp:mor   dmge stat  id   units" + std::string(48, ' ');
const std::string closingRule(48, '-');
const std::string prompt = "press ANY key to continue";

std::string leaderName(int side, int k) { return (side == 1 ? "Axis " : "Ally ") + std::to_string(k); }
std::string leaderRow(int side, int k) { return padded(" --- --- --- --- ---  SGT. " + leaderName(side, k)); }
std::string unitName(int side, int k) { return (side == 1 ? "Tank " : "Gun ") + std::to_string(k); }
std::string unitRow(int side, int k) { return padded(" (0:0)     ---- ----  A0 : " + unitName(side, k)); }

// `count` leaders (or units) on each side at the first indexes, with entries
// that give no line in between so only listed ones count towards a page.
SavedGameWriter listOf(int side1, int side2) {
  SavedGameWriter w;
  for (int side : {1, 2}) {
    int wanted = side == 1 ? side1 : side2;
    int index = 1;
    for (int k = 1; k <= wanted; ++k, ++index) {
      if (k % 7 == 3) {  // rank 0 and status 0 give no line
        w.setLeader(side, index, {"skip", 0});
        w.setUnit(side, index, {"skip", 0});
        ++index;
      }
      w.setLeader(side, index, {leaderName(side, k), 3});
      w.setUnit(side, index, {unitName(side, k), 1, side == 1 ? 1 : 21});
    }
  }
  return w;
}

struct ViewRun {
  SessionHarness s;
  std::vector<Screen> screens;  // the screen each time the program waits for a key

  void load(const SavedGameWriter& w, size_t size = SavedGameWriter::fullSize) {
    writeComment(s.folder, "SAVE001.CMT", "Arnhem");
    s.folder.write("SAVE001.DAT", w.bytes(size));
  }
  std::optional<SessionEnd> run(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) {
      s.terminal.checkpoint([this] { screens.push_back(s.console.screen()); });
      s.terminal.press(key);
    }
    std::optional<SessionEnd> end = s.run();
    screens.push_back(s.console.screen());
    return end;
  }
  const Screen& list() const { return screens.front(); }
};

struct ViewTest : ::testing::Test, ViewRun {};

// A page: the header row, `lines` from row 2, then what closes it.
void expectPage(const Screen& screen, const std::string& header, const std::vector<std::string>& lines,
                bool closingRuleAfter) {
  EXPECT_EQ(screen.rowText(0), header);
  EXPECT_EQ(attributeLetters(screen, 1), std::string(80, 'H'));
  size_t row = 1;
  for (const std::string& line : lines) {
    EXPECT_EQ(screen.rowText(static_cast<int>(row)), line) << "row " << row + 1;
    EXPECT_EQ(attributeLetters(screen, static_cast<int>(row) + 1), std::string(80, '.'));
    ++row;
  }
  if (closingRuleAfter) {
    EXPECT_EQ(screen.rowText(static_cast<int>(row)), padded(closingRule)) << "row " << row + 1;
    EXPECT_EQ(attributeLetters(screen, static_cast<int>(row) + 1),
              std::string(48, 'G') + std::string(32, '.'));
    ++row;
  }
  for (; row < 22; ++row)
    EXPECT_EQ(screen.rowText(static_cast<int>(row)), std::string(80, ' ')) << "row " << row + 1;
  EXPECT_EQ(screen.rowText(22), padded(std::string(25, ' ') + prompt));
  EXPECT_EQ(attributeLetters(screen, 23), std::string(25, '.') + std::string(25, 'W') + std::string(30, '.'));
  EXPECT_EQ(screen.rowText(23), std::string(80, ' '));
  EXPECT_EQ(screen.rowText(24), std::string(80, ' '));
}

std::vector<std::string> leaderRows(int side, int from, int to) {
  std::vector<std::string> rows;
  for (int k = from; k <= to; ++k) rows.push_back(leaderRow(side, k));
  return rows;
}

TEST_F(ViewTest, SideWithoutLinesShowsTheHeaderAndTheRuleUnderIt) {
  load(listOf(0, 0));
  ASSERT_FALSE(run({"c", "x", "x", "x"}));
  ASSERT_EQ(screens.size(), 5u);
  expectPage(screens[1], leaderHeaderRow, {}, true);
  expectPage(screens[2], leaderHeaderRow, {}, true);  // side 2
  expectPage(screens[3], leaderHeaderRow, {}, true);  // the end-of-run prompt, in the same place
  EXPECT_EQ(screens[4], list());
}

TEST_F(ViewTest, TwentyLinesPauseThenAPageWithOnlyTheRule) {
  load(listOf(20, 1));
  ASSERT_FALSE(run({"c", "x", "x", "x", "x"}));
  ASSERT_EQ(screens.size(), 6u);
  expectPage(screens[1], leaderHeaderRow, leaderRows(1, 1, 20), false);
  expectPage(screens[2], leaderHeaderRow, {}, true);
  expectPage(screens[3], leaderHeaderRow, {leaderRow(2, 1)}, true);
  expectPage(screens[4], leaderHeaderRow, {leaderRow(2, 1)}, true);
  EXPECT_EQ(screens[5], list());
}

TEST_F(ViewTest, TwentyOneLinesGiveTwentyThenOne) {
  load(listOf(21, 2));
  ASSERT_FALSE(run({"c", "x", "x", "x", "x"}));
  ASSERT_EQ(screens.size(), 6u);
  expectPage(screens[1], leaderHeaderRow, leaderRows(1, 1, 20), false);
  expectPage(screens[2], leaderHeaderRow, {leaderRow(1, 21)}, true);
  expectPage(screens[3], leaderHeaderRow, leaderRows(2, 1, 2), true);
  EXPECT_EQ(screens[5], list());
}

TEST_F(ViewTest, UnitsViewPagesTheUnitList) {
  load(listOf(22, 0));
  ASSERT_FALSE(run({"v", "x", "x", "x", "x"}));
  ASSERT_EQ(screens.size(), 6u);
  std::vector<std::string> first;
  for (int k = 1; k <= 20; ++k) first.push_back(unitRow(1, k));
  expectPage(screens[1], unitHeaderRow, first, false);
  expectPage(screens[2], unitHeaderRow, {unitRow(1, 21), unitRow(1, 22)}, true);
  expectPage(screens[3], unitHeaderRow, {}, true);
  EXPECT_EQ(screens[5], list());
}

// Esc, "q" or "Q" at any pause returns to the list at once: no more lines,
// no more pauses, and the program goes on.
TEST_F(ViewTest, AbortAtAnyPauseReturnsToTheList) {
  struct Case {
    std::string view;
    int continues;  // keys that continue before the abort key
  } cases[] = {
      {"c", 0},  // first page pause of side 1
      {"c", 1},  // side 1's closing pause
      {"v", 2},  // side 2's page pause
      {"V", 3},  // side 2's closing pause
  };
  for (const Case& c : cases) {
    for (const std::string& abortKey : {keys::escape, std::string("q"), std::string("Q")}) {
      ViewRun t;
      t.load(listOf(21, 20));
      t.s.terminal.checkpoint([&t] { t.screens.push_back(t.s.console.screen()); });
      t.s.terminal.press(c.view);
      for (int k = 0; k < c.continues; ++k) t.s.terminal.press("x");
      t.s.terminal.press(abortKey);
      EXPECT_FALSE(t.s.run()) << "the abort key does not also quit";
      EXPECT_EQ(t.s.console.screen(), t.screens.front()) << c.view << " " << c.continues;
      EXPECT_EQ(t.s.terminal.waits(), c.continues + 3) << "no further pause";
      EXPECT_EQ(t.s.program.navigation.reportMode,
                c.view == "c" ? ReportMode::commandersView : ReportMode::unitsView)
          << "still the command's choice";
      EXPECT_FALSE(t.s.folder.has("frc_v1.txt"));
    }
  }
}

// The key that ends a pause is not a command afterwards.
TEST_F(ViewTest, KeysAtPausesAreNotCommands) {
  load(listOf(21, 1));
  // Enter does not start a report, PgDn does not page the list, F1 shows no help, and
  // "v" does not start another view: each only continues.
  ASSERT_FALSE(run({"c", keys::enter, keys::pageDown, keys::f1, "v"}));
  ASSERT_EQ(screens.size(), 6u);
  expectPage(screens[2], leaderHeaderRow, {leaderRow(1, 21)}, true);
  expectPage(screens[3], leaderHeaderRow, {leaderRow(2, 1)}, true);
  EXPECT_EQ(screens[5], list());
  EXPECT_EQ(s.program.navigation.currentPage, 1);
  EXPECT_FALSE(s.folder.has("frc_v1.txt"));
  EXPECT_EQ(s.program.navigation.lastKey, "");
}

TEST_F(ViewTest, QuitKeyAfterAViewStillQuits) {
  load(listOf(1, 1));
  std::optional<SessionEnd> end = run({"c", "x", "x", "x", "q"});
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 0);
}

TEST_F(ViewTest, BreakAtAPauseEndsTheProgramWhenTheNextKeyArrives) {
  load(listOf(21, 1));
  s.terminal.press("c");
  s.terminal.pressBreak();
  s.terminal.press("x");
  std::optional<SessionEnd> end = s.run();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 130);
  EXPECT_EQ(s.terminal.keysLeft(), 0u) << "the key after the break was not read";
  EXPECT_EQ(s.console.screen().rowText(20), leaderRow(1, 20));  // still the first page
}

TEST_F(ViewTest, KeysTypedAheadAnswerThePausesAtOnce) {
  load(listOf(21, 1));
  for (const char* key : {"c", "x", "x", "x", "x"}) s.terminal.typeAhead(key);
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.terminal.waits(), 1);  // only the list, afterwards, waited
  EXPECT_EQ(s.console.screen().rowText(0), "   no.     title" + std::string(64, ' '));
}

// A 20,000-byte saved game holds every leader field but no unit field beyond
// the names.
SavedGameWriter shortOnUnits() {
  SavedGameWriter w;
  w.setLeader(1, 1, {"Weber", 4, 12, 0, 3, 0, 15});
  w.setLeader(1, 2, {"Kurz", 1});
  w.setLeader(2, 1, {"Ivanov", 10});
  w.setUnitNameField(1, 3, "Tiger");
  return w;
}

TEST_F(ViewTest, ShortSavedGameStopsTheReportWithErrorFive) {
  load(shortOnUnits(), 20000);
  std::optional<SessionEnd> end = run({keys::enter});
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 1);
  EXPECT_NE(end->message.find("SAVE001.DAT: the field at offset 26903 lies beyond the end of the "
                              "20000-byte saved game"),
            std::string::npos)
      << end->message;
  EXPECT_NE(screenText(s.console.screen()).find("Error 5  at pgm-ctr: 26903 "), std::string::npos);
  const std::string rule(47, '-');
  // Lines written before the error stay in their files.
  EXPECT_EQ(s.folder.read("ros_v1.txt"),
            fileLines({rule, " Inf Art Amr Ral Kills     Leader", rule, " -12 --- --3 --- -15  2LT. Weber",
                       " --- --- --- --- ---  PVT. Kurz"}));
  EXPECT_EQ(s.folder.read("frc_v1.txt"), fileLines({rule, " exp:mor   dmge stat  id   units", rule}));
}

TEST_F(ViewTest, ShortSavedGameStopsTheUnitsViewWithErrorFive) {
  load(shortOnUnits(), 20000);
  std::optional<SessionEnd> end = run({"v"});
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 1);
  EXPECT_NE(screenText(s.console.screen()).find("Error 5  at pgm-ctr: 26903 "), std::string::npos);
}

TEST_F(ViewTest, ShortSavedGameShowsTheCommandersToTheEnd) {
  load(shortOnUnits(), 20000);
  ASSERT_FALSE(run({"c", "x", "x", "x"}));
  ASSERT_EQ(screens.size(), 5u);
  expectPage(screens[1], leaderHeaderRow,
             {padded(" -12 --- --3 --- -15  2LT. Weber"), padded(" --- --- --- --- ---  PVT. Kurz")}, true);
  expectPage(screens[2], leaderHeaderRow, {padded(" --- --- --- --- ---  GEN. Ivanov")}, true);
  EXPECT_EQ(screens[4], list());
}

}  // namespace
}  // namespace km::test
