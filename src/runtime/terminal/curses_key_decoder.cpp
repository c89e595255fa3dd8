// The terminal key to PC key tables and the grouping of multi-code keys.
#include "runtime/terminal/curses_key_decoder.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include <array>

#include "runtime/screen/cp437.h"
#include "runtime/terminal/keys.h"
#include "runtime/terminal/pc_scan_codes.h"

namespace km {

namespace {
using namespace scan;

constexpr int ctrlC = 3;
constexpr int escape = 27;
constexpr int backTabScanCode = 15;
constexpr int ctrlAtScanCode = 3;
constexpr int keypadCentreScanCode = 76;
constexpr int noScanCode = scan::none;
// An escape sequence longer than this is no key any terminal sends.
constexpr std::size_t maxSequenceCodes = 32;

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl). Combinations
// have no single PC key.
int scanCodeWith(const ModifiedScanCodes& key, int modifier) {
  switch (modifier) {
    case 1:
      return key.plain;
    case 2:
      return key.shifted;
    case 3:
      return key.alt;
    case 5:
      return key.ctrl;
    default:
      return noScanCode;
  }
}

// curses numbers the modified function keys as xterm's terminfo does:
// F13..F24 Shift, F25..F36 Ctrl, F37..F48 Ctrl+Shift, F49..F60 Alt.
int functionKeyScanCode(int n) {
  if (n < 1 || n > 60) return noScanCode;
  constexpr int modifierOfBlock[] = {1, 2, 5, 6, 3};
  return scanCodeWith(functionKeys[(n - 1) % 12], modifierOfBlock[(n - 1) / 12]);
}

std::optional<std::string> pcKeyOf(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) return keys::extended(functionKeyScanCode(code - KEY_F0));
  switch (code) {
    case KEY_UP:
    case KEY_SR:  // Shift+Up
      return keys::up;
    case KEY_DOWN:
    case KEY_SF:  // Shift+Down
      return keys::down;
    case KEY_LEFT:
    case KEY_SLEFT:
      return keys::left;
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return keys::right;
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3:  // keypad 9
      return keys::pageUp;
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3:  // keypad 3
      return keys::pageDown;
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_A1:  // keypad 7
      return keys::home;
    case KEY_END:
    case KEY_SEND:
    case KEY_C1:  // keypad 1
      return keys::end;
    case KEY_IC:
    case KEY_SIC:
      return keys::insert;
    case KEY_DC:
    case KEY_SDC:
      return keys::del;
    case KEY_B2:  // keypad 5
      return keys::extended(keypadCentreScanCode);
    case KEY_BTAB:
      return keys::extended(backTabScanCode);
    case KEY_ENTER:
    case '\r':
      return keys::enter;
    case KEY_BACKSPACE:
    case 127:
    case '\b':
      return keys::backspace;
    case 0:
      // Ctrl+@: on a PC an extended key, since a lone NUL would read as the
      // first half of one.
      return keys::extended(ctrlAtScanCode);
    case KEY_RESIZE:
    case KEY_MOUSE:
      return std::nullopt;  // no key press
  }
  if (code > 0 && code <= 255) return std::string(1, static_cast<char>(code));
  if (code >= KEY_MIN) return keys::extended(noScanCode);
  return std::nullopt;
}

// The key an xterm escape sequence ends in: a letter for the cursor keys and
// F1..F4, or '~' after a number for the editing keys and F1..F12.
const ModifiedScanCodes* keyOfFinal(int final, int number) {
  if (final == '~') {
    switch (number) {
      case 1:
      case 7:
        return &homeKey;
      case 2:
        return &insertKey;
      case 3:
        return &deleteKey;
      case 4:
      case 8:
        return &endKey;
      case 5:
        return &pageUpKey;
      case 6:
        return &pageDownKey;
    }
    // F1..F5 are 11..15, F6..F10 17..21, F11 and F12 23 and 24.
    constexpr int functionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    for (std::size_t i = 0; i < functionKeys.size(); ++i)
      if (functionNumbers[i] == number) return &functionKeys[i];
    return nullptr;
  }
  if (number != 1) return nullptr;
  switch (final) {
    case 'A':
      return &upKey;
    case 'B':
      return &downKey;
    case 'C':
      return &rightKey;
    case 'D':
      return &leftKey;
    case 'H':
      return &homeKey;
    case 'F':
      return &endKey;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return &functionKeys[static_cast<std::size_t>(final - 'P')];
  }
  return nullptr;
}

// The scan code of a control sequence: parameter bytes (digits and at most
// one ';': "", "5", "1;5") and its final byte.
int csiScanCode(std::span<const int> parameters, int final) {
  if (final == 'Z' && parameters.empty()) return backTabScanCode;
  int numbers[2] = {0, 0};
  bool given[2] = {false, false};
  std::size_t field = 0;
  for (int code : parameters) {
    if (code == ';') {
      if (++field > 1) return noScanCode;
    } else if (code >= '0' && code <= '9') {
      if (numbers[field] > 1000) return noScanCode;
      numbers[field] = numbers[field] * 10 + (code - '0');
      given[field] = true;
    } else {
      return noScanCode;  // private and intermediate bytes: no key of ours
    }
  }
  int number = given[0] ? numbers[0] : 1;
  int modifier = given[1] ? numbers[1] : 1;
  const ModifiedScanCodes* key = keyOfFinal(final, number);
  return key ? scanCodeWith(*key, modifier) : noScanCode;
}

GroupedKey oneKey(std::string key, std::size_t used) {
  return {false, InputEvent{std::move(key), false}, used};
}

GroupedKey escapeAlone() { return oneKey(keys::escape, 1); }

// Esc and a printable character that came with it, as Alt and that key
// sends them: the PC's Alt code of the key, or NUL + 0 where it has none.
// Esc then anything else is Esc alone, and the rest is the next key.
GroupedKey escapeThen(int next) {
  if (next < 0x20 || next > 0x7E) return escapeAlone();
  return oneKey(keys::extended(altScanCode(static_cast<unsigned char>(next)).value_or(noScanCode)), 2);
}

GroupedKey needMore() { return {true, std::nullopt, 0}; }

GroupedKey groupEscape(std::span<const int> codes, bool final) {
  if (codes.size() < 2) return final ? escapeAlone() : needMore();
  if (codes[1] == 'O') {
    // SS3: one more byte names the key (application cursor keys, F1..F4).
    if (codes.size() < 3) return final ? escapeThen('O') : needMore();
    int last = codes[2];
    if (last < 0x20 || last > 0x7E) return escapeThen('O');
    const ModifiedScanCodes* key = keyOfFinal(last, 1);
    return oneKey(keys::extended(key ? key->plain : noScanCode), 3);
  }
  if (codes[1] != '[') return escapeThen(codes[1]);
  // CSI: parameter and intermediate bytes 0x20..0x3F, then a final byte
  // 0x40..0x7E. Cut short, it was Alt+[ and what was typed after it.
  for (std::size_t i = 2; i < codes.size(); ++i) {
    int code = codes[i];
    if (code >= 0x40 && code <= 0x7E)
      return oneKey(keys::extended(csiScanCode(codes.subspan(2, i - 2), code)), i + 1);
    if (code < 0x20 || code > 0x3F) return escapeThen('[');
    if (i + 1 >= maxSequenceCodes) return oneKey(keys::extended(noScanCode), i + 1);
  }
  return final ? escapeThen('[') : needMore();
}

bool isContinuation(int code) { return code >= 0x80 && code <= 0xBF; }

GroupedKey groupUtf8(std::span<const int> codes, bool final) {
  int lead = codes[0];
  std::size_t length = 0;
  char32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = static_cast<char32_t>(lead & 0x1F);
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = static_cast<char32_t>(lead & 0x0F);
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = static_cast<char32_t>(lead & 0x07);
  } else {
    return oneKey(keys::extended(noScanCode), 1);  // a stray byte, no character
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= codes.size()) return final ? oneKey(keys::extended(noScanCode), i) : needMore();
    if (!isContinuation(codes[i])) return oneKey(keys::extended(noScanCode), i);  // cut short
    codePoint = (codePoint << 6) | static_cast<char32_t>(codes[i] & 0x3F);
  }
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool valid =
      codePoint >= smallest[length] && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
  int byte = valid ? cp437KeyByteOf(codePoint) : 0;
  if (byte == 0) return oneKey(keys::extended(noScanCode), length);
  return oneKey(std::string(1, static_cast<char>(byte)), length);
}
}  // namespace

std::optional<InputEvent> decodeCursesKey(int code) {
  if (code == ctrlC) return InputEvent{"", true};
  std::optional<std::string> key = pcKeyOf(code);
  if (!key) return std::nullopt;
  return InputEvent{std::move(*key), false};
}

std::optional<std::string> decodeCursesKeyName(std::string_view name) {
  struct Named {
    std::string_view name;
    const ModifiedScanCodes* key;
  };
  static constexpr Named named[] = {
      {"kUP", &upKey},     {"kDN", &downKey},   {"kLFT", &leftKey},   {"kRIT", &rightKey},
      {"kHOM", &homeKey},  {"kEND", &endKey},   {"kPRV", &pageUpKey}, {"kNXT", &pageDownKey},
      {"kIC", &insertKey}, {"kDC", &deleteKey},
  };
  for (const Named& entry : named) {
    if (!name.starts_with(entry.name)) continue;
    std::string_view rest = name.substr(entry.name.size());
    // The bare name is the Shift form; a digit 3..8 is xterm's modifier.
    int modifier = 2;
    if (rest.size() == 1 && rest[0] >= '3' && rest[0] <= '8')
      modifier = rest[0] - '0';
    else if (!rest.empty())
      continue;
    return keys::extended(scanCodeWith(*entry.key, modifier));
  }
  return std::nullopt;
}

GroupedKey groupKey(std::span<const int> codes, bool utf8, bool final) {
  if (codes.empty()) return {!final, std::nullopt, 0};
  int first = codes[0];
  if (first == escape) return groupEscape(codes, final);
  if (utf8 && first >= 0x80 && first <= 0xFF) return groupUtf8(codes, final);
  return {false, decodeCursesKey(first), 1};
}

}  // namespace km
