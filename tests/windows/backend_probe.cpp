// A test driver for the Windows console back end: it presents every byte
// 0..255 as a character with that byte as its attribute (row r, column c
// holding 16 * r + c, rows 1 to 16), the bottom-right cell and the cursor in
// a known cell, then shows the codes of every key it reads on row 18 until
// "x" ends it. The break key ends it with status 130.
#include <string>
#include <vector>

#include "runtime/terminal/native_terminal.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/screen/screen.h"

namespace {

void put(km::Screen& screen, int row, int column, const std::string& text) {
  for (char c : text) {
    if (column >= km::screenColumns) return;
    screen.at(row, column++) = km::Cell{static_cast<unsigned char>(c), 7};
  }
}

std::string codesOf(const std::string& key) {
  std::string codes;
  for (char c : key) codes += " " + std::to_string(static_cast<unsigned char>(c));
  return codes;
}

}  // namespace

int main() {
  std::unique_ptr<km::InteractiveTerminal> terminal = km::openInteractiveTerminal();
  km::Screen screen;
  put(screen, 0, 0, "BACKEND PROBE");
  for (int byte = 0; byte < 256; ++byte) {
    auto value = static_cast<unsigned char>(byte);
    screen.at(1 + byte / 16, byte % 16) = km::Cell{value, value};
  }
  screen.at(24, 79) = km::Cell{0xDB, 0x1E};
  put(screen, 17, 0, "KEYS 0");
  screen.cursorRow = 19;
  screen.cursorColumn = 9;
  terminal->present(screen);
  int count = 0;
  std::vector<km::InputEvent> typed;
  for (;;) {
    typed.clear();
    try {
      terminal->collectInput(typed);
    } catch (const km::ProgramEnd& end) {
      return end.status;
    }
    for (const km::InputEvent& event : typed) {
      if (event.isBreak) {
        terminal->finish(screen);
        return 130;
      }
      for (int column = 0; column < km::screenColumns; ++column) screen.at(17, column) = km::Cell{};
      put(screen, 17, 0, "KEYS " + std::to_string(++count) + ":" + codesOf(event.key));
      terminal->present(screen);
      if (event.key == "x") {
        terminal->finish(screen);
        return 0;
      }
    }
    if (typed.empty()) terminal->waitForInput(10000);
  }
}
