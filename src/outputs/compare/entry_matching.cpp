// The three pairing steps over two short lists (at most 100 entries a side):
// plain scans, no index structures needed.
#include "outputs/compare/entry_matching.h"

#include <algorithm>
#include <numeric>

namespace km {

namespace {

// The pairing as it is built: the partner of each `before` entry, and which
// `after` entries are taken.
template <typename Entry>
class Pairing {
 public:
  Pairing(std::span<const Entry> before, std::span<const Entry> after)
      : before_(before), after_(after), partner_(before.size()), taken_(after.size(), false) {}

  // Pairs each entry left in `before` with the entry left in `after` at the
  // same index, when `same` holds for the two.
  template <typename Same>
  void pairAtSameIndex(Same same) {
    for (std::size_t b = 0; b < before_.size(); ++b) {
      if (partner_[b]) continue;
      for (std::size_t a = 0; a < after_.size(); ++a)
        if (!taken_[a] && after_[a].index == before_[b].index && same(before_[b], after_[a])) {
          take(b, a);
          break;
        }
    }
  }

  // Pairs the entries left whose key (`same`) is held by exactly one entry
  // left in each list.
  template <typename Same>
  void pairUniqueKeys(Same same) {
    for (std::size_t b = 0; b < before_.size(); ++b) {
      if (partner_[b]) continue;
      std::size_t holdersBefore = 0;
      for (std::size_t other = 0; other < before_.size(); ++other)
        if (!partner_[other] && same(before_[b], before_[other])) ++holdersBefore;
      std::size_t holdersAfter = 0;
      std::size_t found = 0;
      for (std::size_t a = 0; a < after_.size(); ++a)
        if (!taken_[a] && same(before_[b], after_[a])) {
          ++holdersAfter;
          found = a;
        }
      if (holdersBefore == 1 && holdersAfter == 1) take(b, found);
    }
  }

  std::vector<EntryPair> pairs() const {
    std::vector<EntryPair> result;
    result.reserve(before_.size() + after_.size());
    for (std::size_t b : byIndex(before_)) result.push_back({b, partner_[b]});
    for (std::size_t a : byIndex(after_))
      if (!taken_[a]) result.push_back({std::nullopt, a});
    return result;
  }

 private:
  void take(std::size_t b, std::size_t a) {
    partner_[b] = a;
    taken_[a] = true;
  }

  // The positions of a list in the order of the entries' index (the lists
  // are read in that order; this keeps the promise for any list).
  static std::vector<std::size_t> byIndex(std::span<const Entry> entries) {
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return entries[x].index < entries[y].index; });
    return order;
  }

  std::span<const Entry> before_;
  std::span<const Entry> after_;
  std::vector<std::optional<std::size_t>> partner_;
  std::vector<bool> taken_;
};

bool sameNameAndId(const ListedUnit& a, const ListedUnit& b) {
  return a.name == b.name && sameUnitId(a.fields, b.fields);
}

template <typename Entry>
bool sameName(const Entry& a, const Entry& b) {
  return a.name == b.name;
}

}  // namespace

bool sameUnitId(const UnitRecord& a, const UnitRecord& b) {
  return a.idLetter == b.idLetter && a.idNumber == b.idNumber;
}

std::vector<EntryPair> matchUnits(std::span<const ListedUnit> before, std::span<const ListedUnit> after) {
  Pairing<ListedUnit> pairing(before, after);
  pairing.pairAtSameIndex(sameNameAndId);
  pairing.pairUniqueKeys(sameNameAndId);
  pairing.pairAtSameIndex(sameName<ListedUnit>);
  return pairing.pairs();
}

std::vector<EntryPair> matchLeaders(std::span<const ListedLeader> before,
                                    std::span<const ListedLeader> after) {
  Pairing<ListedLeader> pairing(before, after);
  pairing.pairAtSameIndex(sameName<ListedLeader>);
  pairing.pairUniqueKeys(sameName<ListedLeader>);
  return pairing.pairs();
}

}  // namespace km
