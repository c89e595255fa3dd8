// The unit line and the leader line, column by column: number forms, id
// letters, widths, names, and which fields are read for which list.
#include <gtest/gtest.h>

#include "outputs/leader_line.h"
#include "outputs/list_headers.h"
#include "outputs/unit_line.h"
#include "runtime/errors/runtime_error.h"
#include "savedgame/entry_walk.h"
#include "support/report_bench.h"

namespace km::test {
namespace {

// The lines a report file holds beyond its two header blocks (side 1's
// block at the start, side 2's after side 1's lines), CR LF after each.
std::string bodyOf(const std::string& file, const std::string& header) {
  const std::string block = fileLines({headerRule, header, headerRule});
  EXPECT_EQ(file.compare(0, block.size(), block), 0) << "side 1's header block first";
  size_t second = file.find(block, block.size());
  EXPECT_NE(second, std::string::npos) << "side 2's header block";
  return file.substr(block.size(), second - block.size()) + file.substr(second + block.size());
}

// The one line of `file`'s body without its CR LF, or "" when it has none.
std::string onlyLine(const std::string& body) {
  if (body.empty()) return body;
  EXPECT_EQ(body.find("\r\n"), body.size() - 2) << "one line";
  return body.substr(0, body.size() - 2);
}

TEST(FormatDamageText, WidthGrowsOnlyForThreeDigits) {
  const std::pair<int, std::string> cases[] = {
      {0, "----"},  {1, "--1-"},  {5, "--5-"},    {9, "--9-"},    {10, "-10-"},
      {42, "-42-"}, {99, "-99-"}, {100, "-100-"}, {255, "-255-"},
  };
  for (const auto& [damage, text] : cases) EXPECT_EQ(formatDamageText(damage), text) << damage;
}

TEST(FormatDashNumber, ThreeCharactersHyphenFilled) {
  const std::pair<int, std::string> cases[] = {
      {0, "---"}, {1, "--1"}, {7, "--7"}, {10, "-10"}, {99, "-99"}, {100, "100"}, {255, "255"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatDashNumber(value), text) << value;
}

TEST(FormatExpMorBlock, AlwaysElevenWide) {
  const std::tuple<int, int, std::string> cases[] = {
      {0, 0, " (0:0)     "},   {70, 65, " (70:65)   "}, {255, 255, " (255:255) "},
      {5, 100, " (5:100)   "}, {100, 5, " (100:5)   "}, {255, 0, " (255:0)   "},
  };
  for (const auto& [exp, mor, text] : cases) EXPECT_EQ(formatExpMorBlock(exp, mor), text);
}

TEST(FormatIdLetter, BiasOfEachSide) {
  const std::tuple<int, int, std::string> cases[] = {
      {1, 0, "A"},   {3, 0, "C"},  {26, 0, "Z"}, {0, 0, "@"},       {191, 0, "\xFF"}, {21, 20, "A"},
      {23, 20, "C"}, {2, 20, "."}, {0, 20, ","}, {211, 20, "\xFF"}, {1, 20, "-"},     {20, 20, "@"},
  };
  for (const auto& [idLetter, bias, letter] : cases)
    EXPECT_EQ(formatIdLetter(idLetter, bias), letter) << idLetter << " bias " << bias;
}

TEST(FormatIdLetter, CodeAbove255IsErrorFive) {
  for (auto [idLetter, bias] : {std::pair{192, 0}, {255, 0}, {212, 20}, {255, 20}}) {
    try {
      formatIdLetter(idLetter, bias);
      ADD_FAILURE() << idLetter << " bias " << bias;
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, 5);
    }
  }
}

TEST(FormatUnitId, BlankFilledToThreeExceptPastThat) {
  auto id = [](const char* letter, int number) {
    return formatUnitId(UnitRecord{.idLetter = letter, .idNumber = number});
  };
  EXPECT_EQ(id("A", 0), "A0 ");
  EXPECT_EQ(id("A", 9), "A9 ");
  EXPECT_EQ(id("B", 10), "B10");
  EXPECT_EQ(id("B", 99), "B99");
  EXPECT_EQ(id("C", 100), "C100");
  EXPECT_EQ(id("C", 255), "C255");
}

// The line the force report file gets for a saved game with one unit, at
// entry `index` of `side` (without its CR LF), or "" when it gets none.
std::string unitLine(int side, int index, const UnitEntry& unit) {
  ReportBench bench;
  bench.load(SavedGameWriter().setUnit(side, index, unit));
  std::string out = bench.reportOutput("frc", [&](ReportFiles& files) { walkEntries(bench.game, files); });
  return onlyLine(bodyOf(out, unitHeaderText));
}

TEST(UnitLine, ColumnsForTypicalUnits) {
  struct Case {
    int side, index;
    UnitEntry unit;
    std::string line;
  } cases[] = {
      {1, 1, {"Tiger", 1, 1, 0, 0, 70, 65}, " (70:65)   ---- ----  A0 : Tiger"},
      {1, 1, {"Tiger", 9, 1, 12, 7, 70, 65}, " (70:65)   --7- -AB-  A12: Tiger"},
      {2, 100, {"T-34/85", 10, 23, 5, 42, 0, 0}, " (0:0)     -42- -KO-  C5 : T-34/85"},
      {1, 50, {"Sherman", 6, 26, 99, 99, 255, 255}, " (255:255) -99- retr  Z99: Sherman"},
      {2, 2, {"Jeep", 7, 2, 1, 10, 5, 100}, " (5:100)   -10- rout  .1 : Jeep"},
      {1, 3, {"Truck", 12, 0, 0, 1, 1, 1}, " (1:1)     --1- psgr  @0 : Truck"},
      // damage of 100 or more widens its text and moves the rest one column on
      {1, 1, {"Tiger", 8, 1, 0, 100, 70, 65}, " (70:65)   -100- offm  A0 : Tiger"},
      // an id number of 100 or more: four characters, no fill
      {1, 1, {"Tiger", 13, 2, 100, 0, 70, 65}, " (70:65)   ---- offm  B100: Tiger"},
      {2, 1, {"Tiger", 11, 21, 255, 255, 70, 65}, " (70:65)   -255- ----  A255: Tiger"},
  };
  for (const Case& c : cases) EXPECT_EQ(unitLine(c.side, c.index, c.unit), c.line) << c.line;
}

TEST(UnitLine, StatusWordsOfAllThirteenCodes) {
  const char* words[] = {"----", "----", "----", "----", "----", "retr", "rout",
                         "offm", "-AB-", "-KO-", "----", "psgr", "offm"};
  for (int status = 1; status <= 13; ++status)
    EXPECT_EQ(unitLine(1, 1, {"X", status, 1, 0, 0, 0, 0}),
              std::string(" (0:0)     ---- ") + words[status - 1] + "  A0 : X")
        << status;
}

TEST(UnitLine, StatusOutsideOneToThirteenGivesNoLine) {
  for (int status : {0, 14, 99, 255}) EXPECT_EQ(unitLine(1, 1, {"X", status}), "") << status;
}

TEST(UnitLine, NameIsTakenUnchanged) {
  const std::string prefix = " (0:0)     ---- ----  A0 : ";
  for (const std::string& name : {std::string("X"), std::string("ABCDEFGHIJKLMNO"), std::string("Pz IV   "),
                                  std::string("A  B       end")}) {
    std::string line = unitLine(1, 1, {name});
    EXPECT_EQ(line, prefix + name);
    EXPECT_EQ(line.size(), 27 + name.size());
  }
}

TEST(UnitLine, IdLetterAbove255StopsWithErrorFive) {
  EXPECT_THROW(unitLine(1, 1, {"X", 1, 192}), RuntimeError);
  EXPECT_THROW(unitLine(2, 1, {"X", 1, 212}), RuntimeError);
  EXPECT_NO_THROW(unitLine(2, 1, {"X", 1, 211}));
}

// The roster's line for one leader, as for units.
std::string leaderLine(int side, int index, const LeaderEntry& leader) {
  ReportBench bench;
  bench.load(SavedGameWriter().setLeader(side, index, leader));
  std::string out = bench.reportOutput("ros", [&](ReportFiles& files) { walkEntries(bench.game, files); });
  return onlyLine(bodyOf(out, leaderHeaderText));
}

TEST(LeaderLine, ColumnsForTypicalLeaders) {
  struct Case {
    int side, index;
    LeaderEntry leader;
    std::string line;
  } cases[] = {
      {1, 1, {"Weber", 4, 12, 0, 3, 0, 15}, " -12 --- --3 --- -15  2LT. Weber"},
      {2, 1, {"Ivanov", 1, 0, 0, 0, 0, 0}, " --- --- --- --- ---  PVT. Ivanov"},
      {1, 100, {"Patton", 10, 255, 100, 99, 10, 7}, " 255 100 -99 -10 --7  GEN. Patton"},
      {2, 100, {"Zhukov", 9, 1, 2, 3, 4, 5}, " --1 --2 --3 --4 --5  COL. Zhukov"},
      // kills is the first byte of its two-byte entry only
      {1, 7, {"Kurz", 2, 0, 0, 0, 0, 15, 99}, " --- --- --- --- -15  CPL. Kurz"},
  };
  for (const Case& c : cases) EXPECT_EQ(leaderLine(c.side, c.index, c.leader), c.line) << c.line;
}

TEST(LeaderLine, EveryRankAndNoLineOutsideOneToTen) {
  const char* ranks[] = {"PVT", "CPL", "SGT", "2LT", "1LT", "CPT", "MAJ", "LTC", "COL", "GEN"};
  for (int rank = 1; rank <= 10; ++rank)
    EXPECT_EQ(leaderLine(1, 1, {"N", rank}), std::string(" --- --- --- --- ---  ") + ranks[rank - 1] + ". N");
  for (int rank : {0, 11, 255}) EXPECT_EQ(leaderLine(1, 1, {"N", rank}), "") << rank;
}

TEST(LeaderLine, NameIsTakenUnchanged) {
  for (const std::string& name :
       {std::string("X"), std::string("ABCDEFGHIJKLMNO"), std::string("von Stauffen  ")}) {
    std::string line = leaderLine(1, 1, {name, 3});
    EXPECT_EQ(line, " --- --- --- --- ---  SGT. " + name);
    EXPECT_EQ(line.size(), 27 + name.size());
  }
}

// Which list reads what: a file that ends before the unit fields shows
// that the commanders view never reads them, while the report files do.
TEST(LinesByList, CommandersViewReadsNoUnitField) {
  ReportBench bench;
  SavedGameWriter writer;
  writer.setUnit(1, 1, {"Tiger"}).setLeader(1, 1, {"Weber", 3});
  bench.load(writer, 20000);  // every unit field lies beyond the end, no leader field does
  bench.terminal.press("x");
  bench.terminal.press("x");
  PagedView commanders = bench.view(ListKind::leaders);
  EXPECT_NO_THROW(walkEntries(bench.game, commanders));
  EXPECT_EQ(bench.terminal.keysLeft(), 0u) << "both sides' closing pauses";
  PagedView units = bench.view(ListKind::units);
  EXPECT_THROW(walkEntries(bench.game, units), RuntimeError);
  EXPECT_THROW(bench.reportOutput("frc", [&](ReportFiles& files) { walkEntries(bench.game, files); }),
               RuntimeError);
}

}  // namespace
}  // namespace km::test
