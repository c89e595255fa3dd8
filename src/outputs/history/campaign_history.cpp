// Histories threaded through the pairings of consecutive snapshots.
#include "outputs/history/campaign_history.h"

#include <algorithm>
#include <optional>
#include <span>

#include "outputs/compare/entry_matching.h"

namespace km {

namespace {

// The histories of one kind of entry (units or leaders) of one side: each
// snapshot's list paired with the one before it by match, unless the side's
// force is new in it.
template <typename Entry, typename Match>
std::vector<EntryHistory> threadHistories(const std::vector<std::span<const Entry>>& lists,
                                          const std::vector<bool>& newForce, Match match) {
  std::vector<EntryHistory> histories;
  // The history each entry of the snapshot before belongs to.
  std::vector<std::size_t> previousOwners;
  for (std::size_t s = 0; s < lists.size(); ++s) {
    std::vector<std::size_t> owners(lists[s].size());
    auto startHistory = [&](std::size_t place) {
      owners[place] = histories.size();
      histories.push_back({s, {place}});
    };
    if (s == 0 || newForce[s]) {
      for (std::size_t place = 0; place < lists[s].size(); ++place) startHistory(place);
    } else {
      // match gives the paired and gone entries first, then the new ones
      // by their index: new histories start in that order.
      for (const EntryPair& pair : match(lists[s - 1], lists[s])) {
        if (!pair.after) continue;  // gone: its history ends
        if (pair.before) {
          std::size_t owner = previousOwners[*pair.before];
          histories[owner].places.push_back(*pair.after);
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

const ListedUnit& CampaignHistory::unit(int side, const EntryHistory& history, std::size_t s) const {
  return snapshots[s].entries[side - 1].units[history.placeIn(s)];
}

const ListedLeader& CampaignHistory::leader(int side, const EntryHistory& history, std::size_t s) const {
  return snapshots[s].entries[side - 1].leaders[history.placeIn(s)];
}

std::size_t CampaignHistory::forceStart(int side, std::size_t s) const {
  const std::vector<std::size_t>& starts = sides[side - 1].forceStarts;
  return *std::prev(std::upper_bound(starts.begin(), starts.end(), s));
}

std::size_t CampaignHistory::forceEnd(int side, std::size_t s) const {
  const std::vector<std::size_t>& starts = sides[side - 1].forceStarts;
  auto next = std::upper_bound(starts.begin(), starts.end(), s);
  return next == starts.end() ? snapshots.size() - 1 : *next - 1;
}

bool CampaignHistory::gone(int side, const EntryHistory& history) const {
  return history.last() < forceEnd(side, history.first());
}

bool CampaignHistory::joined(int side, const EntryHistory& history) const {
  return history.first() > forceStart(side, history.first());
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
    std::vector<bool> newForce;
    for (std::size_t s = 0; s < history.snapshots.size(); ++s) {
      const HistorySnapshot& snapshot = history.snapshots[s];
      units.emplace_back(snapshot.entries[side].units);
      leaders.emplace_back(snapshot.entries[side].leaders);
      newForce.push_back(s > 0 && snapshot.newForce[side]);
      if (newForce.back()) history.sides[side].forceStarts.push_back(s);
    }
    history.sides[side].units = threadHistories(units, newForce, matchUnits);
    history.sides[side].leaders = threadHistories(leaders, newForce, matchLeaders);
  }
  return history;
}

}  // namespace km
