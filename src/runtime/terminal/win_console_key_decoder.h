// Turns the key records of the Windows console (what ReadConsoleInputW
// gives in a KEY_EVENT_RECORD) into what the PC keyboard would have
// delivered: a key text of keys.h, the break key, or nothing for records that
// are no key press (key releases, Shift or Ctrl alone). Pure and free of the
// Windows headers, so it is tested on every platform.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/terminal/terminal.h"

namespace km {

// The fields of one console key record, numbered as the console numbers
// them (virtual-key codes, control-key state bits).
struct ConsoleKeyRecord {
  bool keyDown = true;
  std::uint16_t virtualKey = 0;
  char16_t character = 0;  // the UTF-16 unit typed, 0 for none
  std::uint32_t controlState = 0;
};

// The console's control-key state bits.
namespace console_state {
constexpr std::uint32_t rightAlt = 0x0001;
constexpr std::uint32_t leftAlt = 0x0002;
constexpr std::uint32_t rightCtrl = 0x0004;
constexpr std::uint32_t leftCtrl = 0x0008;
constexpr std::uint32_t shift = 0x0010;
constexpr std::uint32_t enhanced = 0x0100;  // the grey cursor block, not the keypad
}  // namespace console_state

// The key a record gives. Cursor, editing and function keys give their PC
// scan code with Shift, Ctrl or Alt (a combination of modifiers gives
// NUL + 0); Alt with a character key gives its PC Alt code; Right Alt with
// Ctrl (AltGr) gives the character typed; a character gives its code page
// 437 byte, or NUL + 0 when it has none; Ctrl+C is the break key. An Alt
// code typed on the keypad arrives as the character of the Alt release.
std::optional<InputEvent> decodeConsoleKey(const ConsoleKeyRecord& record);

}  // namespace km
