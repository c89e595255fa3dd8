// Collecting every listed entry of a saved game.
#include "savedgame/listed_entries.h"

namespace km {

namespace {

class Collector : public EntrySink {
 public:
  WalkStep unit(int side, const ListedUnit& unit) override {
    entries[side - 1].units.push_back(unit);
    return WalkStep::goOn;
  }
  WalkStep leader(int side, const ListedLeader& leader) override {
    entries[side - 1].leaders.push_back(leader);
    return WalkStep::goOn;
  }

  ListedEntries entries;
};

}  // namespace

ListedEntries readListedEntries(const SavedGame& game) {
  Collector collector;
  walkEntries(game, collector);
  return std::move(collector.entries);
}

}  // namespace km
