// The battles a history's snapshots are split into, over the cases a real
// save folder holds (support/battle_cases.h): which snapshots make each
// battle, where a side's force is new, and that no force's end reads as
// its entries gone.
#include "outputs/history/battle_split.h"

#include <gtest/gtest.h>

#include <sstream>

#include "outputs/history/battle_history.h"
#include "outputs/history/history_battles.h"
#include "outputs/history/history_text.h"
#include "support/battle_cases.h"

namespace km::test {
namespace {

HistoryBattles historyOfCase(const BattleCase& battleCase) {
  std::vector<std::string> games;
  std::vector<int> slots;
  for (const CaseSnapshot& snapshot : battleCase.snapshots) {
    games.push_back(snapshot.savedGame);
    slots.push_back(snapshot.slot);
  }
  return historyOf(games, slots);
}

struct Told {
  std::string battles;    // "1 2 3 | 4 5": the snapshots' numbers, battle by battle
  std::string newForces;  // "1.2@3": battle 1's side 2 new in snapshot 3
  int gone = 0;           // the histories that end before their force does
};

Told toldOf(HistoryBattles history) {
  Told told;
  for (size_t b = 0; b < history.battleCount(); ++b) {
    CampaignHistory battle = history.battle(b);
    if (b > 0) told.battles += " | ";
    for (size_t s = 0; s < battle.snapshots.size(); ++s)
      told.battles += (s > 0 ? " " : "") + std::to_string(battle.snapshots[s].number);
    for (int side = 1; side <= 2; ++side) {
      const SideHistory& histories = battle.sides[side - 1];
      for (size_t f = 1; f < histories.forceStarts.size(); ++f)
        told.newForces += (told.newForces.empty() ? "" : " ") + std::to_string(b + 1) + "." +
                          std::to_string(side) + "@" +
                          std::to_string(battle.snapshots[histories.forceStarts[f]].number);
      for (const auto* kind : {&histories.units, &histories.leaders})
        for (const EntryHistory& entry : *kind) told.gone += battle.gone(side, entry);
    }
  }
  return told;
}

TEST(BattleSplit, EachCaseToldAsItsBattles) {
  struct Expected {
    const char* name;
    const char* battles;
    const char* newForces;
    int gone;
  };
  const Expected cases[] = {
      // A unit and its leader gone at turn 4.
      {"one-battle", "1 2 3 4 5 6", "", 2},
      {"email-game", "1 2 3 4 5 6", "", 0},
      // Not a force's worth of "gone" where the slot was saved over.
      {"reused-slot", "1 2 3 | 4 5", "", 0},
      // One story over both slots; two units of the core and their leaders lost.
      {"campaign-slots", "1 2 3 4", "", 4},
      // The core's story goes on; the opponent's force is new in each battle.
      {"new-opponents", "1 2 3 4", "1.2@3 1.2@4", 0},
      {"unit-in-common", "1 2 | 3 4", "", 0},
      {"unrelated-slots", "1 3 5 | 2 4", "", 0},
      {"campaign-past-another", "1 2 4 | 3", "", 0},
      // Told apart by their leaders, though every unit matches.
      {"same-units-again", "1 2 3 | 4 5", "", 0},
      // One story; the five leaders killed and replaced are gone.
      {"leaders-replaced", "1 2 3 4", "", 5},
  };
  ASSERT_EQ(battleCases().size(), std::size(cases));
  for (const Expected& expected : cases) {
    Told told = toldOf(historyOfCase(battleCase(expected.name)));
    EXPECT_EQ(told.battles, expected.battles) << expected.name;
    EXPECT_EQ(told.newForces, expected.newForces) << expected.name;
    EXPECT_EQ(told.gone, expected.gone) << expected.name;
  }
}

// A new force's entries begin with it and the old one's end with it: none
// is "gone" or "new", and each force has tables of its own.
TEST(BattleSplit, ANewForceIsToldApartInTheText) {
  HistoryBattles history = historyOfCase(battleCase("new-opponents"));
  std::ostringstream out;
  writeHistoryText(out, "Savefile", std::nullopt, history, true);
  const std::string text = out.str();
  for (const char* line :
       {"Campaign history of slots 3-4 (Savefile), 4 snapshots\n",
        "Side 2: force 1 of 3\nSide 2 units: experience in snapshots 1 to 2\n",
        "Side 2: force 2 of 3, new in snapshot 3\nSide 2 units: experience in snapshot 3\n",
        "  KG 1            G0    47       0  ----\n", "  FJ 1            M0    43  45      +2  ----\n",
        "Side 2: force 3 of 3, new in snapshot 4\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  EXPECT_EQ(text.find("gone"), std::string::npos) << text;
  EXPECT_EQ(text.find("Side 1: force"), std::string::npos);
}

// A history is split by its snapshots' contents, not their count: a
// thousand turns of one battle stay one.
TEST(BattleSplit, ManyTurnsOfOneBattleStayOne) {
  const BattleCase& battle = battleCase("one-battle");
  std::vector<std::string> games;
  for (int turn = 0; turn < 1000; ++turn) games.push_back(battle.snapshots[turn % 3].savedGame);
  HistoryBattles history = historyOf(games);
  EXPECT_EQ(history.battleCount(), 1u);
  EXPECT_EQ(history.snapshotCount(), 1000u);
}

}  // namespace
}  // namespace km::test
