// Terminal keys to PC keys.
#include "runtime/terminal/curses_key_decoder.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "runtime/terminal/keys.h"

namespace km {
namespace {

TEST(CursesKeyDecoder, TerminalKeysGivePcKeys) {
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
      // Shift, Ctrl and Alt with F1, F10, F11 and F12, numbered as xterm's
      // terminfo does; Ctrl+Shift has no PC key of its own.
      {KEY_F(13), keys::extended(84)},
      {KEY_F(22), keys::extended(93)},
      {KEY_F(23), keys::extended(135)},
      {KEY_F(24), keys::extended(136)},
      {KEY_F(25), keys::extended(94)},
      {KEY_F(34), keys::extended(103)},
      {KEY_F(35), keys::extended(137)},
      {KEY_F(36), keys::extended(138)},
      {KEY_F(37), keys::extended(0)},
      {KEY_F(49), keys::extended(104)},
      {KEY_F(58), keys::extended(113)},
      {KEY_F(59), keys::extended(139)},
      {KEY_F(60), keys::extended(140)},
      // Shifted cursor and editing keys are the plain ones.
      {KEY_SR, keys::up},
      {KEY_SF, keys::down},
      {KEY_SLEFT, keys::left},
      {KEY_SRIGHT, keys::right},
      {KEY_SHOME, keys::home},
      {KEY_SEND, keys::end},
      {KEY_SNEXT, keys::pageDown},
      {KEY_SPREVIOUS, keys::pageUp},
      {KEY_SIC, keys::insert},
      {KEY_SDC, keys::del},
      {KEY_B2, keys::extended(76)},
      // Every other key press is still one key, with no PC meaning.
      {KEY_SRESET, keys::extended(0)},
      {KEY_F(61), keys::extended(0)},
      {KEY_MAX + 40, keys::extended(0)},
      {KEY_ENTER, "\r"},
      {13, "\r"},
      {10, "\n"},  // Ctrl+J, not Enter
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
    std::optional<InputEvent> event = decodeCursesKey(c.code);
    ASSERT_TRUE(event) << "code " << c.code;
    EXPECT_FALSE(event->isBreak) << "code " << c.code;
    EXPECT_EQ(event->key, c.key) << "code " << c.code;
  }
}

TEST(CursesKeyDecoder, CtrlCIsTheBreakKey) {
  std::optional<InputEvent> event = decodeCursesKey(3);
  ASSERT_TRUE(event);
  EXPECT_TRUE(event->isBreak);
  EXPECT_EQ(event->key, "");
}

TEST(CursesKeyDecoder, CodesThatAreNoKeyPressGiveNothing) {
  for (int code : {KEY_RESIZE, KEY_MOUSE, ERR, 256}) EXPECT_FALSE(decodeCursesKey(code)) << "code " << code;
}

TEST(CursesKeyDecoder, ModifiedKeysByTerminfoName) {
  struct Case {
    const char* name;
    std::optional<std::string> key;
  } cases[] = {
      {"kUP5", keys::extended(141)},  {"kDN5", keys::extended(145)},
      {"kRIT5", keys::extended(116)}, {"kLFT5", keys::extended(115)},
      {"kHOM5", keys::extended(119)}, {"kEND5", keys::extended(117)},
      {"kUP3", keys::extended(152)},  {"kLFT3", keys::extended(155)},
      {"kNXT5", keys::extended(118)}, {"kUP", keys::up},
      {"kUP6", keys::extended(0)},    {"kDC3", keys::extended(163)},
      {"kUP9", std::nullopt},         {"kUPX", std::nullopt},
      {"kf13", std::nullopt},         {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeCursesKeyName(c.name), c.key) << c.name;
}

// Groups codes the way the terminal back end does: asks again with one more
// code while the first key may be longer, and with final set at the end.
// Returns the keys, the break key as "BREAK".
std::vector<std::string> keysOf(std::vector<int> codes, bool utf8) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start < codes.size()) {
    std::size_t available = 1;
    GroupedKey grouped;
    for (;;) {
      bool final = start + available >= codes.size();
      grouped = groupKey(std::span<const int>(codes).subspan(start, available), utf8, final);
      if (!grouped.needMore) break;
      EXPECT_FALSE(final);
      ++available;
    }
    EXPECT_GE(grouped.used, 1u);
    EXPECT_LE(grouped.used, available);
    if (grouped.event) keys.push_back(grouped.event->isBreak ? "BREAK" : grouped.event->key);
    start += grouped.used;
  }
  return keys;
}

std::vector<int> codesOf(std::string_view bytes) {
  std::vector<int> codes;
  for (char c : bytes) codes.push_back(static_cast<unsigned char>(c));
  return codes;
}

TEST(KeyGrouping, EscapeSequencesCursesDoesNotKnowAreOneKey) {
  struct Case {
    const char* bytes;
    std::vector<std::string> keys;
  } cases[] = {
      {"\x1b[1;5A", {keys::extended(141)}},  // Ctrl+Up
      {"\x1b[1;5B", {keys::extended(145)}},
      {"\x1b[1;5C", {keys::extended(116)}},
      {"\x1b[1;5D", {keys::extended(115)}},
      {"\x1b[1;5H", {keys::extended(119)}},
      {"\x1b[1;5F", {keys::extended(117)}},
      {"\x1b[1;2A", {keys::up}},  // Shift+Up
      {"\x1b[1;2F", {keys::end}},
      {"\x1b[1;3A", {keys::extended(152)}},  // Alt+Up
      {"\x1b[1;3B", {keys::extended(160)}},
      {"\x1b[1;3C", {keys::extended(157)}},
      {"\x1b[1;3D", {keys::extended(155)}},
      {"\x1b[1;3H", {keys::extended(151)}},
      {"\x1b[1;3F", {keys::extended(159)}},
      {"\x1b[A", {keys::up}},
      {"\x1bOB", {keys::down}},
      {"\x1bOP", {keys::f1}},
      {"\x1b[1;2P", {keys::extended(84)}},    // Shift+F1
      {"\x1b[24;5~", {keys::extended(138)}},  // Ctrl+F12
      {"\x1b[6;5~", {keys::extended(118)}},   // Ctrl+PgDn
      {"\x1b[5~", {keys::pageUp}},
      {"\x1b[Z", {keys::extended(15)}},  // Shift+Tab
      // Sequences of no PC key are one key with no meaning, not Esc and junk.
      {"\x1b[1;6A", {keys::extended(0)}},
      {"\x1b[1;5X", {keys::extended(0)}},
      {"\x1b[?25h", {keys::extended(0)}},
      {"\x1b[99~", {keys::extended(0)}},
      {"\x1bOx", {keys::extended(0)}},
      {"\x1b[200;1;2;3~", {keys::extended(0)}},
      {"\x1b[1;5Aq", {keys::extended(141), "q"}},
      {"\x1b[1;5A\x1b[1;5B", {keys::extended(141), keys::extended(145)}},
      // Esc with a printable character is Alt and that key: the PC's Alt
      // code, in either case, or NUL + 0 where the PC has none.
      {"\x1bv", {keys::extended(47)}},
      {"\x1bV", {keys::extended(47)}},
      {"\033c", {keys::extended(46)}},
      {"\x1bq", {keys::extended(16)}},
      {"\0331", {keys::extended(120)}},
      {"\x1b=", {keys::extended(131)}},
      {"\x1b/", {keys::extended(53)}},
      {"\x1b ", {keys::extended(0)}},
      {"\x1b!", {keys::extended(0)}},
      {"\x1bvq", {keys::extended(47), "q"}},
      // Esc before anything else is Esc, and what follows is the next key.
      {"\x1b", {keys::escape}},
      {"\x1b\x1b", {keys::escape, keys::escape}},
      {"\x1b\x1bv", {keys::escape, keys::extended(47)}},
      {"\x1b\x1b[1;5A", {keys::escape, keys::extended(141)}},
      {"\x1b\x03", {keys::escape, "BREAK"}},
      {"\x1b\r", {keys::escape, keys::enter}},
      {"\x1b\x7f", {keys::escape, keys::backspace}},
      // Alt+[ and Alt+O: no sequence follows, or one cut short by what was
      // typed after them.
      {"\x1b[", {keys::extended(26)}},
      {"\x1bO", {keys::extended(24)}},
      {"\x1b[1;", {keys::extended(26), "1", ";"}},
      {"\x1b[1\r", {keys::extended(26), "1", keys::enter}},
      {"\x1bO\r", {keys::extended(24), keys::enter}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keysOf(codesOf(c.bytes), true), c.keys) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(keysOf(codesOf(c.bytes), false), c.keys) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyGrouping, EscapeBeforeACursesKeyIsEscapeThenTheKey) {
  EXPECT_EQ(keysOf({27, KEY_UP}, true), (std::vector<std::string>{keys::escape, keys::up}));
  EXPECT_EQ(keysOf({27, '[', '1', KEY_DOWN}, true),
            (std::vector<std::string>{keys::extended(26), "1", keys::down}));
  EXPECT_EQ(keysOf({27, KEY_RESIZE}, true), (std::vector<std::string>{keys::escape}));
}

TEST(KeyGrouping, EndlessSequenceIsCut) {
  std::vector<int> codes = {27, '['};
  for (int i = 0; i < 100; ++i) codes.push_back('1');
  std::vector<std::string> keys = keysOf(codes, true);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), keys::extended(0));
  EXPECT_LT(keys.size(), 100u);  // the rest are single digits
}

TEST(KeyGrouping, OneUtf8CharacterIsOneKey) {
  struct Case {
    const char* bytes;
    std::vector<std::string> keys;
  } cases[] = {
      {"\xc3\xa9", {"\x82"}},  // é
      {"\xc3\xa9\xc3\xa9", {"\x82", "\x82"}},
      {"\xc3\x87", {"\x80"}},                     // Ç
      {"\xc2\xa3q", {"\x9c", "q"}},               // £
      {"\xc3\x9f", {"\xe1"}},                     // ß
      {"\xe2\x96\x88", {"\xdb"}},                 // full block
      {"\xcf\x80", {"\xe3"}},                     // pi
      {"\xe2\x82\xac", {keys::extended(0)}},      // euro sign: not in the code page
      {"\xf0\x9f\x98\x80", {keys::extended(0)}},  // an emoji
      {"\xc5\x93", {keys::extended(0)}},
      // The glyphs of control codes do not act as Enter, Esc or the break key.
      {"\xe2\x99\xaa", {keys::extended(0)}},  // U+266A, the glyph of 13
      {"\xe2\x86\x90", {keys::extended(0)}},  // U+2190, the glyph of 27
      {"\xe2\x99\xa5", {keys::extended(0)}},  // U+2665, the glyph of 3
      // Broken text is one meaningless key per broken piece; what cut it
      // short is a key of its own.
      {"\xc3", {keys::extended(0)}},
      {"\xc3q", {keys::extended(0), "q"}},
      {"\xe2\x82q", {keys::extended(0), "q"}},
      {"\xa9", {keys::extended(0)}},
      {"\xc0\x80", {keys::extended(0), keys::extended(0)}},
      {"\xe0\x80\x80", {keys::extended(0)}},  // overlong
      {"\xed\xa0\x80", {keys::extended(0)}},  // a surrogate
      {"\xc3\x1b[1;5A", {keys::extended(0), keys::extended(141)}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keysOf(codesOf(c.bytes), true), c.keys) << testing::PrintToString(std::string(c.bytes));
}

TEST(KeyGrouping, OutsideUtf8BytesAreKeysAsTheyAre) {
  EXPECT_EQ(keysOf(codesOf("\xc3\xa9"), false), (std::vector<std::string>{"\xc3", "\xa9"}));
  EXPECT_EQ(keysOf(codesOf("\x82\xff"), false), (std::vector<std::string>{"\x82", "\xff"}));
}

TEST(KeyGrouping, PlainCodesAreOneKeyEach) {
  EXPECT_EQ(keysOf({'q', 13, 10, KEY_DOWN, KEY_F(13), 3}, true),
            (std::vector<std::string>{"q", keys::enter, "\n", keys::down, keys::extended(84), "BREAK"}));
  EXPECT_EQ(keysOf({KEY_RESIZE, 'a'}, true), (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace km
