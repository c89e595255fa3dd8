// Windows console key records to PC keys.
#include "runtime/terminal/win_console_key_decoder.h"

#include <string>

#include "runtime/screen/cp437.h"
#include "runtime/terminal/keys.h"
#include "runtime/terminal/pc_scan_codes.h"

namespace km {

namespace {
using namespace scan;

// The console's virtual-key codes this decoder looks at.
namespace vk {
constexpr std::uint16_t cancel = 0x03;  // Ctrl+Break
constexpr std::uint16_t backspace = 0x08;
constexpr std::uint16_t tab = 0x09;
constexpr std::uint16_t enter = 0x0D;
constexpr std::uint16_t escape = 0x1B;
constexpr std::uint16_t clear = 0x0C;  // keypad 5 without Num Lock
constexpr std::uint16_t shift = 0x10;
constexpr std::uint16_t control = 0x11;
constexpr std::uint16_t menu = 0x12;  // Alt
constexpr std::uint16_t capsLock = 0x14;
constexpr std::uint16_t pageUp = 0x21;
constexpr std::uint16_t pageDown = 0x22;
constexpr std::uint16_t end = 0x23;
constexpr std::uint16_t home = 0x24;
constexpr std::uint16_t left = 0x25;
constexpr std::uint16_t up = 0x26;
constexpr std::uint16_t right = 0x27;
constexpr std::uint16_t down = 0x28;
constexpr std::uint16_t insert = 0x2D;
constexpr std::uint16_t del = 0x2E;
constexpr std::uint16_t digit0 = 0x30;
constexpr std::uint16_t digit2 = 0x32;
constexpr std::uint16_t digit9 = 0x39;
constexpr std::uint16_t letterA = 0x41;
constexpr std::uint16_t letterZ = 0x5A;
constexpr std::uint16_t leftWindows = 0x5B;
constexpr std::uint16_t rightWindows = 0x5C;
constexpr std::uint16_t f1 = 0x70;
constexpr std::uint16_t f12 = 0x7B;
constexpr std::uint16_t numLock = 0x90;
constexpr std::uint16_t scrollLock = 0x91;
constexpr std::uint16_t leftShift = 0xA0;
constexpr std::uint16_t rightAlt = 0xA5;
}  // namespace vk

constexpr char16_t ctrlC = 3;

InputEvent key(std::string text) { return InputEvent{std::move(text), false}; }

bool isModifierAlone(std::uint16_t virtualKey) {
  switch (virtualKey) {
    case vk::shift:
    case vk::control:
    case vk::menu:
    case vk::capsLock:
    case vk::leftWindows:
    case vk::rightWindows:
    case vk::numLock:
    case vk::scrollLock:
      return true;
  }
  return virtualKey >= vk::leftShift && virtualKey <= vk::rightAlt;
}

const ModifiedScanCodes* extendedKeyOf(std::uint16_t virtualKey) {
  switch (virtualKey) {
    case vk::up:
      return &upKey;
    case vk::down:
      return &downKey;
    case vk::left:
      return &leftKey;
    case vk::right:
      return &rightKey;
    case vk::home:
      return &homeKey;
    case vk::end:
      return &endKey;
    case vk::pageUp:
      return &pageUpKey;
    case vk::pageDown:
      return &pageDownKey;
    case vk::insert:
      return &insertKey;
    case vk::del:
      return &deleteKey;
  }
  if (virtualKey >= vk::f1 && virtualKey <= vk::f12) return &functionKeys[virtualKey - vk::f1];
  return nullptr;
}

// The key of one typed UTF-16 unit: ASCII as itself, other characters as
// their code page 437 byte. The high half of a surrogate pair gives nothing;
// the low half stands for the whole character, which code page 437 lacks.
std::optional<InputEvent> characterKey(char16_t unit) {
  if (unit < 0x80) return key(std::string(1, static_cast<char>(unit)));
  if (unit >= 0xD800 && unit <= 0xDBFF) return std::nullopt;
  unsigned char byte = (unit >= 0xDC00 && unit <= 0xDFFF) ? 0 : cp437KeyByteOf(unit);
  if (byte == 0) return key(keys::extended(none));
  return key(std::string(1, static_cast<char>(byte)));
}

// The character key Alt was held with, when the console gave no character:
// letters and digits are known by their virtual-key code.
char16_t characterOfKey(std::uint16_t virtualKey) {
  if ((virtualKey >= vk::letterA && virtualKey <= vk::letterZ) ||
      (virtualKey >= vk::digit0 && virtualKey <= vk::digit9))
    return virtualKey;
  return 0;
}

// The character of a key that always types the same one, for records that
// come without it (some consoles give Esc no character).
char16_t fixedCharacterOf(std::uint16_t virtualKey) {
  switch (virtualKey) {
    case vk::backspace:
      return u'\b';
    case vk::tab:
      return u'\t';
    case vk::enter:
      return u'\r';
    case vk::escape:
      return 0x1B;
  }
  return 0;
}

}  // namespace

std::optional<InputEvent> decodeConsoleKey(const ConsoleKeyRecord& record) {
  using namespace console_state;
  const std::uint32_t state = record.controlState;
  const char16_t unit = record.character != 0 ? record.character : fixedCharacterOf(record.virtualKey);
  if (!record.keyDown) {
    if (record.virtualKey == vk::menu && unit != 0) return characterKey(unit);  // Alt + keypad digits
    return std::nullopt;
  }
  if (isModifierAlone(record.virtualKey)) return std::nullopt;
  if (record.virtualKey == vk::cancel || unit == ctrlC) return InputEvent{"", true};

  const bool shift = (state & console_state::shift) != 0;
  const bool ctrl = (state & (leftCtrl | rightCtrl)) != 0;
  const bool alt = (state & (leftAlt | rightAlt)) != 0;
  if (const ModifiedScanCodes* extended = extendedKeyOf(record.virtualKey))
    return key(keys::extended(withModifiers(*extended, shift, ctrl, alt)));
  if (record.virtualKey == vk::clear) return key(keys::extended(keypadCentre));

  // AltGr is Right Alt with Ctrl: it types characters ('@', '{' on many
  // layouts), which are no Alt keys.
  const bool altGr = (state & rightAlt) != 0 && (state & leftCtrl) != 0;
  if (altGr && unit != 0) return characterKey(unit);
  if (alt && !ctrl) {
    char16_t typed = unit != 0 ? unit : characterOfKey(record.virtualKey);
    if (typed != 0 && typed < 0x80)
      if (std::optional<int> code = altScanCode(static_cast<unsigned char>(typed)))
        return key(keys::extended(*code));
    if (unit == 0) return key(keys::extended(none));
    return characterKey(unit);
  }
  if (record.virtualKey == vk::tab && shift) return key(keys::extended(backTab));
  if (unit != 0) return characterKey(unit);
  if (ctrl && record.virtualKey == vk::digit2) return key(keys::extended(ctrlAt));
  return key(keys::extended(none));
}

}  // namespace km
