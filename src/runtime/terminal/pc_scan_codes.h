// The PC keyboard's scan codes for the keys that arrive as NUL + scan code,
// alone and with a modifier held. Every terminal back end maps its own key
// reports onto these, so one key gives the same key text on every platform.
#pragma once

#include <array>
#include <optional>

namespace km::scan {

// An extended key with no PC meaning: the command table ignores it, and it
// still ends a pause, as every key press does.
constexpr int none = 0;

// The scan codes of a PC key alone and with Shift, Ctrl or Alt held.
struct ModifiedScanCodes {
  int plain, shifted, ctrl, alt;
};

constexpr ModifiedScanCodes upKey{72, 72, 141, 152};
constexpr ModifiedScanCodes downKey{80, 80, 145, 160};
constexpr ModifiedScanCodes leftKey{75, 75, 115, 155};
constexpr ModifiedScanCodes rightKey{77, 77, 116, 157};
constexpr ModifiedScanCodes homeKey{71, 71, 119, 151};
constexpr ModifiedScanCodes endKey{79, 79, 117, 159};
constexpr ModifiedScanCodes pageUpKey{73, 73, 132, 153};
constexpr ModifiedScanCodes pageDownKey{81, 81, 118, 161};
constexpr ModifiedScanCodes insertKey{82, 82, 146, 162};
constexpr ModifiedScanCodes deleteKey{83, 83, 147, 163};
// F1..F12.
constexpr std::array<ModifiedScanCodes, 12> functionKeys = {{
    {59, 84, 94, 104},
    {60, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {63, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {68, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
}};

// Other extended keys of the PC keyboard.
constexpr int backTab = 15;       // Shift+Tab
constexpr int ctrlAt = 3;         // Ctrl+@ (Ctrl+2): a lone NUL would read as half a key
constexpr int keypadCentre = 76;  // keypad 5 without Num Lock

// The scan code of key with the modifiers held. Alt, Ctrl and Shift alone
// have a PC code each; a combination of them has none.
constexpr int withModifiers(const ModifiedScanCodes& key, bool shift, bool ctrl, bool alt) {
  int held = int{shift} + int{ctrl} + int{alt};
  if (held == 0) return key.plain;
  if (held > 1) return none;
  return alt ? key.alt : ctrl ? key.ctrl : key.shifted;
}

// The scan code of a character key pressed with Alt (Alt+V is 47, Alt+1 is
// 120), letters in either case; nothing for a character the PC keyboard
// gives no Alt code.
constexpr std::optional<int> altScanCode(unsigned char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  // Scan codes of A..Z, in the order of the keyboard's rows.
  constexpr int letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (c >= 'A' && c <= 'Z') return letters[c - 'A'];
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  switch (c) {
    case '0':
      return 129;
    case '-':
      return 130;
    case '=':
      return 131;
    case '[':
      return 26;
    case ']':
      return 27;
    case ';':
      return 39;
    case '\'':
      return 40;
    case '`':
      return 41;
    case '\\':
      return 43;
    case ',':
      return 51;
    case '.':
      return 52;
    case '/':
      return 53;
    default:
      return std::nullopt;
  }
}

}  // namespace km::scan
