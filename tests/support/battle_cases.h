// Saved games of real campaigns' shapes, for the tests of how a history is
// split into battles: each case a row of snapshots in the journal's order,
// each snapshot a slot, a title and a full saved game.
//
// A side's force is made of groups of units: the group "Cdn" of 12 is the
// units "Cdn 1" ... "Cdn 12", each with the id its group and number give
// (the same in every game) and a leader "Cdn L1" ... (or "Rpl L1" ... when
// the group's leaders are "Rpl"); a turn more adds to every unit's
// experience and every leader's kills.
#pragma once

#include <string>
#include <vector>

namespace km::test {

struct UnitGroup {
  std::string tag;  // at most 5 bytes
  int count;
  int from = 1;              // the number of its first unit
  std::string leaders = {};  // its leaders' tag, when not its own
};

using ForceGroups = std::vector<UnitGroup>;

// The saved game of the two forces at turn (from 0), the units of each
// side placed at indexes 1, 2, ... in the groups' order. missing: units
// ("Cdn 4") not there, and their leaders.
std::string battleGame(const ForceGroups& side1, const ForceGroups& side2, int turn,
                       const std::vector<std::string>& missing = {});

struct CaseSnapshot {
  int slot;
  std::string title;
  std::string savedGame;
};

struct BattleCase {
  std::string name;     // "reused-slot"
  std::string edition;  // "savefile" or "email"
  std::vector<CaseSnapshot> snapshots;
};

// one-battle, email-game, reused-slot, campaign-slots, new-opponents,
// unit-in-common, unrelated-slots, campaign-past-another, same-units-again,
// leaders-replaced.
std::vector<BattleCase> battleCases();
const BattleCase& battleCase(const std::string& name);

}  // namespace km::test
