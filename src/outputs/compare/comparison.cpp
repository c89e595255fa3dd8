// Building the comparison from the entry matching.
#include "outputs/compare/comparison.h"

#include "outputs/compare/entry_matching.h"

namespace km {

namespace {

template <typename Entry, typename Unchanged>
std::vector<ComparedEntry<Entry>> comparedEntries(const std::vector<Entry>& before,
                                                  const std::vector<Entry>& after,
                                                  const std::vector<EntryPair>& pairs, Unchanged unchanged,
                                                  EntryTally& tally) {
  tally.before = static_cast<int>(before.size());
  tally.after = static_cast<int>(after.size());
  std::vector<ComparedEntry<Entry>> entries;
  entries.reserve(pairs.size());
  for (const EntryPair& pair : pairs) {
    const Entry* was = pair.before ? &before[*pair.before] : nullptr;
    const Entry* now = pair.after ? &after[*pair.after] : nullptr;
    EntryChange change = !now                    ? EntryChange::gone
                         : !was                  ? EntryChange::added
                         : unchanged(*was, *now) ? EntryChange::unchanged
                                                 : EntryChange::changed;
    switch (change) {
      case EntryChange::unchanged:
        ++tally.unchanged;
        break;
      case EntryChange::changed:
        ++tally.changed;
        break;
      case EntryChange::gone:
        ++tally.gone;
        break;
      case EntryChange::added:
        ++tally.added;
        break;
    }
    entries.push_back({change, was, now});
  }
  return entries;
}

}  // namespace

const char* changeWord(EntryChange change) {
  switch (change) {
    case EntryChange::unchanged:
      return "unchanged";
    case EntryChange::changed:
      return "changed";
    case EntryChange::gone:
      return "gone";
    case EntryChange::added:
      break;
  }
  return "new";
}

GameComparison compareGames(const ComparedGame& before, const ComparedGame& after) {
  GameComparison sides;
  for (int side = 1; side <= 2; ++side) {
    const ListedSide& was = before.entries[side - 1];
    const ListedSide& now = after.entries[side - 1];
    SideComparison& compared = sides[side - 1];
    compared.side = side;
    compared.units = comparedEntries(was.units, now.units, matchUnits(was.units, now.units),
                                     entryUnchanged<ListedUnit>, compared.unitTally);
    compared.leaders = comparedEntries(was.leaders, now.leaders, matchLeaders(was.leaders, now.leaders),
                                       entryUnchanged<ListedLeader>, compared.leaderTally);
    for (const ComparedUnit& unit : compared.units)
      if (unit.before && unit.after)
        compared.experienceGained += unit.after->fields.experience - unit.before->fields.experience;
    for (const ComparedLeader& leader : compared.leaders)
      if (leader.before && leader.after)
        compared.killsGained += leader.after->fields.kills - leader.before->fields.kills;
  }
  return sides;
}

}  // namespace km
