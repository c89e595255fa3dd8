// A campaign's history: the snapshots of one slot, or of several slots
// taken as one campaign, in the journal's order, and for each side the
// histories of its units and leaders. Consecutive
// snapshots are paired by the comparison's matching (entry_matching.h): an
// entry's history goes on while it is paired from one snapshot to the next,
// and ends at the first snapshot it is gone from; an entry that comes back
// later is paired anew, as a history of its own.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "savedgame/listed_entries.h"

namespace km {

// One snapshot's part in the history.
struct HistorySnapshot {
  std::string name;      // its folder's name: "20261225T103107Z_SAVE007"
  int slot = 0;          // the slot it was recorded from
  std::string recorded;  // "2026-12-25T10:31:07Z"
  std::string title;     // UTF-8
  ListedEntries entries;
};

// Where one entry is in each snapshot: its place in that snapshot's list of
// the side's units (or leaders), none where it is not (yet, or any more).
struct EntryHistory {
  std::vector<std::optional<std::size_t>> places;  // one a snapshot
  std::size_t first() const;                       // the snapshot it starts in
  std::size_t last() const;                        // the last it is in
};

struct SideHistory {
  std::vector<EntryHistory> units;  // in the order they start: snapshot, then index
  std::vector<EntryHistory> leaders;
};

struct CampaignHistory {
  std::vector<HistorySnapshot> snapshots;
  std::array<SideHistory, 2> sides;  // side 1, side 2

  // The slots the snapshots are of, each once, in ascending order.
  std::vector<int> slots() const;

  // The record of a history in snapshot s (which it must be in).
  const ListedUnit& unit(int side, const EntryHistory& history, std::size_t s) const;
  const ListedLeader& leader(int side, const EntryHistory& history, std::size_t s) const;
};

CampaignHistory buildHistory(std::vector<HistorySnapshot> snapshots);

}  // namespace km
