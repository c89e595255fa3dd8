// Reading every listed entry of a saved game.
#include "savedgame/listed_entries.h"

namespace km {

ListedEntries readListedEntries(const SavedGame& game) {
  ListedEntries entries;
  for (int side = 1; side <= 2; ++side) {
    const SideLayout& layout = sideLayout(side);
    ListedSide& listed = entries[side - 1];
    for (int index = 1; index <= entriesPerSide; ++index) {
      std::string unitName = readNameField(game, layout.unitName.offset(index));
      if (isPresentName(unitName))
        if (std::optional<UnitRecord> unit = readUnitRecord(game, layout, index))
          listed.units.push_back({index, std::move(unitName), std::move(*unit)});
      std::string leaderName = readNameField(game, layout.leaderName.offset(index));
      if (isPresentName(leaderName))
        if (std::optional<LeaderRecord> leader = readLeaderRecord(game, layout, index))
          listed.leaders.push_back({index, std::move(leaderName), *leader});
    }
  }
  return entries;
}

}  // namespace km
