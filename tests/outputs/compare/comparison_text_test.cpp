// The comparison for an 80-column terminal, written from games read as the
// comparison reads them: what changed in words, every line within 80
// columns, and no byte of a saved game reaching the terminal as a control
// character, in UTF-8 and in ASCII.
#include "outputs/compare/comparison_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "outputs/compare/battle_pair.h"

namespace km::test {
namespace {

std::string textOf(const ComparedGame& before, const ComparedGame& after, const GameComparison& comparison,
                   bool utf8) {
  std::ostringstream out;
  writeComparisonText(out, "Savefile", before, after, comparison, utf8);
  return out.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Columns of a UTF-8 line: its characters (every one shown is one column).
size_t columnsOf(const std::string& line) {
  size_t columns = 0;
  for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

TEST(ComparisonText, ListsWhatChangedWithinEightyColumns) {
  BattlePair games;
  std::vector<std::string> lines = linesOf(textOf(games.before, games.after, games.comparison, true));
  for (const char* line : {
           "Comparison of two saved games, Savefile edition",
           "before: slot 7, SAVE007.DAT, \"Caf\u00e9 \u263b at Ortona\"",
           "Side 1          before  after  unchanged  changed  gone  new  total change",
           "  units             10     10          8        1     1    1  experience +6",
           "  leaders            5      5          4        1     0    0  kills +2",
           "Units:",
           " changed Pz IVG          A0   experience 65 to 71 (+6), morale 62 to 60 (-2),",
           "                              damage 0 to 3 (+3), status ---- to -KO-",
           " gone    Smith, J.       B7   experience 10, morale 20, damage 3, status psgr",
           " new     StuG IIIG       I4   experience 40, morale 66, damage 0, status ----",
           "Leaders:",
           " changed Kessler              rank MAJ to LTC, inf 51 to 53 (+2),",
           "                              kills 4 to 6 (+2)",
           "Side 2          before  after  unchanged  changed  gone  new  total change",
           "Units: none changed, gone or new",
       })
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  EXPECT_EQ(lines[2], "after:  file backup/SAVE007.DAT");
  for (const std::string& line : lines) EXPECT_LE(columnsOf(line), 80u) << line;
}

// Every unit and leader of both sides changed in every field, with the
// longest names and numbers: no line passes column 80, and no byte of a
// name reaches the terminal as a control character, in either character set.
TEST(ComparisonText, TheWidestChangesFitAndShowNamesSafely) {
  SavedGameWriter before = awkwardNames();
  SavedGameWriter after = awkwardNames();
  for (int side = 1; side <= 2; ++side)
    for (int i = 20; i <= 99; ++i) {
      std::string name = i % 2 ? "\x1b]0;x\x07\23331m\x0d\x0a\xff" : "WWWWWWWWWWWWWWW";
      before.setUnit(side, i, {name, 1, side == 2 ? 21 : 1, 255, 0, 0, 0});
      after.setUnit(side, i, {name, 13, side == 2 ? 22 : 2, 100, 255, 255, 255});
      before.setLeader(side, i, {name, 1, 0, 0, 0, 0, 0});
      after.setLeader(side, i, {name, 10, 255, 255, 255, 255, 255});
    }
  ComparedGame earlier = comparedGame(before, 1, "SAVE001.DAT", "\x1b[31mRed\x07 title with 35 bytes ....");
  ComparedGame later = comparedGame(after, 2, "SAVE002.DAT", std::string(35, '\xdb'));
  GameComparison comparison = compareGames(earlier, later);
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
    std::vector<std::string> lines = linesOf(textOf(earlier, later, comparison, utf8));
    EXPECT_GT(lines.size(), 600u);
    for (const std::string& line : lines) {
      EXPECT_LE(columnsOf(line), 80u) << line;
      for (char c : line) {
        auto byte = static_cast<unsigned char>(c);
        EXPECT_FALSE(byte < 0x20 || byte == 0x7f) << line;
        if (!utf8) {
          EXPECT_LT(byte, 0x80) << line;
        }
      }
    }
  }
}

// The heading names both games: a slot with its file and title, a file by
// its path; a title's bytes and a path's characters as the terminal can
// show them (without UTF-8, the same ASCII look-alikes), a path's control
// characters as '?'.
TEST(ComparisonText, HeadingNamesBothGames) {
  struct Case {
    bool utf8;
    std::string file;
    std::string before, after;
  } cases[] = {
      {true, "backup/SAVE007.DAT", "before: slot 7, SAVE007.DAT, \"Caf\u00e9 \u263b at Ortona\"",
       "after:  file backup/SAVE007.DAT"},
      {false, "backup/SAVE007.DAT", "before: slot 7, SAVE007.DAT, \"Cafe O at Ortona\"",
       "after:  file backup/SAVE007.DAT"},
      {true, "/s/\x1b]0;x\x07 map\x7f caf\xc3\xa9.dat",
       "before: slot 7, SAVE007.DAT, \"Caf\u00e9 \u263b at Ortona\"",
       "after:  file /s/?]0;x? map? caf\u00e9.dat"},
      {false, "/s/\x1b]0;x\x07 map\x7f caf\xc3\xa9.dat", "before: slot 7, SAVE007.DAT, \"Cafe O at Ortona\"",
       "after:  file /s/?]0;x? map? cafe.dat"},  // the look-alike a title gets
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    BattlePair games;
    games.after.file = c.file;
    std::vector<std::string> lines = linesOf(textOf(games.before, games.after, games.comparison, c.utf8));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Comparison of two saved games, Savefile edition");
    EXPECT_EQ(lines[1], c.before);
    EXPECT_EQ(lines[2], c.after);
  }
}

}  // namespace
}  // namespace km::test
