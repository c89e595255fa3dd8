// Outside text in messages: what could steer a terminal is escaped, the
// characters of any script are kept.
#include "runtime/text/shown_text.h"

#include <gtest/gtest.h>

namespace km::test {
namespace {

TEST(ShownText, EscapesWhatCouldSteerATerminalKeepsCharacters) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"SAVE001.DAT", "SAVE001.DAT"},
      {"C:\\Games\\SP", "C:\\Games\\SP"},
      {"Kampagne Caf\xc3\xa9 \xc3\x9c" "ber \xe6\x88\xa6 \xf0\x9f\x98\x80", "Kampagne Caf\xc3\xa9 \xc3\x9c" "ber \xe6\x88\xa6 \xf0\x9f\x98\x80"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[2J\t\r\n\x7f", "\\x1b[2J\\x09\\x0d\\x0a\\x7f"},
      {"\xc2\x9b" "31m \xc2\x85 \xc2\xa0", "\\xc2\\x9b31m \\xc2\\x85 \xc2\xa0"},  // C1 controls, then a no-break space
      {"\x9b" "31m", "\\x9b31m"},                                            // a raw CSI byte
      {"\xc3", "\\xc3"},                                                     // a character cut short
      {"\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},               // overlong forms
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                                   // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},                          // past U+10FFFF
      {"\xe6\x88", "\\xe6\\x88"},
  };
  for (const Case& c : cases) EXPECT_EQ(shownText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace km::test
