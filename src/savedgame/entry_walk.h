// The one walk over a saved game's listed entries, in the report's order:
// side 1, entry 1 to 100, the unit and then the leader of each index, then
// side 2. Each field is read only when the walk reaches its entry, and each
// entry is handed to a sink as soon as it is read; a sink that answers stop
// (an abort at a page pause) ends the reading there. Every output of a
// saved game is such a sink; the walk knows none of them.
#pragma once

#include <string>

#include "savedgame/entry_records.h"
#include "savedgame/side_layout.h"

namespace km {

// A unit entry that has a line in the force report.
struct ListedUnit {
  int index = 0;     // 1..100 on its side
  std::string name;  // the name field's bytes, as the report shows them
  UnitRecord fields;
};

// A leader entry that has a line in the roster.
struct ListedLeader {
  int index = 0;
  std::string name;
  LeaderRecord fields;
};

// Whether the walk goes on after a sink's answer.
enum class WalkStep { goOn, stop };

// Which entries a sink takes. The fields of the other kind are never read,
// so a saved game that ends before them is no fault for that sink.
struct EntryKinds {
  bool units = true;
  bool leaders = true;
};

class EntrySink {
 public:
  virtual ~EntrySink() = default;
  virtual EntryKinds kinds() const { return {}; }
  // Before a side's first entry, and after its last.
  virtual WalkStep beginSide(int /*side*/) { return WalkStep::goOn; }
  virtual WalkStep endSide(int /*side*/) { return WalkStep::goOn; }
  virtual WalkStep unit(int /*side*/, const ListedUnit& /*unit*/) { return WalkStep::goOn; }
  virtual WalkStep leader(int /*side*/, const ListedLeader& /*leader*/) { return WalkStep::goOn; }
};

// Walks both sides of game into sink. A unit is listed when its name is
// present (isPresentName) and its status is 1..13, a leader when its name is
// present and its rank is 1..10 (readUnitRecord, readLeaderRecord). A field
// beyond the end of the file, or an id letter beyond code 255, is run-time
// error 5, raised at that field, after the sink has had every entry before it.
void walkEntries(const SavedGame& game, EntrySink& sink);

}  // namespace km
