// Every entry the force report and the roster list for one saved game, read
// in the report's order, for the data files (JSON, CSV) that carry the same
// facts as the text reports.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "savedgame/entry_records.h"
#include "savedgame/side_layout.h"

namespace km {

struct ListedUnit {
  int index = 0;     // 1..100 on its side
  std::string name;  // the name field's bytes, as the report shows them
  UnitRecord fields;
};

struct ListedLeader {
  int index = 0;
  std::string name;
  LeaderRecord fields;
};

struct ListedSide {
  std::vector<ListedUnit> units;
  std::vector<ListedLeader> leaders;
};

// Side 1, then side 2.
using ListedEntries = std::array<ListedSide, 2>;

// Reads both sides entry by entry exactly as the report run does: a unit
// where the force report has its line, a leader where the roster has its
// line. A field beyond the end of the file or an id letter beyond code 255
// is run-time error 5, thrown before anything is returned.
ListedEntries readListedEntries(const SavedGame& game);

}  // namespace km
