// The terminal key to PC key table.
#include "runtime/key_decoder.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "runtime/keys.h"

namespace km {

namespace {
constexpr int ctrlC = 3;
constexpr int backTabScanCode = 15;
constexpr int ctrlAtScanCode = 3;

std::optional<std::string> pcKeyOf(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(12)) return keys::function(code - KEY_F0);
  switch (code) {
    case KEY_UP:
      return keys::up;
    case KEY_DOWN:
      return keys::down;
    case KEY_LEFT:
      return keys::left;
    case KEY_RIGHT:
      return keys::right;
    case KEY_PPAGE:
    case KEY_A3:  // keypad 9
      return keys::pageUp;
    case KEY_NPAGE:
    case KEY_C3:  // keypad 3
      return keys::pageDown;
    case KEY_HOME:
    case KEY_A1:  // keypad 7
      return keys::home;
    case KEY_END:
    case KEY_C1:  // keypad 1
      return keys::end;
    case KEY_IC:
      return keys::insert;
    case KEY_DC:
      return keys::del;
    case KEY_BTAB:
      return keys::extended(backTabScanCode);
    case KEY_ENTER:
    case '\r':
    case '\n':
      return keys::enter;
    case KEY_BACKSPACE:
    case 127:
    case '\b':
      return keys::backspace;
    case 0:
      // Ctrl+@: on a PC an extended key, since a lone NUL would read as the
      // first half of one.
      return keys::extended(ctrlAtScanCode);
  }
  if (code > 0 && code <= 255) return std::string(1, static_cast<char>(code));
  return std::nullopt;
}
}  // namespace

std::optional<InputEvent> decodeKey(int code) {
  if (code == ctrlC) return InputEvent{"", true};
  std::optional<std::string> key = pcKeyOf(code);
  if (!key) return std::nullopt;
  return InputEvent{std::move(*key), false};
}

}  // namespace km
