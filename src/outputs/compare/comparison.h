// Two saved games compared entry by entry: for each side, every listed unit
// and leader of either game once, paired by the entry matching, with what
// became of it, and the side's totals. The JSON and the text of the
// comparison are both written from this.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "savedgame/listed_entries.h"

namespace km {

// One of the two saved games: a slot of the edition or a file named by path.
struct ComparedGame {
  std::optional<int> slot;           // when it was named as a slot, or is a snapshot of one
  std::string file;                  // the name found in the folder, or the path as given (UTF-8)
  std::optional<std::string> title;  // the slot's title bytes; none for a file
  ListedEntries entries;
  // The folder name of the journal's snapshot it is, when it is one
  // (named as SLOT:N, SLOT:-N or by that name).
  std::optional<std::string> snapshot = std::nullopt;
};

enum class EntryChange { unchanged, changed, gone, added };

// "unchanged", "changed", "gone", "new".
const char* changeWord(EntryChange change);

// One entry of the comparison; before is null for a new entry, after for a
// gone one. Both point into the ComparedGames compared.
template <typename Entry>
struct ComparedEntry {
  EntryChange change;
  const Entry* before;
  const Entry* after;
  const Entry& either() const { return before ? *before : *after; }
};

using ComparedUnit = ComparedEntry<ListedUnit>;
using ComparedLeader = ComparedEntry<ListedLeader>;

// How many entries of one kind (units or leaders) a side has of each sort.
struct EntryTally {
  int before = 0;  // listed in the earlier game
  int after = 0;   // listed in the later one
  int unchanged = 0;
  int changed = 0;
  int gone = 0;
  int added = 0;
};

struct SideComparison {
  int side = 1;
  std::vector<ComparedUnit> units;      // in the comparison's order
  std::vector<ComparedLeader> leaders;  // likewise
  EntryTally unitTally;
  EntryTally leaderTally;
  int experienceGained = 0;  // over the paired units, after less before; may be negative
  int killsGained = 0;       // over the paired leaders
};

using GameComparison = std::array<SideComparison, 2>;

// The comparison of before with after; it points into both, which must
// outlive it.
GameComparison compareGames(const ComparedGame& before, const ComparedGame& after);

}  // namespace km
