// Whether one saved game continues another, side by side: the half of the
// smaller force that carries a side on, a force that grows, one unit in
// common by chance, leaders where there are no units, and nothing to judge.
#include "outputs/compare/continuation.h"

#include <gtest/gtest.h>

#include "outputs/history/battle_history.h"
#include "support/battle_cases.h"
#include "support/saved_game_writer.h"

namespace km::test {
namespace {

TEST(Continuation, JudgedSideBySide) {
  const ForceGroups eight{{"Cdn", 8}}, fourOfThem{{"Cdn", 4}, {"KG", 4}}, threeOfThem{{"Cdn", 3}, {"KG", 5}};
  const ForceGroups grown{{"Cdn", 8}, {"Sup", 12}}, paras{{"FJ", 10}}, soviets{{"Sov", 8}};
  const ForceGroups chance{{"KG", 4}, {"Cdn", 1, 5}, {"KG", 3, 5}};
  SavedGameWriter leadersOnly, leadersOnlyLater, other, nothing;
  leadersOnly.setLeader(1, 1, LeaderEntry{"Kessler", 7}).setLeader(1, 2, LeaderEntry{"Vogt", 2});
  leadersOnlyLater.setLeader(1, 1, LeaderEntry{"Kessler", 8});
  other.setLeader(1, 1, LeaderEntry{"Orlov", 7}).setLeader(1, 2, LeaderEntry{"Titov", 2});
  struct Case {
    const char* what;
    std::string before, after;
    JudgedBy side1By;
    size_t side1Matched;
    bool side1CarriesOn, side2CarriesOn, continues;
  };
  const Case cases[] = {
      {"the next turn", battleGame(eight, paras, 1), battleGame(eight, paras, 2), JudgedBy::units, 8, true,
       true, true},
      {"a force grown by more than itself", battleGame(eight, paras, 1), battleGame(grown, paras, 2),
       JudgedBy::units, 8, true, true, true},
      {"half the smaller force", battleGame(eight, paras, 1), battleGame(fourOfThem, paras, 2),
       JudgedBy::units, 4, true, true, true},
      {"less than half", battleGame(eight, soviets, 1), battleGame(threeOfThem, paras, 2), JudgedBy::units, 3,
       false, false, false},
      {"a new opponent", battleGame(eight, paras, 1), battleGame(grown, soviets, 2), JudgedBy::units, 8, true,
       false, true},
      {"one unit in common by chance", battleGame(eight, paras, 1), battleGame(chance, soviets, 1),
       JudgedBy::units, 1, false, false, false},
      {"leaders where there are no units", leadersOnly.bytes(), leadersOnlyLater.bytes(), JudgedBy::leaders,
       1, true, false, true},
      {"other leaders", leadersOnly.bytes(), other.bytes(), JudgedBy::leaders, 0, false, false, false},
      {"nothing to judge", nothing.bytes(), leadersOnly.bytes(), JudgedBy::nothing, 0, false, false, true},
  };
  for (const Case& c : cases) {
    Continuation continuation = continuationOf(entriesOf(c.before), entriesOf(c.after));
    EXPECT_EQ(continuation.sides[0].by, c.side1By) << c.what;
    EXPECT_EQ(continuation.sides[0].matched, c.side1Matched) << c.what;
    EXPECT_EQ(continuation.sides[0].carriesOn(), c.side1CarriesOn) << c.what;
    EXPECT_EQ(continuation.sides[1].carriesOn(), c.side2CarriesOn) << c.what;
    EXPECT_EQ(continuation.continues(), c.continues) << c.what;
  }
}

}  // namespace
}  // namespace km::test
