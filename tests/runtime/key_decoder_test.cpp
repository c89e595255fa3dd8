// Terminal keys to PC keys.
#include "runtime/key_decoder.h"

#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "runtime/keys.h"

namespace km {
namespace {

TEST(KeyDecoder, TerminalKeysGivePcKeys) {
  struct Case {
    int code;
    std::string key;
  } cases[] = {
      {KEY_UP, keys::up},
      {KEY_DOWN, keys::down},
      {KEY_PPAGE, keys::pageUp},
      {KEY_NPAGE, keys::pageDown},
      {KEY_LEFT, keys::left},
      {KEY_RIGHT, keys::right},
      {KEY_HOME, keys::home},
      {KEY_END, keys::end},
      {KEY_IC, keys::insert},
      {KEY_DC, keys::del},
      {KEY_F(1), keys::extended(59)},
      {KEY_F(2), keys::extended(60)},
      {KEY_F(10), keys::extended(68)},
      {KEY_F(11), keys::extended(133)},
      {KEY_F(12), keys::extended(134)},
      {KEY_ENTER, "\r"},
      {13, "\r"},
      {10, "\r"},
      {27, "\x1b"},
      {KEY_BACKSPACE, "\b"},
      {127, "\b"},
      {8, "\b"},
      {9, "\t"},
      {'q', "q"},
      {'Q', "Q"},
      {' ', " "},
      {26, "\x1a"},
      {0, keys::extended(3)},  // Ctrl+@, an extended key on a PC
      {0x82, "\x82"},
      {255, "\xff"},
  };
  for (const Case& c : cases) {
    std::optional<InputEvent> event = decodeKey(c.code);
    ASSERT_TRUE(event) << "code " << c.code;
    EXPECT_FALSE(event->isBreak) << "code " << c.code;
    EXPECT_EQ(event->key, c.key) << "code " << c.code;
  }
}

TEST(KeyDecoder, CtrlCIsTheBreakKey) {
  std::optional<InputEvent> event = decodeKey(3);
  ASSERT_TRUE(event);
  EXPECT_TRUE(event->isBreak);
  EXPECT_EQ(event->key, "");
}

TEST(KeyDecoder, CodesNoPcKeyMatchesGiveNothing) {
  for (int code : {KEY_RESIZE, KEY_MOUSE, KEY_F(13), KEY_F(24), KEY_B2, KEY_SRESET, ERR, 256, 1000})
    EXPECT_FALSE(decodeKey(code)) << "code " << code;
}

}  // namespace
}  // namespace km
