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

TEST(ScreenDump, BlankScreenIsTwentyFiveResetLines) {
  Screen screen;
  std::string dump = dumpScreen(screen, ColourDepth::bright, true);
  std::vector<std::string> lines = linesOf(dump);
  ASSERT_EQ(lines.size(), 25u);
  for (const std::string& line : lines) EXPECT_EQ(line, "\x1b[0m");
  EXPECT_EQ(dump.back(), '\n');
}

TEST(ScreenDump, ColoursChangeOnlyWhereTheAttributeDoes) {
  Screen screen;
  put(screen, 0, 0, "ab", 0x5E);
  put(screen, 0, 2, "c", 0x07);
  put(screen, 0, 3, "\xdb\xc4", 0x0A);
  std::vector<std::string> lines = linesOf(dumpScreen(screen, ColourDepth::bright, true));
  EXPECT_EQ(lines[0], "\x1b[0;93;45mab\x1b[0mc\x1b[0;92m\u2588\u2500\x1b[0m");
  lines = linesOf(dumpScreen(screen, ColourDepth::basic, false));
  EXPECT_EQ(lines[0], "\x1b[0;1;33;45mab\x1b[0mc\x1b[0;1;32m#-\x1b[0m");
}

TEST(ScreenDump, TrailingBlanksGoUnlessTheyShowABackground) {
  Screen screen;
  put(screen, 1, 0, "x", 0x07);
  put(screen, 1, 1, std::string("  \0\xff", 4), 0x0E);  // blank-looking bytes, black background
  put(screen, 2, 0, "y", 0x07);
  put(screen, 2, 78, "  ", 0x70);  // a light grey bar to column 80
  std::vector<std::string> lines = linesOf(dumpScreen(screen, ColourDepth::basic, true));
  EXPECT_EQ(lines[1], "\x1b[0mx\x1b[0m");
  EXPECT_EQ(lines[2], "\x1b[0my" + std::string(77, ' ') + "\x1b[0;30;47m  \x1b[0m");
  lines = linesOf(dumpScreen(screen, ColourDepth::none, true));
  EXPECT_EQ(lines[2], "\x1b[0my" + std::string(77, ' ') + "\x1b[0;7m  \x1b[0m");
}

TEST(ScreenDump, RowsAreCutToTheColumnsThatFit) {
  Screen screen;
  put(screen, 0, 0, std::string(80, 'a'), 0x07);
  put(screen, 1, 55, "bbbbbXcc", 0x1E);
  put(screen, 2, 0, "short", 0x07);
  std::vector<std::string> lines = linesOf(dumpScreen(screen, ColourDepth::bright, true, 60));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "\x1b[0m" + std::string(60, 'a') + "\x1b[0m");
  EXPECT_EQ(lines[1], "\x1b[0m" + std::string(55, ' ') + "\x1b[0;93;44mbbbbb\x1b[0m");
  EXPECT_EQ(lines[2], "\x1b[0mshort\x1b[0m");
  EXPECT_EQ(linesOf(dumpScreen(screen, ColourDepth::bright, true, 200))[0],
            "\x1b[0m" + std::string(80, 'a') + "\x1b[0m");
  EXPECT_EQ(linesOf(dumpScreen(screen, ColourDepth::bright, true, 0))[0], "\x1b[0m");
}

TEST(ScreenDump, ControlBytesShowAsGlyphsNotAsControls) {
  Screen screen;
  put(screen, 0, 0, std::string("\x01\x0a\x0d\x1b\x00z", 6), 0x07);
  std::vector<std::string> lines = linesOf(dumpScreen(screen, ColourDepth::bright, true));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "\x1b[0m\u263A\u25D9\u266A\u2190 z\x1b[0m");
}

}  // namespace
}  // namespace km
