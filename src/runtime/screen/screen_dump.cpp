// Rendering a Screen as coloured terminal text.
#include "runtime/screen/screen_dump.h"

#include <algorithm>

#include "runtime/screen/cp437.h"

namespace km {

namespace {

bool looksBlank(unsigned char character) { return character == ' ' || character == 0 || character == 255; }

// A trailing cell may be left out when it shows nothing but the terminal's
// own background: only without colours. With colours every cell is printed
// in its own, so the screen keeps its black on a terminal whose background
// is white.
bool invisibleAtRowEnd(const Cell& cell, ColourDepth depth) {
  CellLook look = cellLookOf(cell.attribute, depth);
  return !look.coloured && looksBlank(cell.character) && !look.reverse;
}

}  // namespace

std::string dumpScreen(const Screen& screen, ColourDepth depth, bool utf8, int columns) {
  std::string out;
  out.reserve(screenRows * screenColumns * 2);
  for (int row = 0; row < screenRows; ++row) {
    int end = std::clamp(columns, 0, screenColumns);
    while (end > 0 && invisibleAtRowEnd(screen.at(row, end - 1), depth)) --end;
    CellLook current;
    int lookedUp = -1;  // the attribute current is the look of; none yet
    for (int column = 0; column < end; ++column) {
      const Cell& cell = screen.at(row, column);
      if (cell.attribute != lookedUp) {
        CellLook look = cellLookOf(cell.attribute, depth);
        if (lookedUp < 0 || !(look == current)) {
          out += sgrOf(look);
          current = look;
        }
        lookedUp = cell.attribute;
      }
      if (!utf8)
        out += cp437Ascii(cell.character);
      else if (cell.character >= 32 && cell.character < 127)  // its own glyph in both
        out += static_cast<char>(cell.character);
      else
        out += cp437Utf8(cell.character);
    }
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace km
