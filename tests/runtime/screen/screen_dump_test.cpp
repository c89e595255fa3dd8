// The final screen printed after curses ends.
#include "runtime/screen/screen_dump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace km {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void put(Screen& screen, int row, int column, const std::string& text, unsigned char attribute) {
  for (size_t i = 0; i < text.size(); ++i)
    screen.at(row, column + static_cast<int>(i)) = Cell{static_cast<unsigned char>(text[i]), attribute};
}

const std::string greyOnBlack = "\x1b[0;37;40m";
const std::string reset = "\x1b[0m";

TEST(ScreenDump, BlankScreenIsTwentyFiveBlackRows) {
  Screen screen;
  std::string dump = dumpScreen(screen, ColourDepth::bright, true);
  std::vector<std::string> lines = linesOf(dump);
  ASSERT_EQ(lines.size(), 25u);
  for (const std::string& line : lines) EXPECT_EQ(line, greyOnBlack + std::string(80, ' ') + reset);
  EXPECT_EQ(dump.back(), '\n');
  // Without colours there is no black to keep: the terminal's own background.
  for (const std::string& line : linesOf(dumpScreen(screen, ColourDepth::none, true))) EXPECT_EQ(line, reset);
}

TEST(ScreenDump, ColoursChangeOnlyWhereTheAttributeDoes) {
  Screen screen;
  put(screen, 0, 0, "ab", 0x5E);
  put(screen, 0, 2, "c", 0x07);
  put(screen, 0, 3, "\xdb\xc4", 0x0A);
  std::string rest(75, ' ');
  std::vector<std::string> lines = linesOf(dumpScreen(screen, ColourDepth::bright, true));
  EXPECT_EQ(lines[0],
            "\x1b[0;93;45mab" + greyOnBlack + "c\x1b[0;92;40m\u2588\u2500" + greyOnBlack + rest + reset);
  lines = linesOf(dumpScreen(screen, ColourDepth::basic, false));
  EXPECT_EQ(lines[0], "\x1b[0;1;33;45mab" + greyOnBlack + "c\x1b[0;1;32;40m#-" + greyOnBlack + rest + reset);
}

// Every cell is printed in its colours, the black blanks at a row's end too,
// so that a terminal with a white background shows the PC's black screen.
// Without colours those blanks go, unless reversed to show a background.
TEST(ScreenDump, TrailingBlanksKeepTheirColoursWhereThereAreColours) {
  Screen screen;
  put(screen, 1, 0, "x", 0x07);
  put(screen, 1, 1, std::string("  \0\xff", 4), 0x0E);  // blank-looking bytes, black background
  put(screen, 2, 0, "y", 0x07);
  put(screen, 2, 78, "  ", 0x70);  // a light grey bar to column 80
  std::vector<std::string> lines = linesOf(dumpScreen(screen, ColourDepth::basic, true));
  EXPECT_EQ(lines[1], greyOnBlack + "x\x1b[0;1;33;40m    " + greyOnBlack + std::string(75, ' ') + reset);
  EXPECT_EQ(lines[2], greyOnBlack + "y" + std::string(77, ' ') + "\x1b[0;30;47m  " + reset);
  lines = linesOf(dumpScreen(screen, ColourDepth::none, true));
  EXPECT_EQ(lines[1], reset + "x" + reset);
  EXPECT_EQ(lines[2], reset + "y" + std::string(77, ' ') + "\x1b[0;7m  " + reset);
}

TEST(ScreenDump, RowsAreCutToTheColumnsThatFit) {
  Screen screen;
  put(screen, 0, 0, std::string(80, 'a'), 0x07);
  put(screen, 1, 55, "bbbbbXcc", 0x1E);
  put(screen, 2, 0, "short", 0x07);
  std::vector<std::string> lines = linesOf(dumpScreen(screen, ColourDepth::bright, true, 60));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], greyOnBlack + std::string(60, 'a') + reset);
  EXPECT_EQ(lines[1], greyOnBlack + std::string(55, ' ') + "\x1b[0;93;44mbbbbb" + reset);
  EXPECT_EQ(lines[2], greyOnBlack + "short" + std::string(55, ' ') + reset);
  EXPECT_EQ(linesOf(dumpScreen(screen, ColourDepth::bright, true, 200))[0],
            greyOnBlack + std::string(80, 'a') + reset);
  EXPECT_EQ(linesOf(dumpScreen(screen, ColourDepth::bright, true, 0))[0], reset);
}

TEST(ScreenDump, ControlBytesShowAsGlyphsNotAsControls) {
  Screen screen;
  put(screen, 0, 0, std::string("\x01\x0a\x0d\x1b\x00z", 6), 0x07);
  std::vector<std::string> lines = linesOf(dumpScreen(screen, ColourDepth::bright, true));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], greyOnBlack + "\u263A\u25D9\u266A\u2190 z" + std::string(74, ' ') + reset);
}

}  // namespace
}  // namespace km
