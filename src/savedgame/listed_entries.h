// Every entry the force report and the roster list for one saved game, read
// in the report's order, for the outputs that need a slot whole before they
// give any of it (JSON, CSV, comparisons).
#pragma once

#include <array>
#include <vector>

#include "savedgame/entry_walk.h"

namespace km {

struct ListedSide {
  std::vector<ListedUnit> units;
  std::vector<ListedLeader> leaders;
};

// Side 1, then side 2.
using ListedEntries = std::array<ListedSide, 2>;

// The entries of both sides, collected from one walk (walkEntries): a unit
// where the force report has its line, a leader where the roster has its
// line. A field beyond the end of the file or an id letter beyond code 255
// is run-time error 5, thrown before anything is returned.
ListedEntries readListedEntries(const SavedGame& game);

}  // namespace km
