// The battles a history's snapshots make. Taken in the journal's order,
// each snapshot joins the battle it continues (continuation.h), or begins
// a battle of its own:
//   1. the battle its own slot's last snapshot is in, when it continues
//      that battle's last snapshot: the next turn saved in the slot, both
//      players' turns of an e-mail game, a campaign's next battle saved
//      over the last;
//   2. else the battle of another slot's last snapshot that it continues
//      with the most entries matched (of equals, the one added to last): a
//      campaign's next battle saved in a slot of its own;
//   3. else a new battle: the slot reused for another game, or a slot of
//      an unrelated game.
// A battle is judged by its last snapshot. Only the battles some slot's
// last snapshot is in can be continued, so no more than one snapshot's
// entries a slot are held.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <vector>

#include "savedgame/listed_entries.h"

namespace km {

struct BattleMember {
  std::size_t snapshot;  // the snapshot's place in the order they were added
  // For each side, whether its force is new: judged, and not carried on
  // from the battle's snapshot before (never so in a battle's first).
  std::array<bool, 2> newForce;
};

using Battle = std::vector<BattleMember>;

class BattleSplit {
 public:
  void add(std::size_t snapshot, int slot, ListedEntries entries);
  // The battles in the order of their first snapshot, each in the order of
  // its snapshots.
  const std::vector<Battle>& battles() const { return battles_; }

 private:
  // The names of each side's units and leaders, hashed and sorted: what a
  // quick look at two snapshots compares.
  struct Names {
    std::array<std::vector<std::size_t>, 2> units;
    std::array<std::vector<std::size_t>, 2> leaders;
  };
  // A battle some slot's last snapshot is in.
  struct OpenBattle {
    ListedEntries last;  // its last snapshot's entries
    Names names;         // theirs
    std::size_t lastSnapshot = 0;
    int slots = 0;  // the slots whose last snapshot is in it
  };

  static Names namesOf(const ListedEntries& entries);
  static bool mayContinue(const Names& before, const Names& after);

  std::vector<Battle> battles_;
  std::map<std::size_t, OpenBattle> open_;   // by battle
  std::map<int, std::size_t> battleOfSlot_;  // the battle of each slot's last snapshot
};

}  // namespace km
