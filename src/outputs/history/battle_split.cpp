// Each snapshot judged against the open battles by the continuation rule,
// after a quick look that passes over the battles it cannot continue.
#include "outputs/history/battle_split.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "outputs/compare/continuation.h"

namespace km {

namespace {

template <typename Entry>
std::vector<std::size_t> hashedNames(const std::vector<Entry>& entries) {
  std::vector<std::size_t> names;
  names.reserve(entries.size());
  for (const Entry& entry : entries) names.push_back(std::hash<std::string>{}(entry.name));
  std::sort(names.begin(), names.end());
  return names;
}

// How many entries two sorted lists of names have in common.
std::size_t inCommon(const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
  std::size_t common = 0;
  for (auto x = a.begin(), y = b.begin(); x != a.end() && y != b.end();) {
    if (*x < *y) {
      ++x;
    } else if (*y < *x) {
      ++y;
    } else {
      ++common, ++x, ++y;
    }
  }
  return common;
}

// The entries matched on the sides that carry on.
std::size_t matchedCarriedOn(const Continuation& continuation) {
  std::size_t matched = 0;
  for (const SideContinuation& side : continuation.sides)
    if (side.carriesOn()) matched += side.matched();
  return matched;
}

}  // namespace

BattleSplit::Names BattleSplit::namesOf(const ListedEntries& entries) {
  Names names;
  for (int side = 0; side < 2; ++side) {
    names.units[side] = hashedNames(entries[side].units);
    names.leaders[side] = hashedNames(entries[side].leaders);
  }
  return names;
}

// Every step of the matching pairs entries of one name, so the names two
// snapshots have in common are at least as many as the entries matched:
// judged with those in place of the matched, a snapshot that does not
// continue cannot continue by the matching either.
bool BattleSplit::mayContinue(const Names& before, const Names& after) {
  auto list = [](const std::vector<std::size_t>& was, const std::vector<std::size_t>& now) {
    return ListContinuation{inCommon(was, now), was.size(), now.size()};
  };
  Continuation bound;
  for (int side = 0; side < 2; ++side) {
    bound.sides[side].units = list(before.units[side], after.units[side]);
    bound.sides[side].leaders = list(before.leaders[side], after.leaders[side]);
  }
  return bound.continues();
}

void BattleSplit::add(std::size_t snapshot, int slot, ListedEntries entries) {
  Names names = namesOf(entries);
  auto continuationWith = [&](const OpenBattle& battle) -> std::optional<Continuation> {
    if (!mayContinue(battle.names, names)) return std::nullopt;
    Continuation continuation = continuationOf(battle.last, entries);
    if (!continuation.continues()) return std::nullopt;
    return continuation;
  };

  auto own = battleOfSlot_.find(slot);
  std::optional<std::size_t> chosen;
  Continuation how;
  if (own != battleOfSlot_.end())
    if (std::optional<Continuation> continuation = continuationWith(open_.at(own->second))) {
      chosen = own->second;
      how = *continuation;
    }
  if (!chosen) {
    std::size_t mostMatched = 0, latest = 0;
    for (const auto& [battle, open] : open_) {
      if (own != battleOfSlot_.end() && battle == own->second) continue;
      std::optional<Continuation> continuation = continuationWith(open);
      if (!continuation) continue;
      std::size_t matched = matchedCarriedOn(*continuation);
      if (chosen && (matched < mostMatched || (matched == mostMatched && open.lastSnapshot < latest)))
        continue;
      chosen = battle;
      how = *continuation;
      mostMatched = matched;
      latest = open.lastSnapshot;
    }
  }

  std::array<bool, 2> newForce{};
  if (chosen) {
    for (int side = 0; side < 2; ++side)
      newForce[side] = how.sides[side].judged() && !how.sides[side].carriesOn();
  } else {
    chosen = battles_.size();
    battles_.emplace_back();
  }
  battles_[*chosen].push_back({snapshot, newForce});

  // The slot's last snapshot is now in the chosen battle; a battle no
  // slot's last snapshot is in any more can be continued no more.
  if (own == battleOfSlot_.end() || own->second != *chosen) {
    if (own != battleOfSlot_.end()) {
      auto left = open_.find(own->second);
      if (--left->second.slots == 0) open_.erase(left);
    }
    battleOfSlot_[slot] = *chosen;
    ++open_[*chosen].slots;
  }
  OpenBattle& open = open_.at(*chosen);
  open.last = std::move(entries);
  open.names = std::move(names);
  open.lastSnapshot = snapshot;
}

}  // namespace km
