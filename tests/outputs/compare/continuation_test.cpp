// Whether one saved game continues another, side by side: the half of the
// smaller force that carries a side on, a force that grows, one unit in
// common by chance, the same units under other leaders, leaders partly
// replaced, leaders where there are no units, and nothing to judge.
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
  // The same units under other leaders: all, half, more than half.
  const ForceGroups eightAgain{{"Cdn", 8, 1, "Ldr"}}, parasAgain{{"FJ", 10, 1, "Fhr"}};
  const ForceGroups halfReplaced{{"Cdn", 4}, {"Cdn", 4, 5, "Rpl"}},
      mostReplaced{{"Cdn", 3}, {"Cdn", 5, 4, "Rpl"}};
  SavedGameWriter leadersOnly, leadersOnlyLater, other, nothing, led, unled;
  leadersOnly.setLeader(1, 1, LeaderEntry{"Kessler", 7}).setLeader(1, 2, LeaderEntry{"Vogt", 2});
  leadersOnlyLater.setLeader(1, 1, LeaderEntry{"Kessler", 8});
  other.setLeader(1, 1, LeaderEntry{"Orlov", 7}).setLeader(1, 2, LeaderEntry{"Titov", 2});
  led.setUnit(1, 1, UnitEntry{"Pz IVG", 1, 1, 0}).setLeader(1, 1, LeaderEntry{"Kessler", 7});
  unled.setUnit(1, 1, UnitEntry{"Pz IVG", 1, 1, 0});
  struct Case {
    const char* what;
    std::string before, after;
    size_t side1Units, side1Leaders;  // matched
    bool side1CarriesOn, side2CarriesOn, continues;
  };
  const Case cases[] = {
      {"the next turn", battleGame(eight, paras, 1), battleGame(eight, paras, 2), 8, 8, true, true, true},
      {"a force grown by more than itself", battleGame(eight, paras, 1), battleGame(grown, paras, 2), 8, 8,
       true, true, true},
      {"half the smaller force", battleGame(eight, paras, 1), battleGame(fourOfThem, paras, 2), 4, 4, true,
       true, true},
      {"less than half", battleGame(eight, soviets, 1), battleGame(threeOfThem, paras, 2), 3, 3, false, false,
       false},
      {"a new opponent", battleGame(eight, paras, 1), battleGame(grown, soviets, 2), 8, 8, true, false, true},
      {"one unit in common by chance", battleGame(eight, paras, 1), battleGame(chance, soviets, 1), 1, 1,
       false, false, false},
      {"the same units under other leaders", battleGame(eight, paras, 1),
       battleGame(eightAgain, parasAgain, 0), 8, 0, false, false, false},
      {"half the leaders replaced", battleGame(eight, paras, 1), battleGame(halfReplaced, paras, 2), 8, 4,
       true, true, true},
      {"more than half the leaders replaced", battleGame(eight, soviets, 1),
       battleGame(mostReplaced, paras, 2), 8, 3, false, false, false},
      {"units where one game lists no leaders", led.bytes(), unled.bytes(), 1, 0, true, false, true},
      {"leaders where there are no units", leadersOnly.bytes(), leadersOnlyLater.bytes(), 0, 1, true, false,
       true},
      {"other leaders", leadersOnly.bytes(), other.bytes(), 0, 0, false, false, false},
      {"nothing to judge", nothing.bytes(), leadersOnly.bytes(), 0, 0, false, false, true},
  };
  for (const Case& c : cases) {
    Continuation continuation = continuationOf(entriesOf(c.before), entriesOf(c.after));
    EXPECT_EQ(continuation.sides[0].units.matched, c.side1Units) << c.what;
    EXPECT_EQ(continuation.sides[0].leaders.matched, c.side1Leaders) << c.what;
    EXPECT_EQ(continuation.sides[0].carriesOn(), c.side1CarriesOn) << c.what;
    EXPECT_EQ(continuation.sides[1].carriesOn(), c.side2CarriesOn) << c.what;
    EXPECT_EQ(continuation.continues(), c.continues) << c.what;
  }
}

// Each side named by the list that does not carry on.
TEST(Continuation, NotContinuedWordsNameWhatDiffers) {
  const ForceGroups twelve{{"Cdn", 12}}, paras{{"FJ", 10}}, kampfgruppe{{"KG", 10}}, soviets{{"Sov", 8}};
  const ForceGroups twelveAgain{{"Cdn", 12, 1, "Ldr"}}, parasAgain{{"FJ", 10, 1, "Fhr"}};
  EXPECT_EQ(notContinuedWords(continuationOf(entriesOf(battleGame(twelve, paras, 1)),
                                             entriesOf(battleGame(kampfgruppe, soviets, 1)))),
            "before and after do not continue each other (side 1: 0 of 10 units matched, side 2: 0 of 8 "
            "units): they seem to be different battles");
  EXPECT_EQ(notContinuedWords(continuationOf(entriesOf(battleGame(twelve, paras, 1)),
                                             entriesOf(battleGame(twelveAgain, parasAgain, 0)))),
            "before and after do not continue each other (side 1: 0 of 12 leaders matched, side 2: 0 of 10 "
            "leaders): they seem to be different battles");
}

}  // namespace
}  // namespace km::test
