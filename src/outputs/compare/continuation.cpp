// The continuation rule over the matching's pairs.
#include "outputs/compare/continuation.h"

#include <algorithm>

#include "outputs/compare/entry_matching.h"

namespace km {

namespace {

template <typename Entry>
ListContinuation listContinuation(const std::vector<Entry>& before, const std::vector<Entry>& after,
                                  const std::vector<EntryPair>& pairs) {
  auto matched = std::count_if(pairs.begin(), pairs.end(),
                               [](const EntryPair& pair) { return pair.before && pair.after; });
  return {static_cast<std::size_t>(matched), before.size(), after.size()};
}

}  // namespace

bool ListContinuation::carriesOn() const { return matched > 0 && 2 * matched >= std::min(before, after); }

bool SideContinuation::carriesOn() const {
  return judged() && (!units.judged() || units.carriesOn()) && (!leaders.judged() || leaders.carriesOn());
}

bool Continuation::continues() const {
  bool judged = false;
  for (const SideContinuation& side : sides) {
    if (side.carriesOn()) return true;
    judged = judged || side.judged();
  }
  return !judged;
}

Continuation continuationOf(const ListedEntries& before, const ListedEntries& after) {
  Continuation continuation;
  for (int side = 0; side < 2; ++side) {
    const ListedSide& was = before[side];
    const ListedSide& now = after[side];
    SideContinuation& judged = continuation.sides[side];
    judged.units = listContinuation(was.units, now.units, matchUnits(was.units, now.units));
    judged.leaders = listContinuation(was.leaders, now.leaders, matchLeaders(was.leaders, now.leaders));
  }
  return continuation;
}

std::string notContinuedWords(const Continuation& continuation) {
  std::string counts;
  for (int side = 0; side < 2; ++side) {
    const SideContinuation& judged = continuation.sides[side];
    if (!judged.judged()) continue;
    const bool byUnits = judged.units.judged() && !judged.units.carriesOn();
    const ListContinuation& list = byUnits ? judged.units : judged.leaders;
    counts += (counts.empty() ? "side " : ", side ") + std::to_string(side + 1) + ": " +
              std::to_string(list.matched) + " of " + std::to_string(std::min(list.before, list.after)) +
              (byUnits ? " units" : " leaders") + (counts.empty() ? " matched" : "");
  }
  return "before and after do not continue each other (" + counts + "): they seem to be different battles";
}

}  // namespace km
