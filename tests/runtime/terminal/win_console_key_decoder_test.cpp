// Windows console key records to PC keys.
#include "runtime/terminal/win_console_key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/terminal/keys.h"

namespace km {
namespace {

using namespace console_state;

constexpr std::uint32_t ctrl = leftCtrl;
constexpr std::uint32_t alt = leftAlt;
constexpr std::uint32_t altGr = rightAlt | leftCtrl;

ConsoleKeyRecord press(std::uint16_t virtualKey, char16_t character = 0, std::uint32_t state = 0) {
  return {true, virtualKey, character, state};
}

std::string keyOf(const ConsoleKeyRecord& record) {
  std::optional<InputEvent> event = decodeConsoleKey(record);
  if (!event) return "(nothing)";
  if (event->isBreak) return "(break)";
  return event->key;
}

TEST(ConsoleKeyDecoder, KeysGiveTheirPcKeys) {
  struct Case {
    const char* name;
    ConsoleKeyRecord record;
    std::string key;
  } cases[] = {
      {"Up", press(0x26, 0, enhanced), keys::up},
      {"Down", press(0x28, 0, enhanced), keys::down},
      {"Left", press(0x25, 0, enhanced), keys::left},
      {"Right", press(0x27, 0, enhanced), keys::right},
      {"PgUp", press(0x21, 0, enhanced), keys::pageUp},
      {"PgDn", press(0x22, 0, enhanced), keys::pageDown},
      {"Home", press(0x24, 0, enhanced), keys::home},
      {"End", press(0x23, 0, enhanced), keys::end},
      {"Ins", press(0x2D, 0, enhanced), keys::insert},
      {"Del", press(0x2E, 0, enhanced), keys::del},
      {"keypad Home without Num Lock", press(0x24), keys::home},
      {"keypad 5 without Num Lock", press(0x0C), keys::extended(76)},
      {"F1", press(0x70), keys::extended(59)},
      {"F10", press(0x79), keys::extended(68)},
      {"F11", press(0x7A), keys::extended(133)},
      {"F12", press(0x7B), keys::extended(134)},
      {"Shift+F1", press(0x70, 0, shift), keys::extended(84)},
      {"Ctrl+F1", press(0x70, 0, ctrl), keys::extended(94)},
      {"Alt+F1", press(0x70, 0, alt), keys::extended(104)},
      {"Shift+F12", press(0x7B, 0, shift), keys::extended(136)},
      {"right Ctrl+F12", press(0x7B, 0, rightCtrl), keys::extended(138)},
      {"right Alt+F12", press(0x7B, 0, rightAlt), keys::extended(140)},
      {"Shift+Up", press(0x26, 0, shift | enhanced), keys::up},
      {"Ctrl+Up", press(0x26, 0, ctrl | enhanced), keys::extended(141)},
      {"Alt+PgDn", press(0x22, 0, alt | enhanced), keys::extended(161)},
      {"Ctrl+Shift+Left has no PC code", press(0x25, 0, ctrl | shift), keys::extended(0)},
      {"Enter", press(0x0D, '\r'), keys::enter},
      {"Ctrl+Enter", press(0x0D, '\n', ctrl), "\n"},
      {"Esc", press(0x1B, 0x1B), keys::escape},
      {"Esc without its character", press(0x1B), keys::escape},
      {"Backspace", press(0x08, '\b'), keys::backspace},
      {"Tab", press(0x09, '\t'), keys::tab},
      {"Shift+Tab", press(0x09, '\t', shift), keys::extended(15)},
      {"letter", press(0x56, 'v'), "v"},
      {"Shift+letter", press(0x56, 'V', shift), "V"},
      {"Caps Lock letter", press(0x56, 'V', 0x0080), "V"},
      {"digit", press(0x31, '1'), "1"},
      {"keypad digit with Num Lock", press(0x67, '7', 0x0020), "7"},
      {"Ctrl+letter", press(0x51, 0x11, ctrl), "\x11"},
      {"Ctrl+2 is Ctrl+@", press(0x32, 0, ctrl), keys::extended(3)},
      {"Alt+letter", press(0x56, 'v', alt), keys::extended(47)},
      {"Alt+Shift+letter", press(0x56, 'V', alt | shift), keys::extended(47)},
      {"Alt+digit", press(0x31, '1', alt), keys::extended(120)},
      {"Alt+letter without a character", press(0x51, 0, alt), keys::extended(16)},
      {"Alt+Space has no Alt code", press(0x20, ' ', alt), " "},
      {"AltGr types its character", press(0x51, '@', altGr), "@"},
      {"code page 437 letter", press(0xBA, u'\u00fc'), "\x81"},
      {"code page 437 line glyph", press(0, u'\u2550'), "\xcd"},
      {"character code page 437 lacks", press(0, u'\u20ac'), keys::extended(0)},
      {"control-code glyph is not Enter", press(0, u'\u266a'), keys::extended(0)},
      {"key with no PC meaning", press(0x13), keys::extended(0)},
      {"key Wine sends without a code", press(0), keys::extended(0)},
  };
  for (const Case& c : cases) EXPECT_EQ(keyOf(c.record), c.key) << c.name;
}

TEST(ConsoleKeyDecoder, RecordsThatAreNoKeyPressGiveNothing) {
  ConsoleKeyRecord release = press(0x56, 'v');
  release.keyDown = false;
  EXPECT_EQ(keyOf(release), "(nothing)");
  for (std::uint16_t modifier : {0x10, 0x11, 0x12, 0x14, 0x5B, 0x90, 0xA0, 0xA5})
    EXPECT_EQ(keyOf(press(modifier, 0, alt | ctrl | shift)), "(nothing)") << modifier;
  EXPECT_EQ(keyOf(press(0, 0xD83D)), "(nothing)") << "first half of a surrogate pair";
  EXPECT_EQ(keyOf(press(0, 0xDE00)), keys::extended(0)) << "second half stands for the character";
}

TEST(ConsoleKeyDecoder, AltCodeTypedOnTheKeypadArrivesWithTheAltRelease) {
  ConsoleKeyRecord altRelease = {false, 0x12, u'\u00e9', 0};
  EXPECT_EQ(keyOf(altRelease), "\x82");
}

TEST(ConsoleKeyDecoder, CtrlCAndCtrlBreakAreTheBreakKey) {
  EXPECT_EQ(keyOf(press(0x43, 3, ctrl)), "(break)");
  EXPECT_EQ(keyOf(press(0x03, 0, ctrl)), "(break)");
}

}  // namespace
}  // namespace km
