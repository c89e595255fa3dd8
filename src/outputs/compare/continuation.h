// Whether a later saved game continues an earlier one (the same battle, a
// turn or a battle of a campaign later) or is another battle in its place,
// judged side by side from the entry matching (entry_matching.h).
//
// A side is judged by its units when both games list units of it, else by
// its leaders when both list leaders of it; otherwise it cannot be judged.
// A judged side carries on when at least half of the smaller of its two
// lists is matched (and at least one entry): a force that grows between two
// battles of a campaign still carries on, one unit left in common by chance
// does not. The later game continues the earlier when a side carries on, or
// when neither side can be judged (nothing tells two battles apart). A side
// that does not carry on in a game that continues is a new force: the
// opponent a campaign's core force meets in its next battle.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "savedgame/listed_entries.h"

namespace km {

enum class JudgedBy { nothing, units, leaders };

JudgedBy judgedBy(const ListedSide& before, const ListedSide& after);
JudgedBy judgedBy(std::size_t unitsBefore, std::size_t unitsAfter, std::size_t leadersBefore,
                  std::size_t leadersAfter);

// At least half of the smaller list, and at least one: what carries a side on.
bool carriesOn(std::size_t matched, std::size_t before, std::size_t after);

struct SideContinuation {
  JudgedBy by = JudgedBy::nothing;
  std::size_t matched = 0;  // the entries judged that the matching pairs
  std::size_t before = 0;   // the entries judged in each game
  std::size_t after = 0;
  bool carriesOn() const;
};

struct Continuation {
  std::array<SideContinuation, 2> sides;  // side 1, side 2
  bool continues() const;
};

Continuation continuationOf(const ListedEntries& before, const ListedEntries& after);

// What a comparison says of two games that do not continue each other:
// "before and after do not continue each other (side 1: 1 of 12 units
// matched, side 2: 0 of 10 units): they seem to be different battles".
std::string notContinuedWords(const Continuation& continuation);

}  // namespace km
