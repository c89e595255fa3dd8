// The console's placement rules, cell by cell.
#include "runtime/console/console.h"

#include <gtest/gtest.h>

#include "runtime/terminal/keys.h"
#include "runtime/errors/runtime_error.h"
#include "support/scripted_terminal.h"

namespace km {
namespace {

struct ConsoleTest : ::testing::Test {
  ScriptedTerminal terminal;
  Console console{terminal};

  std::string row(int r) const { return console.screen().rowText(r - 1); }
  std::pair<int, int> cursor() const {
    return {console.screen().cursorRow + 1, console.screen().cursorColumn + 1};
  }
  // Fills rows 1..25 with the letters A..Y so that scrolling can be followed
  // (79 of them: a byte in column 80 of rows 24 and 25 would scroll).
  void fillRows() {
    for (int r = 1; r <= 25; ++r) {
      console.setCursor(r, 1);
      console.writeUnchecked(std::string(79, static_cast<char>('A' + r - 1)));
    }
  }
  static std::string filled(char letter) { return std::string(79, letter) + " "; }
};

TEST_F(ConsoleTest, StartsBlankInLightGreyWithTheCursorHome) {
  EXPECT_EQ(console.attribute(), 7);
  EXPECT_EQ(row(1), std::string(80, ' '));
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(ConsoleTest, AttributeFromColours) {
  struct Case {
    int foreground, background, attribute;
  } cases[] = {{14, 13, 0x5E}, {4, 15, 0x74},  {7, 0, 7},     {15, 0, 15},
               {16, 0, 0x80},  {31, 15, 0xFF}, {10, 8, 0x0A}, {12, 0, 12}};
  for (const Case& c : cases) {
    console.setTextColour(c.foreground, c.background);
    console.setCursor(1, 1);
    console.writeText("x");
    EXPECT_EQ(console.screen().at(0, 0).attribute, c.attribute) << c.foreground << " on " << c.background;
  }
}

TEST_F(ConsoleTest, RangeErrorsAreIllegalFunctionCalls) {
  auto code = [&](auto action) {
    try {
      action();
    } catch (const RuntimeError& error) {
      return error.code;
    }
    return 0;
  };
  EXPECT_EQ(code([&] { console.setTextColour(32, 0); }), errIllegalFunctionCall);
  EXPECT_EQ(code([&] { console.setTextColour(0, 16); }), errIllegalFunctionCall);
  EXPECT_EQ(code([&] { console.setCursor(0, 1); }), errIllegalFunctionCall);
  EXPECT_EQ(code([&] { console.setCursor(26, 1); }), errIllegalFunctionCall);
  EXPECT_EQ(code([&] { console.setCursor(1, 81); }), errIllegalFunctionCall);
  EXPECT_EQ(code([&] { console.setCursor(25, 80); }), 0);
}

TEST_F(ConsoleTest, FitCheckAndWrapAfterColumnEighty) {
  struct Case {
    int row, column;
    std::string text;
    int textRow, textColumn;  // where the text's first byte lands
    int cursorRow, cursorColumn;
  } cases[] = {
      {1, 1, std::string(80, 'x'), 1, 1, 2, 1},  // fills the row, wraps at once
      {3, 78, "abc", 3, 78, 4, 1},               // 77 + 3 = 80 fits exactly
      {3, 79, "abc", 4, 1, 4, 4},                // does not fit: fresh line first
      {5, 1, std::string(81, 'y'), 6, 1, 7, 2},  // longer than a row: always a fresh line
      {5, 10, "", 5, 10, 5, 10},                 // an empty text never moves
  };
  for (const Case& c : cases) {
    console.clearScreen();
    console.setCursor(c.row, c.column);
    console.writeText(c.text);
    EXPECT_EQ(cursor(), std::make_pair(c.cursorRow, c.cursorColumn)) << c.text.size() << "@" << c.column;
    if (!c.text.empty()) {
      EXPECT_EQ(console.screen().at(c.textRow - 1, c.textColumn - 1).character, c.text[0]);
    }
  }
}

TEST_F(ConsoleTest, WriteWrappingRunsOnWhereTheRowEndsAndStopsAtABreak) {
  console.setCursor(3, 79);
  console.writeWrapping("abc");
  EXPECT_EQ(row(3).substr(78), "ab");
  EXPECT_EQ(row(4).substr(0, 2), "c ");
  EXPECT_EQ(cursor(), std::make_pair(4, 2));
  terminal.breakAhead();
  EXPECT_THROW(console.writeWrapping("x"), ProgramEnd);
  EXPECT_EQ(row(4).substr(0, 2), "c ");
}

TEST_F(ConsoleTest, WriteNumberCountsItsTrailingBlankInTheFitCheck) {
  console.setCursor(1, 78);
  console.writeNumber(5);
  EXPECT_EQ(row(1).substr(77), " 5 ");
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
  console.setCursor(3, 79);
  console.writeNumber(5);
  EXPECT_EQ(row(4).substr(0, 3), " 5 ");
  console.writeNumber(-12);
  EXPECT_EQ(row(4).substr(0, 7), " 5 -12 ");
}

TEST_F(ConsoleTest, LineEndsScrollRowsOneToTwentyFourAndNeverRowTwentyFive) {
  fillRows();
  console.setTextColour(2, 0);
  console.setCursor(24, 5);
  console.writeLineEnd();
  EXPECT_EQ(row(1), filled('B'));
  EXPECT_EQ(row(23), filled('X'));
  EXPECT_EQ(row(24), std::string(80, ' '));
  EXPECT_EQ(console.screen().at(23, 0).attribute, 2);  // filled in the current attribute
  EXPECT_EQ(row(25), filled('Y'));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));

  console.setCursor(25, 1);
  console.writeLineEnd();
  EXPECT_EQ(row(1), filled('C'));
  EXPECT_EQ(row(25), filled('Y'));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));

  console.setCursor(10, 7);
  console.writeLineEnd();
  EXPECT_EQ(cursor(), std::make_pair(11, 1));
}

TEST_F(ConsoleTest, FullRowOnRowTwentyFourScrollsAndLeavesItBlank) {
  fillRows();
  console.setCursor(24, 1);
  console.writeText(std::string(80, 'z'));
  EXPECT_EQ(row(23), std::string(80, 'z'));
  EXPECT_EQ(row(24), std::string(80, ' '));
  EXPECT_EQ(row(25), filled('Y'));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ConsoleTest, FarewellLineOnRowTwentyFiveStaysWhileTheRestScrolls) {
  fillRows();
  console.setCursor(25, 1);
  console.writeText(std::string(78, 'f'));
  console.writeLineEnd();
  EXPECT_EQ(row(25), std::string(78, 'f') + "Y ");
  EXPECT_EQ(row(1), filled('B'));
  EXPECT_EQ(row(24), std::string(80, ' '));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ConsoleTest, CharacterInColumnEightyOfRowTwentyFiveScrollsToo) {
  fillRows();
  console.setCursor(25, 80);
  console.writeText("!");
  EXPECT_EQ(row(25), std::string(79, 'Y') + "!");  // overwrites the blank
  EXPECT_EQ(row(1), filled('B'));
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ConsoleTest, TabStopsEveryEightColumns) {
  struct Case {
    int column;
    int cursorRow, cursorColumn;
  } cases[] = {{1, 1, 9}, {9, 1, 17}, {12, 1, 17}, {72, 1, 73}, {73, 2, 1}, {75, 2, 1}, {80, 2, 1}};
  for (const Case& c : cases) {
    console.setTextColour(7, 0);
    console.clearScreen();
    console.setCursor(1, 1);
    console.writeUnchecked(std::string(80, '#'));
    console.setTextColour(2, 0);
    console.setCursor(1, c.column);
    console.writeText("\t");
    EXPECT_EQ(cursor(), std::make_pair(c.cursorRow, c.cursorColumn)) << "TAB at " << c.column;
    int end = c.cursorRow == 2 ? 80 : c.cursorColumn - 1;
    EXPECT_EQ(row(1).substr(c.column - 1, end - c.column + 1), std::string(end - c.column + 1, ' '));
    EXPECT_EQ(console.screen().at(0, c.column - 1).attribute, 2);
  }
}

TEST_F(ConsoleTest, InterpretedControlCodesPutNothingInACell) {
  console.setCursor(5, 5);
  console.writeText(std::string("a\034b", 3));  // 28: one column right
  EXPECT_EQ(row(5).substr(4, 3), "a b");
  console.setCursor(5, 1);
  console.writeText("\x1d");  // 29 from column 1: end of the row above
  EXPECT_EQ(cursor(), std::make_pair(4, 80));
  console.setCursor(1, 1);
  console.writeText("\x1d\x1e");  // nothing at row 1, column 1; nothing up from row 1
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  console.setCursor(23, 4);
  console.writeText("\x1f\x1f\x1f");  // down stops on row 24
  EXPECT_EQ(cursor(), std::make_pair(24, 4));
  console.setCursor(7, 9);
  console.writeText("\x0b");  // home
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  console.setCursor(7, 9);
  console.writeText("x\ry\nz");
  EXPECT_EQ(row(8).substr(0, 1), "y");
  EXPECT_EQ(row(9).substr(0, 1), "z");
  console.writeText("\a");
  EXPECT_EQ(terminal.beeps(), 1);
  console.setTextColour(2, 0);
  console.writeText("\x0c");  // clear screen in the current attribute
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  EXPECT_EQ(console.screen().at(24, 79).attribute, 2);
}

TEST_F(ConsoleTest, OtherLowBytesAndNulAreGlyphs) {
  console.setCursor(2, 1);
  console.writeText(std::string("\0\x01\x08\x1b\xdb", 5));
  std::string expected("\0\x01\x08\x1b\xdb", 5);
  EXPECT_EQ(row(2).substr(0, 5), expected);
  EXPECT_EQ(cursor(), std::make_pair(2, 6));
}

TEST_F(ConsoleTest, ClearScreenFillsEveryCellInTheCurrentAttribute) {
  console.setTextColour(7, 0);
  console.writeText("junk");
  console.clearScreen();
  for (const Cell& cell : console.screen().cells) EXPECT_EQ(cell, (Cell{' ', 7}));
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(ConsoleTest, KeysComeOldestFirstAndNeverWait) {
  EXPECT_EQ(console.readKeyNoWait(), "");
  terminal.typeAhead(keys::down);
  terminal.typeAhead("q");
  EXPECT_EQ(console.readKeyNoWait(), std::string("\0P", 2));
  EXPECT_EQ(console.readKeyNoWait(), "q");
  EXPECT_EQ(console.readKeyNoWait(), "");
}

TEST_F(ConsoleTest, BreakEndsAtTheNextWriteAndDiscardsWaitingKeys) {
  terminal.breakAhead();
  console.setCursor(3, 3);  // positioning does not look at the break
  console.clearScreen();
  console.writeLineEnd();
  EXPECT_THROW(console.writeText("x"), ProgramEnd);
  EXPECT_EQ(row(2), std::string(80, ' '));
}

TEST_F(ConsoleTest, BreakEndsAtTheNextKeyReadThatFindsAKey) {
  terminal.breakAhead();
  EXPECT_EQ(console.readKeyNoWait(), "");  // no key waiting: the program goes on
  terminal.typeAhead("a");
  try {
    console.readKeyNoWait();
    FAIL() << "the break did not end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 130);
  }
}

TEST_F(ConsoleTest, PresentsOnlyWhenTheScreenChanged) {
  console.show();
  int first = terminal.presentCount();
  console.setCursor(1, 1);
  console.writeText(" ");  // the same blank in the same attribute, cursor moves
  console.setCursor(1, 1);
  console.show();
  EXPECT_EQ(terminal.presentCount(), first);
  console.writeText("x");
  console.show();
  EXPECT_EQ(terminal.presentCount(), first + 1);
  EXPECT_EQ(terminal.shown().at(0, 0).character, 'x');
}

}  // namespace
}  // namespace km
