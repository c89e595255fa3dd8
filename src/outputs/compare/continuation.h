// Whether a later saved game continues an earlier one (the same battle, a
// turn or a battle of a campaign later) or is another battle in its place,
// judged side by side from the entry matching (entry_matching.h).
//
// A side is judged by each of its lists, units and leaders, that both
// games hold entries of. A judged list carries on when at least half of
// the smaller of its two lists is matched (and at least one entry): a force
// that grows between two battles of a campaign still carries on, one unit
// left in common by chance does not. A side carries on when it is judged
// and every list judged carries on: the same order of battle bought again
// has every unit of the old but other leaders, and is another force; a
// campaign's core force keeps most of its leaders, some killed and
// replaced. The later game continues the earlier when a side carries on,
// or when neither side can be judged (nothing tells two battles apart). A
// side that does not carry on in a game that continues is a new force: the
// opponent a campaign's core force meets in its next battle.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "savedgame/listed_entries.h"

namespace km {

// One list of a side, its units or its leaders, in the two games.
struct ListContinuation {
  std::size_t matched = 0;  // the entries the matching pairs
  std::size_t before = 0;   // the entries in each game
  std::size_t after = 0;
  bool judged() const { return before > 0 && after > 0; }
  // At least half of the smaller list, and at least one.
  bool carriesOn() const;
};

struct SideContinuation {
  ListContinuation units;
  ListContinuation leaders;
  bool judged() const { return units.judged() || leaders.judged(); }
  bool carriesOn() const;
  std::size_t matched() const { return units.matched + leaders.matched; }
};

struct Continuation {
  std::array<SideContinuation, 2> sides;  // side 1, side 2
  bool continues() const;
};

Continuation continuationOf(const ListedEntries& before, const ListedEntries& after);

// What a comparison says of two games that do not continue each other,
// each judged side by the list that does not carry on (its units first):
// "before and after do not continue each other (side 1: 1 of 12 units
// matched, side 2: 0 of 10 leaders): they seem to be different battles".
std::string notContinuedWords(const Continuation& continuation);

}  // namespace km
