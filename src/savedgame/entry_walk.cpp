// The walk over both sides' entries.
#include "savedgame/entry_walk.h"

#include <optional>

namespace km {

namespace {

WalkStep walkSide(const SavedGame& game, int side, EntryKinds kinds, EntrySink& sink) {
  const SideLayout& layout = sideLayout(side);
  for (int index = 1; index <= entriesPerSide; ++index) {
    if (kinds.units) {
      std::string name = readNameField(game, layout.unitName.offset(index));
      if (isPresentName(name))
        if (std::optional<UnitRecord> unit = readUnitRecord(game, layout, index))
          if (sink.unit(side, {index, std::move(name), std::move(*unit)}) == WalkStep::stop)
            return WalkStep::stop;
    }
    if (kinds.leaders) {
      std::string name = readNameField(game, layout.leaderName.offset(index));
      if (isPresentName(name))
        if (std::optional<LeaderRecord> leader = readLeaderRecord(game, layout, index))
          if (sink.leader(side, {index, std::move(name), *leader}) == WalkStep::stop) return WalkStep::stop;
    }
  }
  return WalkStep::goOn;
}

}  // namespace

void walkEntries(const SavedGame& game, EntrySink& sink) {
  const EntryKinds kinds = sink.kinds();
  for (int side = 1; side <= 2; ++side) {
    if (sink.beginSide(side) == WalkStep::stop) return;
    if (walkSide(game, side, kinds, sink) == WalkStep::stop) return;
    if (sink.endSide(side) == WalkStep::stop) return;
  }
}

}  // namespace km
