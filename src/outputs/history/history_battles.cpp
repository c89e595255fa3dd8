// The two readings of a history's snapshots.
#include "outputs/history/history_battles.h"

#include <algorithm>

namespace km {

namespace {

std::size_t entryCount(const ListedEntries& entries) {
  std::size_t count = 0;
  for (const ListedSide& side : entries) count += side.units.size() + side.leaders.size();
  return count;
}

}  // namespace

HistoryBattles::HistoryBattles(std::vector<SnapshotToTell> snapshots, ReadEntries read)
    : snapshots_(std::move(snapshots)), read_(std::move(read)) {
  told_.assign(snapshots_.size(), false);
  kept_.resize(snapshots_.size());
  std::size_t keptSoFar = 0;
  for (std::size_t s = 0; s < snapshots_.size(); ++s) {
    std::optional<ListedEntries> entries = read_(s);
    if (!entries) continue;
    told_[s] = true;
    ++toldCount_;
    std::size_t count = entryCount(*entries);
    if (keptSoFar + count <= keptEntries) {
      keptSoFar += count;
      kept_[s] = *entries;
    }
    split_.add(s, snapshots_[s].slot, std::move(*entries));
  }
}

std::vector<int> HistoryBattles::slots() const {
  std::vector<int> slots;
  for (std::size_t s = 0; s < snapshots_.size(); ++s)
    if (told_[s]) slots.push_back(snapshots_[s].slot);
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  return slots;
}

CampaignHistory HistoryBattles::battle(std::size_t b) {
  std::vector<HistorySnapshot> snapshots;
  bool first = true;
  for (const BattleMember& member : split_.battles()[b]) {
    std::optional<ListedEntries> entries = std::move(kept_[member.snapshot]);
    kept_[member.snapshot].reset();
    if (!entries) entries = read_(member.snapshot);
    if (!entries) continue;
    const SnapshotToTell& told = snapshots_[member.snapshot];
    snapshots.push_back({told.name, told.slot, told.recorded, told.title, told.number, std::move(*entries),
                         first ? std::array<bool, 2>{} : member.newForce});
    first = false;
  }
  return buildHistory(std::move(snapshots));
}

}  // namespace km
