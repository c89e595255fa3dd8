// The runs a back end draws to bring the screen it shows to the one wanted:
// only cells that differ, each stretch of them once, the whole screen when
// nothing is known to be shown.
#include "runtime/screen/screen.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace km::test {
namespace {

using CellRun = std::tuple<int, int, int>;  // row, from, to

std::vector<CellRun> runs(const Screen& wanted, const Screen& shown, bool everything) {
  std::vector<CellRun> found;
  forEachChangedRun(wanted, shown, everything,
                    [&](int row, int from, int to) { found.emplace_back(row, from, to); });
  return found;
}

TEST(ScreenRuns, OnlyWhatDiffersEachStretchOnce) {
  const Screen shown;
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, unsigned char, unsigned char>>
        changes;  // row, column, character, attribute
    std::vector<CellRun> expected;
  } cases[] = {
      {"nothing changed", {}, {}},
      {"one character", {{3, 10, 'x', 7}}, {{3, 10, 11}}},
      {"an attribute alone", {{0, 0, ' ', 0x1f}}, {{0, 0, 1}}},
      {"a stretch", {{5, 1, 'a', 7}, {5, 2, 'b', 7}, {5, 3, 'c', 7}}, {{5, 1, 4}}},
      {"two stretches of a row", {{5, 1, 'a', 7}, {5, 3, 'c', 7}}, {{5, 1, 2}, {5, 3, 4}}},
      {"the row's last cell", {{24, 79, 'z', 7}}, {{24, 79, 80}}},
      {"rows apart", {{1, 0, 'a', 7}, {2, 79, 'b', 7}}, {{1, 0, 1}, {2, 79, 80}}},
  };
  for (const Case& c : cases) {
    Screen wanted;
    for (auto [row, column, character, attribute] : c.changes)
      wanted.at(row, column) = {character, attribute};
    EXPECT_EQ(runs(wanted, shown, false), c.expected) << c.what;
  }
  std::vector<CellRun> whole;
  for (int row = 0; row < screenRows; ++row) whole.emplace_back(row, 0, screenColumns);
  EXPECT_EQ(runs(shown, shown, true), whole);
}

}  // namespace
}  // namespace km::test
