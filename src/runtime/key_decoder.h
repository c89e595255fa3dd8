// Turns one curses input code (what getch returns under keypad and raw mode)
// into what the PC keyboard would have delivered: a key text of keys.h, the
// break key (Ctrl+C, the byte 3), or nothing for codes no PC key matches.
#pragma once

#include <optional>

#include "runtime/terminal.h"

namespace km {

std::optional<InputEvent> decodeKey(int code);

}  // namespace km
