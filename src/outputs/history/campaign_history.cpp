// Histories threaded through the pairings of consecutive snapshots.
#include "outputs/history/campaign_history.h"

#include <algorithm>
#include <span>

#include "outputs/compare/entry_matching.h"

namespace km {

namespace {

// The histories of one kind of entry (units or leaders) of one side: each
// snapshot's list paired with the one before it by match.
template <typename Entry, typename Match>
std::vector<EntryHistory> threadHistories(const std::vector<std::span<const Entry>>& lists, Match match) {
  std::vector<EntryHistory> histories;
  const std::size_t count = lists.size();
  // The history each entry of the snapshot before belongs to.
  std::vector<std::size_t> previousOwners;
  for (std::size_t s = 0; s < count; ++s) {
    std::vector<std::size_t> owners(lists[s].size());
    auto startHistory = [&](std::size_t place) {
      EntryHistory history;
      history.places.assign(count, std::nullopt);
      history.places[s] = place;
      owners[place] = histories.size();
      histories.push_back(std::move(history));
    };
    if (s == 0) {
      for (std::size_t place = 0; place < lists[0].size(); ++place) startHistory(place);
    } else {
      // match gives the paired and gone entries first, then the new ones
      // by their index: new histories start in that order.
      for (const EntryPair& pair : match(lists[s - 1], lists[s])) {
        if (!pair.after) continue;  // gone: its history ends
        if (pair.before) {
          std::size_t owner = previousOwners[*pair.before];
          histories[owner].places[s] = *pair.after;
          owners[*pair.after] = owner;
        } else {
          startHistory(*pair.after);
        }
      }
    }
    previousOwners = std::move(owners);
  }
  return histories;
}

}  // namespace

std::size_t EntryHistory::first() const {
  std::size_t s = 0;
  while (s < places.size() && !places[s]) ++s;
  return s;
}

std::size_t EntryHistory::last() const {
  std::size_t s = places.size();
  while (s > 0 && !places[s - 1]) --s;
  return s - 1;
}

const ListedUnit& CampaignHistory::unit(int side, const EntryHistory& history, std::size_t s) const {
  return snapshots[s].entries[side - 1].units[*history.places[s]];
}

const ListedLeader& CampaignHistory::leader(int side, const EntryHistory& history, std::size_t s) const {
  return snapshots[s].entries[side - 1].leaders[*history.places[s]];
}

std::vector<int> CampaignHistory::slots() const {
  std::vector<int> slots;
  for (const HistorySnapshot& snapshot : snapshots) slots.push_back(snapshot.slot);
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  return slots;
}

CampaignHistory buildHistory(std::vector<HistorySnapshot> snapshots) {
  CampaignHistory history;
  history.snapshots = std::move(snapshots);
  for (int side = 0; side < 2; ++side) {
    std::vector<std::span<const ListedUnit>> units;
    std::vector<std::span<const ListedLeader>> leaders;
    for (const HistorySnapshot& snapshot : history.snapshots) {
      units.emplace_back(snapshot.entries[side].units);
      leaders.emplace_back(snapshot.entries[side].leaders);
    }
    history.sides[side].units = threadHistories(units, matchUnits);
    history.sides[side].leaders = threadHistories(leaders, matchLeaders);
  }
  return history;
}

}  // namespace km
