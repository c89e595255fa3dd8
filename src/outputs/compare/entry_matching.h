// Which entry of an earlier saved game is which entry of a later one: the
// pairing the comparison of two saved games (and the campaign history built
// on it) reports, units and leaders of one side at a time.
//
// A unit's id (formation letter and number) travels with it when the game
// moves it to another index, so units are paired in three steps, each among
// the entries the earlier steps left:
//   1. the same index, name and id;
//   2. the same name and id, where exactly one entry of each list is left
//      with that name and id (an ambiguous one is not paired by this step);
//   3. the same index and name (a unit whose id changed).
// Leaders are paired by the first two steps with the name alone as key:
// the same index and name, then the same name where it is unambiguous.
// What is left of the earlier list is gone, what is left of the later new.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "savedgame/listed_entries.h"

namespace km {

// One entry of the comparison: positions in the two lists given, `before`
// alone for an entry that is gone, `after` alone for a new one.
struct EntryPair {
  std::optional<std::size_t> before;
  std::optional<std::size_t> after;
  bool operator==(const EntryPair&) const = default;
};

// Every entry of both lists exactly once, in the comparison's order: first
// each entry of `before` (paired or gone) by its index, then the new entries
// of `after` by their index.
std::vector<EntryPair> matchUnits(std::span<const ListedUnit> before, std::span<const ListedUnit> after);
std::vector<EntryPair> matchLeaders(std::span<const ListedLeader> before,
                                    std::span<const ListedLeader> after);

// Whether a paired entry is unchanged: its name and every field of its
// record equal (the index it moved to does not count).
template <typename Entry>
bool entryUnchanged(const Entry& before, const Entry& after) {
  return before.name == after.name && before.fields == after.fields;
}

// The unit's id as a key: its letter byte and its number.
bool sameUnitId(const UnitRecord& a, const UnitRecord& b);

}  // namespace km
