// A history told battle by battle (battle_split.h), each battle its own
// history (campaign_history.h), holding the saved games of about one battle
// at a time: the snapshots are read once, in the journal's order, to split
// them into battles, and each battle's are read again when it is built,
// but for those of the first snapshots, kept from that first reading while
// they number at most keptEntries entries. Memory follows the output: what
// a battle is told from, and one snapshot a slot for the split.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "outputs/history/battle_split.h"
#include "outputs/history/campaign_history.h"
#include "savedgame/listed_entries.h"

namespace km {

// A snapshot to tell: what the journal says of it.
struct SnapshotToTell {
  std::string name;  // its folder's name
  int slot = 0;
  std::string recorded;
  std::string title;  // UTF-8
  // Its number in the whole history, from 1: one of the journal's
  // numbering, which a snapshot left out never shifts.
  std::size_t number = 1;
};

class HistoryBattles {
 public:
  // The entries of snapshot s (its place in the list given); nothing when
  // they cannot be read, which the reader tells of: the snapshot is then
  // left out of the history.
  using ReadEntries = std::function<std::optional<ListedEntries>(std::size_t s)>;

  // 2,000 snapshots of 200 entries, about 40 MB.
  static constexpr std::size_t keptEntries = 400'000;

  // Reads every snapshot once, in order, and splits them into battles.
  HistoryBattles(std::vector<SnapshotToTell> snapshots, ReadEntries read);

  std::size_t battleCount() const { return split_.battles().size(); }
  // How many snapshots are told (those read).
  std::size_t snapshotCount() const { return toldCount_; }
  // The slots of the snapshots told, each once, in ascending order.
  std::vector<int> slots() const;

  // Battle b, in the order of their first snapshot, built; once each. A
  // snapshot that cannot be read again is left out.
  CampaignHistory battle(std::size_t b);

 private:
  std::vector<SnapshotToTell> snapshots_;
  ReadEntries read_;
  BattleSplit split_;
  std::vector<bool> told_;  // whether each snapshot's entries could be read
  std::vector<std::optional<ListedEntries>> kept_;
  std::size_t toldCount_ = 0;
};

}  // namespace km
