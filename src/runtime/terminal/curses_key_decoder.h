// Turns curses input codes (what getch returns under keypad and raw mode)
// into what the PC keyboard would have delivered: a key text of keys.h, the
// break key (Ctrl+C, the byte 3), or nothing for codes that are no key press.
// One key press is one key: escape sequences curses does not know and the
// bytes of one UTF-8 character are grouped into a single key here.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/terminal/terminal.h"

namespace km {

// One code by itself. Codes above 255 that no PC key matches give the
// extended key NUL + 0 (ignored by the command table, yet a key press);
// KEY_RESIZE, KEY_MOUSE and codes below KEY_MIN that are no byte give nothing.
std::optional<InputEvent> decodeCursesKey(int code);

// A key that terminfo names beyond the standard set, the xterm modified
// cursor and editing keys ("kUP5" Ctrl+Up, "kLFT3" Alt+Left, "kDN" Shift+Down),
// as the PC key; nothing when name is not such a key.
std::optional<std::string> decodeCursesKeyName(std::string_view name);

// The first key in a run of codes read in a row.
struct GroupedKey {
  // The codes so far may be the first part of a longer key: read one more
  // and ask again (or ask with final set when none is waiting).
  bool needMore = false;
  std::optional<InputEvent> event;  // the key, if the codes make one
  std::size_t used = 0;             // how many codes it took (at least 1)
};

// Groups codes (not empty) into their first key. An Esc followed by '[' or
// 'O' starts an escape sequence, which is one key (decoded when it is an
// xterm cursor, editing or function key, else NUL + 0). An Esc followed by
// a printable character is Alt with that key, as terminals send it: NUL and
// the PC's Alt code (Alt+V is NUL + 47), or NUL + 0 for a character with no
// Alt code; '[' or 'O' with no sequence after them count so too. An Esc
// followed by anything else, or by nothing more, is Esc alone. In a UTF-8
// locale the bytes of one character are one key: its code page 437 byte, or
// NUL + 0. final says no more codes are waiting, so needMore is never set;
// the caller reads the codes as they come, and curses holds back a lone Esc
// for the Esc delay, so an Esc and a key typed after it are two keys.
GroupedKey groupKey(std::span<const int> codes, bool utf8, bool final);

}  // namespace km
