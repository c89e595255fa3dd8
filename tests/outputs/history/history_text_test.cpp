// The history for an 80-column terminal from the four battles: each
// history's line, the most recent snapshots when not all fit, and no line
// wider than 80 columns.
#include "outputs/history/history_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "outputs/history/battle_history.h"
#include "support/battle_cases.h"

namespace km::test {
namespace {

size_t columnsOf(const std::string& line) {
  size_t columns = 0;
  for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

TEST(HistoryText, EachHistoryWithinEightyColumns) {
  std::ostringstream text;
  HistoryBattles campaign = historyOf(campaignBattles());
  writeHistoryText(text, "Savefile", 7, campaign, true);
  const std::string lines[] = {
      "Campaign history of slot 7 (Savefile), 4 snapshots",
      "   3  2026-12-22T10:00:00Z  Battle 3",
      "Side 1 units: experience in snapshots 1 to 4",
      "  Unit            Id     1   2   3   4  Change  End",
      "  Pz IVG          A0    65  71  75  80     +15  ----",
      "  Pz IVG          A1    50  52  52   .      +2  -KO- gone",
      "  Tiger I         B0    70   .   .   .       0  ---- gone",
      "  StuG IIIG       C0     .  40  45  47      +7  retr",
      "  Tiger I         B0     .   .  70  72      +2  ----",
      "Side 1 leaders: rank and kills in snapshots 1 to 4",
      "  Leader                 1       2       3       4  Change",
      "  Kessler          MAJ   4 LTC   6 LTC   9 LTC  11      +7",
      "  Vogt             CPL   1 CPL   2       .       .      +1  gone",
      "  Vogt                   .       .       . CPL   3       0",
      "Side 2 leaders: rank and kills in snapshots 1 to 4\n  (none)",
  };
  for (const std::string& line : lines) EXPECT_NE(text.str().find(line + "\n"), std::string::npos) << line;

  // Twelve battles: the most recent that fit, and said so.
  std::vector<std::string> battles;
  for (int round = 0; round < 3; ++round)
    for (const std::string& battle : campaignBattles()) battles.push_back(battle);
  std::ostringstream many;
  HistoryBattles twelve = historyOf(battles);
  writeHistoryText(many, "Savefile", 7, twelve, false);
  EXPECT_NE(many.str().find("Side 1 units: experience in snapshots 4 to 12 (the last 9 of 12)\n"),
            std::string::npos);
  EXPECT_NE(many.str().find("Side 1 leaders: rank and kills in snapshots 7 to 12 (the last 6 of 12)\n"),
            std::string::npos);
  // A thousand and more: the snapshot numbers of the heading stay apart.
  std::vector<std::string> thousand;
  for (int round = 0; round < 251; ++round)
    for (const std::string& battle : campaignBattles()) thousand.push_back(battle);
  std::ostringstream thousands;
  HistoryBattles overThousand = historyOf(thousand);
  writeHistoryText(thousands, "Savefile", 7, overThousand, false);
  EXPECT_NE(thousands.str().find("  Unit            Id    998  999 1000 1001 1002 1003 1004  Change  End\n"),
            std::string::npos)
      << thousands.str();
  EXPECT_NE(thousands.str().find("  Pz IVG          A0     71   75   80   65   71   75   80     +15  ----\n"),
            std::string::npos);
  for (const std::string& output : {text.str(), many.str(), thousands.str()}) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) EXPECT_LE(columnsOf(line), 80u) << line;
  }
}

// A heading that does not fit in 80 columns: a battle's title whole on a
// line of its own, the slots wrapped at a blank where they alone do not fit.
TEST(HistoryText, AHeadingThatDoesNotFitWraps) {
  const ForceGroups canadians{{"Cdn", 12}}, paras{{"FJ", 10}}, kampfgruppe{{"KG", 10}}, soviets{{"Sov", 8}};
  const std::string ortona = "Ortona: the winter line at the Moro";  // 35, as long as a title is
  struct Case {
    const char* what;
    std::vector<int> slots;  // a snapshot each: of Kursk in slot 2, of Ortona in any other
    std::string ortonaTitle;
    std::vector<std::string> headings;
  };
  const Case cases[] = {
      {"it fits",
       {7, 2, 7},
       "Ortona",
       {"\nBattle 1 of 2: slot 7, 2 snapshots from 1 to 3: Ortona\n   1  slot"}},
      {"its title to a line of its own",
       {1, 2, 1, 2, 1},
       ortona,
       {"\nBattle 1 of 2: slot 1, 3 snapshots from 1 to 5:\n  Ortona: the winter line at the Moro\n   1  "
        "slot"}},
      {"its slots wrapped",
       {2, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43},
       ortona,
       {"Campaign history of slots 1-3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29,\n"
        "  31, 33, 35, 37, 39, 41, 43 (Savefile), 23 snapshots, 2 battles\n\n"
        "Battle 1 of 2: slot 2, snapshot 1: Kursk\n",
        "\nBattle 2 of 2: slots 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31,\n"
        "  33, 35, 37, 39, 41, 43, snapshots 2 to 23: Ortona: the winter line at the Moro\n   2  slot"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> games, titles;
    for (size_t s = 0; s < c.slots.size(); ++s) {
      const bool kursk = c.slots[s] == 2;
      games.push_back(kursk ? battleGame(kampfgruppe, soviets, static_cast<int>(s))
                            : battleGame(canadians, paras, static_cast<int>(s)));
      titles.push_back(kursk ? "Kursk" : c.ortonaTitle);
    }
    HistoryBattles history = historyOf(games, c.slots, titles);
    std::ostringstream text;
    writeHistoryText(text, "Savefile", std::nullopt, history, true);
    for (const std::string& heading : c.headings)
      EXPECT_NE(text.str().find(heading), std::string::npos) << c.what << "\n" << text.str();
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) EXPECT_LE(columnsOf(line), 80u) << line;
  }
}

}  // namespace
}  // namespace km::test
