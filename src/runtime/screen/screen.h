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
  // The attributes of one row as bytes.
  std::string rowAttributes(int row) const;
  bool operator==(const Screen&) const = default;
};

inline int foregroundOf(unsigned char attribute) { return attribute & 15; }
inline int backgroundOf(unsigned char attribute) { return (attribute >> 4) & 7; }
inline bool blinks(unsigned char attribute) { return (attribute & 128) != 0; }

}  // namespace km
