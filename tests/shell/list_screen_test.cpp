// The list screen after start-up and under the cursor and page keys, on the
// whole program with the scripted back end.
#include <gtest/gtest.h>

#include "runtime/terminal/keys.h"
#include "support/screen_text.h"
#include "support/session_harness.h"

namespace km::test {
namespace {

// A slot row as drawn from column 3: number, ": ", title, dots to 35.
std::string slotRow(int slot, const std::string& title) {
  std::string row = "   " + std::to_string(slot) + " : " + title + std::string(35 - title.size(), '.');
  return row + std::string(80 - row.size(), ' ');
}

std::string slotLetters(int slot, const std::string& title, bool cursor) {
  size_t number = std::to_string(slot).size() + 2 + 2;
  std::string letters = "..";
  letters += std::string(number, cursor ? 'c' : 'y');
  letters += std::string(title.size(), cursor ? 'c' : 'g');
  letters += std::string(35 - title.size(), '.');
  return letters + std::string(80 - letters.size(), '.');
}

const std::string keyBarText = "      Kestrelmark v1.1v  for Steel Panthers (TM)" + std::string(21 + 11, ' ');
const std::string keyBarLetters =
    std::string(23, 'K') + std::string(25, 'H') + std::string(21, 'K') + std::string(11, '.');
const std::string legendText =
    " PgUp PgDn Up Dn  F1_Help  V_View units  C_View cmdrs  Enter_Report  ESC_Quit   ";
const std::string legendLetters = std::string(20, 'G') + std::string(5, 'R') + std::string(3, 'G') +
                                  std::string(11, 'R') + std::string(3, 'G') + std::string(11, 'R') +
                                  std::string(7, 'G') + std::string(7, 'R') + std::string(5, 'G') +
                                  std::string(5, 'R') + "...";

struct ListScreenTest : ::testing::Test {
  SessionHarness s;
  void SetUp() override {
    writeComment(s.folder, "SAVE001.CMT", "Bridge at Arnhem");
    writeComment(s.folder, "SAVE002.CMT", "Kursk");
    writeComment(s.folder, "SAVE025.CMT", "Twenty-five");
    writeComment(s.folder, "SAVE100.CMT", std::string(35, 'T'));
    writeComment(s.folder, "SAVE185.CMT", "One-eighty-five");
  }
  const std::string& title(int slot) const { return s.program.catalogue.slotTitles[slot]; }
  // The cells a slot row writes; rows are drawn over what the screen holds,
  // so a shorter row leaves the end of a longer one standing after it.
  void expectRow(int slot, int row, bool cursor) {
    size_t drawn = 2 + std::to_string(slot).size() + 4 + 35;
    EXPECT_EQ(s.row(row).substr(0, drawn), slotRow(slot, title(slot)).substr(0, drawn)) << "slot " << slot;
    EXPECT_EQ(attributeLetters(s.console.screen(), row).substr(0, drawn),
              slotLetters(slot, title(slot), cursor).substr(0, drawn))
        << "slot " << slot;
  }
  void expectCursor(int slot, int page) {
    EXPECT_EQ(s.program.navigation.cursorSlot, slot);
    EXPECT_EQ(s.program.navigation.currentPage, page);
    expectRow(slot, slot - 20 * page + 21, true);
  }
  void press(const std::string& key, int times = 1) {
    for (int i = 0; i < times; ++i) s.terminal.press(key);
  }
};

TEST_F(ListScreenTest, FirstScreenShowsPageOneWithSlotOneHighlighted) {
  ASSERT_FALSE(s.run());
  const Screen& screen = s.console.screen();
  EXPECT_EQ(s.row(1), "   no.     title" + std::string(64, ' '));
  EXPECT_EQ(attributeLetters(screen, 1), std::string(80, 'H'));
  expectCursor(1, 1);
  expectRow(2, 3, false);
  expectRow(3, 4, false);  // an empty slot shows 35 dots
  expectRow(20, 21, false);
  EXPECT_EQ(s.row(22), std::string(80, ' '));
  EXPECT_EQ(s.row(23), std::string(80, ' '));
  EXPECT_EQ(s.row(24), keyBarText);
  EXPECT_EQ(attributeLetters(screen, 24), keyBarLetters);
  EXPECT_EQ(s.row(25), legendText);
  EXPECT_EQ(attributeLetters(screen, 25), legendLetters);
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_EQ(s.cursorColumn(), 78);
  EXPECT_EQ(s.terminal.shown(), screen);  // what the terminal shows is the model
}

TEST_F(ListScreenTest, CursorStaysOnItsPage) {
  press(keys::up);  // first row of page 1: refused
  s.terminal.checkpoint([&] {
    expectCursor(1, 1);
    EXPECT_EQ(s.program.navigation.previousSlot, 1);
  });
  press(keys::down, 25);  // stops at slot 20, the last row
  s.terminal.checkpoint([&] {
    expectCursor(20, 1);
    expectRow(1, 2, false);
    expectRow(19, 20, false);
    EXPECT_EQ(s.program.navigation.previousSlot, 20);
  });
  ASSERT_FALSE(s.run());
}

TEST_F(ListScreenTest, PageKeysKeepTheCursorRowAndStopAtTheEnds) {
  press(keys::down, 4);
  press(keys::pageDown);
  s.terminal.checkpoint([&] {
    expectCursor(25, 2);
    expectRow(21, 2, false);
  });
  press(keys::pageDown, 12);  // past the last page: page 10 is drawn again
  s.terminal.checkpoint([&] {
    expectCursor(185, 10);
    expectRow(181, 2, false);
    expectRow(200, 21, false);
  });
  press(keys::up, 5);  // slot 181 is the first row; the fifth Up is refused
  s.terminal.checkpoint([&] { expectCursor(181, 10); });
  press(keys::pageUp, 12);
  s.terminal.checkpoint([&] {
    expectCursor(1, 1);
    // Nothing is erased first: slot 1's row is two cells shorter than slot
    // 181's, whose last two dots stay.
    EXPECT_EQ(s.row(2), slotRow(1, title(1)).substr(0, 42) + ".." + std::string(36, ' '));
  });
  ASSERT_FALSE(s.run());
}

TEST_F(ListScreenTest, UpOnTheFirstRowOfPageTwoThenPageUp) {
  press(keys::pageDown);
  press(keys::up);
  s.terminal.checkpoint([&] { expectCursor(21, 2); });
  press(keys::pageUp);
  s.terminal.checkpoint([&] { expectCursor(1, 1); });
  ASSERT_FALSE(s.run());
}

TEST_F(ListScreenTest, LongerNumbersPushTheTitleRight) {
  press(keys::pageDown, 4);
  press(keys::down, 19);
  s.terminal.checkpoint([&] {
    expectCursor(100, 5);
    // A title of exactly 35 characters has no dots.
    EXPECT_EQ(s.row(21), "   100 : " + std::string(35, 'T') + std::string(36, ' '));
  });
  ASSERT_FALSE(s.run());
}

TEST_F(ListScreenTest, IdlePollingSendsNothingWhileNothingChanges) {
  int presented = 0;
  s.terminal.checkpoint([&] { presented = s.terminal.presentCount(); });
  press("x");  // ignored keys: the key bar is drawn again, the screen stays
  press("z");
  press(keys::function(5));
  s.terminal.checkpoint([&] { EXPECT_EQ(s.terminal.presentCount(), presented); });
  ASSERT_FALSE(s.run());
  EXPECT_GT(s.terminal.waits(), 3);
}

TEST(ListScreenTitles, DotsAreWrittenOneByOneAndWrapAfterControlCodes) {
  SessionHarness s;
  // Nine TABs take the cursor from column 8 to column 73: 8 of the 26 dots
  // fit on the row, the other 18 wrap onto the next one.
  writeComment(s.folder, "SAVE001.CMT", std::string(9, '\t'));
  ASSERT_FALSE(s.run());
  EXPECT_EQ(s.row(2), "   1 : " + std::string(65, ' ') + std::string(8, '.'));
  EXPECT_EQ(attributeLetters(s.console.screen(), 2).substr(7, 65), std::string(65, 'c'));
  // Slot 1's wrapped dots cover the start of slot 2's row, whose own dots follow.
  EXPECT_EQ(s.row(3), std::string(42, '.') + std::string(38, ' '));
  EXPECT_EQ(attributeLetters(s.console.screen(), 3).substr(0, 18), std::string(18, '.'));
}

}  // namespace
}  // namespace km::test
