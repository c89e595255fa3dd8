#include "support/battle_cases.h"

#include <algorithm>
#include <stdexcept>

#include "support/saved_game_writer.h"

namespace km::test {

namespace {

// A group's id letters, the same in every game: its tag's first letter,
// then a letter more for each ten units (side 2's letters start at 21).
int idLetter(int side, const UnitGroup& group, int number) {
  int letter = 1 + (static_cast<unsigned char>(group.tag[0]) % 8) * 2 + (number - 1) / 10;
  return side == 2 ? letter + 20 : letter;
}

}  // namespace

std::string battleGame(const ForceGroups& side1, const ForceGroups& side2, int turn,
                       const std::vector<std::string>& missing) {
  SavedGameWriter writer;
  for (int side = 1; side <= 2; ++side) {
    int index = 0;
    for (const UnitGroup& group : side == 1 ? side1 : side2) {
      const std::string& leaderTag = group.leaders.empty() ? group.tag : group.leaders;
      for (int number = group.from; number < group.from + group.count; ++number) {
        ++index;
        std::string name = group.tag + " " + std::to_string(number);
        if (std::find(missing.begin(), missing.end(), name) != missing.end()) continue;
        writer.setUnit(side, index,
                       UnitEntry{name, 1, idLetter(side, group, number), (number - 1) % 10, 0,
                                 40 + number + 2 * turn, 50 + number});
        writer.setLeader(side, index,
                         LeaderEntry{leaderTag + " L" + std::to_string(number), 1 + number % 5, 50, 50, 50,
                                     50, number % 7 + turn});
      }
    }
  }
  return writer.bytes();
}

std::vector<BattleCase> battleCases() {
  const ForceGroups canadians{{"Cdn", 12}}, paras{{"FJ", 10}};
  const ForceGroups kampfgruppe{{"KG", 10}}, soviets{{"Sov", 8}};
  auto turns = [](int slot, const std::string& title, const ForceGroups& one, const ForceGroups& two,
                  int from, int to, const std::vector<std::string>& missing = {}) {
    std::vector<CaseSnapshot> snapshots;
    for (int turn = from; turn <= to; ++turn)
      snapshots.push_back({slot, title, battleGame(one, two, turn, missing)});
    return snapshots;
  };
  auto joined = [](std::vector<std::vector<CaseSnapshot>> parts) {
    std::vector<CaseSnapshot> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  std::vector<BattleCase> cases;

  // Six turns; a unit gone from turn 4 on.
  cases.push_back({"one-battle", "savefile",
                   joined({turns(7, "Ortona", canadians, paras, 1, 3),
                           turns(7, "Ortona", canadians, paras, 4, 6, {"Cdn 5"})})});

  // Both players' turns in one slot, each save a turn further on, and the
  // second player's reinforcements (6 more units) arriving at turn 3.
  const ForceGroups reinforced{{"FJ", 10}, {"FJr", 6}};
  cases.push_back({"email-game", "email",
                   joined({turns(1, "PBEM Ortona", canadians, paras, 1, 2),
                           turns(1, "PBEM Ortona", canadians, reinforced, 3, 6)})});

  // Three turns at Ortona, then the slot saved over by a battle at Kursk.
  cases.push_back(
      {"reused-slot", "savefile",
       joined({turns(7, "Ortona", canadians, paras, 1, 3), turns(7, "Kursk", kampfgruppe, soviets, 1, 2)})});

  // A core force (Cdn) carried from battle to battle, bought support added
  // (Sup, then Arm) and two of its units lost, against an opponent who
  // carries on too: battles 1 and 2 in slot 3, battle 3 in slot 4.
  const ForceGroups supported{{"Cdn", 12}, {"Sup", 8}}, armoured{{"Cdn", 12}, {"Sup", 8}, {"Arm", 10}};
  cases.push_back({"campaign-slots", "savefile",
                   joined({turns(3, "Campaign: Caen", canadians, paras, 1, 2),
                           turns(3, "Campaign: Falaise", supported, paras, 3, 3),
                           turns(4, "Campaign: Scheldt", armoured, paras, 4, 4, {"Cdn 2", "Cdn 9"})})});

  // The same core force, and a new opponent in every battle.
  cases.push_back({"new-opponents", "savefile",
                   joined({turns(3, "Campaign: Caen", canadians, paras, 1, 2),
                           turns(3, "Campaign: Falaise", supported, kampfgruppe, 3, 3),
                           turns(4, "Campaign: Scheldt", supported, soviets, 4, 4)})});

  // The slot reused for another battle whose fifth unit is, by chance, the
  // same as the old battle's fifth: same index, name and id.
  const ForceGroups chance{{"KG", 4}, {"Cdn", 1, 5}, {"KG", 6, 5}};
  cases.push_back(
      {"unit-in-common", "savefile",
       joined({turns(7, "Ortona", canadians, paras, 1, 2), turns(7, "Kursk", chance, soviets, 1, 2)})});

  // Two slots of unrelated battles saved turn about.
  std::vector<CaseSnapshot> unrelated;
  for (int turn = 1; turn <= 3; ++turn) {
    unrelated.push_back({1, "Ortona", battleGame(canadians, paras, turn)});
    if (turn < 3) unrelated.push_back({2, "Kursk", battleGame(kampfgruppe, soviets, turn)});
  }
  cases.push_back({"unrelated-slots", "savefile", unrelated});

  // A campaign's next battle saved in another slot after a save of an
  // unrelated game: it goes on from the battle before all the same.
  cases.push_back({"campaign-past-another", "savefile",
                   joined({turns(3, "Campaign: Caen", canadians, paras, 1, 2),
                           turns(9, "Kursk", kampfgruppe, soviets, 1, 1),
                           turns(4, "Campaign: Falaise", supported, paras, 3, 3)})});

  // The slot saved over by the same order of battle bought again (or the
  // scenario played again): the same units, in the same order with the
  // same ids, but other leaders on both sides, and experience drawn anew.
  const ForceGroups canadiansAgain{{"Cdn", 12, 1, "Ldr"}}, parasAgain{{"FJ", 10, 1, "Fhr"}};
  cases.push_back({"same-units-again", "savefile",
                   joined({turns(7, "Ortona", canadians, paras, 1, 3),
                           turns(7, "Ortona again", canadiansAgain, parasAgain, 0, 1)})});

  // A campaign's core force whose leaders were partly killed and replaced
  // between battles (5 of 12), with support bought: it carries on.
  const ForceGroups replaced{{"Cdn", 2}, {"Cdn", 5, 3, "Rpl"}, {"Cdn", 5, 8}, {"Sup", 8}};
  cases.push_back({"leaders-replaced", "savefile",
                   joined({turns(3, "Campaign: Caen", canadians, paras, 1, 2),
                           turns(3, "Campaign: Falaise", replaced, paras, 3, 4)})});
  return cases;
}

const BattleCase& battleCase(const std::string& name) {
  static const std::vector<BattleCase> cases = battleCases();
  for (const BattleCase& c : cases)
    if (c.name == name) return c;
  throw std::invalid_argument("no battle case " + name);
}

}  // namespace km::test
