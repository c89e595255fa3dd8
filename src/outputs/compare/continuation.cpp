// The continuation rule over the matching's pairs.
#include "outputs/compare/continuation.h"

#include <algorithm>

#include "outputs/compare/entry_matching.h"

namespace km {

namespace {

std::size_t matchedOf(const std::vector<EntryPair>& pairs) {
  return static_cast<std::size_t>(std::count_if(
      pairs.begin(), pairs.end(), [](const EntryPair& pair) { return pair.before && pair.after; }));
}

}  // namespace

JudgedBy judgedBy(std::size_t unitsBefore, std::size_t unitsAfter, std::size_t leadersBefore,
                  std::size_t leadersAfter) {
  if (unitsBefore > 0 && unitsAfter > 0) return JudgedBy::units;
  if (leadersBefore > 0 && leadersAfter > 0) return JudgedBy::leaders;
  return JudgedBy::nothing;
}

JudgedBy judgedBy(const ListedSide& before, const ListedSide& after) {
  return judgedBy(before.units.size(), after.units.size(), before.leaders.size(), after.leaders.size());
}

bool carriesOn(std::size_t matched, std::size_t before, std::size_t after) {
  return matched > 0 && 2 * matched >= std::min(before, after);
}

bool SideContinuation::carriesOn() const {
  return by != JudgedBy::nothing && km::carriesOn(matched, before, after);
}

bool Continuation::continues() const {
  bool judged = false;
  for (const SideContinuation& side : sides) {
    if (side.carriesOn()) return true;
    judged = judged || side.by != JudgedBy::nothing;
  }
  return !judged;
}

Continuation continuationOf(const ListedEntries& before, const ListedEntries& after) {
  Continuation continuation;
  for (int side = 0; side < 2; ++side) {
    const ListedSide& was = before[side];
    const ListedSide& now = after[side];
    SideContinuation& judged = continuation.sides[side];
    judged.by = judgedBy(was, now);
    if (judged.by == JudgedBy::units) {
      judged.matched = matchedOf(matchUnits(was.units, now.units));
      judged.before = was.units.size();
      judged.after = now.units.size();
    } else if (judged.by == JudgedBy::leaders) {
      judged.matched = matchedOf(matchLeaders(was.leaders, now.leaders));
      judged.before = was.leaders.size();
      judged.after = now.leaders.size();
    }
  }
  return continuation;
}

std::string notContinuedWords(const Continuation& continuation) {
  std::string counts;
  for (int side = 0; side < 2; ++side) {
    const SideContinuation& judged = continuation.sides[side];
    if (judged.by == JudgedBy::nothing) continue;
    const char* kind = judged.by == JudgedBy::units ? " units" : " leaders";
    counts += (counts.empty() ? "side " : ", side ") + std::to_string(side + 1) + ": " +
              std::to_string(judged.matched) + " of " +
              std::to_string(std::min(judged.before, judged.after)) + kind +
              (counts.empty() ? " matched" : "");
  }
  return "before and after do not continue each other (" + counts + "): they seem to be different battles";
}

}  // namespace km
