// The 80x25 text screen as plain values: cells of a character byte and an
// attribute byte, plus the cursor. Only the console changes a screen; back
// ends present it.
#pragma once

#include <array>
#include <string>

namespace km {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

// Attribute byte: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct Cell {
  unsigned char character = ' ';
  unsigned char attribute = 7;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<Cell, screenRows * screenColumns> cells{};
  int cursorRow = 0;  // 0-based
  int cursorColumn = 0;

  Cell& at(int row, int column) { return cells[row * screenColumns + column]; }
  const Cell& at(int row, int column) const { return cells[row * screenColumns + column]; }
  // The characters of one row (0-based), all 80 bytes.
  std::string rowText(int row) const;
  bool operator==(const Screen&) const = default;
};

// Each run of cells of a row in which `wanted` differs from `shown` (every
// cell, when everything), as draw(row, from, to) with `to` just past the
// run: what a back end writes to bring the screen it shows to the one
// wanted.
template <typename Draw>
void forEachChangedRun(const Screen& wanted, const Screen& shown, bool everything, Draw draw) {
  for (int row = 0; row < screenRows; ++row) {
    auto same = [&](int column) { return !everything && wanted.at(row, column) == shown.at(row, column); };
    int column = 0;
    while (column < screenColumns) {
      if (same(column)) {
        ++column;
        continue;
      }
      int end = column + 1;
      while (end < screenColumns && !same(end)) ++end;
      draw(row, column, end);
      column = end;
    }
  }
}

inline int foregroundOf(unsigned char attribute) { return attribute & 15; }
inline int backgroundOf(unsigned char attribute) { return (attribute >> 4) & 7; }
inline bool blinks(unsigned char attribute) { return (attribute & 128) != 0; }

}  // namespace km
