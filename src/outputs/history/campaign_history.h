// The history of one battle: its snapshots (of one slot, or of several
// slots where a campaign goes on from one to the next), in the journal's
// order, and for each side the histories of its units and leaders.
// Consecutive snapshots are paired by the comparison's matching
// (entry_matching.h): an entry's history goes on while it is paired from
// one snapshot to the next, and ends at the first snapshot it is gone from;
// an entry that comes back later is paired anew, as a history of its own.
// Where a side's force does not carry on from one snapshot to the next (a
// campaign's new opponent, continuation.h), nothing is paired: the side's
// histories end with its old force, and its new force's begin.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "savedgame/listed_entries.h"

namespace km {

// One snapshot's part in the history.
struct HistorySnapshot {
  std::string name;        // its folder's name: "20261225T103107Z_SAVE007"
  int slot = 0;            // the slot it was recorded from
  std::string recorded;    // "2026-12-25T10:31:07Z"
  std::string title;       // UTF-8
  std::size_t number = 1;  // its number in the whole history told (all its battles), from 1
  ListedEntries entries;
  // For each side, whether its force is new here: it does not carry on
  // from the snapshot before (never so in a battle's first snapshot).
  std::array<bool, 2> newForce{};
};

// Where one entry is in the snapshots it is in: a history is never broken,
// so it holds its first snapshot and its place in that snapshot's list of
// the side's units (or leaders), and in each one after it, to its last.
struct EntryHistory {
  std::size_t start = 0;
  std::vector<std::size_t> places;  // one a snapshot from start on, never empty

  std::size_t first() const { return start; }
  std::size_t last() const { return start + places.size() - 1; }
  bool isIn(std::size_t s) const { return s >= start && s - start < places.size(); }
  std::size_t placeIn(std::size_t s) const { return places[s - start]; }
};

struct SideHistory {
  std::vector<EntryHistory> units;  // in the order they start: snapshot, then index
  std::vector<EntryHistory> leaders;
  // The snapshots each of the side's forces starts in: 0, then those where
  // its force is new.
  std::vector<std::size_t> forceStarts{0};
};

struct CampaignHistory {
  std::vector<HistorySnapshot> snapshots;
  std::array<SideHistory, 2> sides;  // side 1, side 2

  // The slots the snapshots are of, each once, in ascending order.
  std::vector<int> slots() const;

  // The record of a history in snapshot s (which it must be in).
  const ListedUnit& unit(int side, const EntryHistory& history, std::size_t s) const;
  const ListedLeader& leader(int side, const EntryHistory& history, std::size_t s) const;

  // The first and the last snapshot of the side's force that snapshot s is of.
  std::size_t forceStart(int side, std::size_t s) const;
  std::size_t forceEnd(int side, std::size_t s) const;
  // Whether an entry left its force before the force's last snapshot
  // (gone), or came after its first (joined): an entry that ends or begins
  // with its force did neither.
  bool gone(int side, const EntryHistory& history) const;
  bool joined(int side, const EntryHistory& history) const;
};

CampaignHistory buildHistory(std::vector<HistorySnapshot> snapshots);

}  // namespace km
