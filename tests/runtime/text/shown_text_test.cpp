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
      {"Kampagne Caf\xc3\xa9 \xc3\234ber \xe6\x88\xa6 \xf0\x9f\x98\x80",
       "Kampagne Caf\xc3\xa9 \xc3\234ber \xe6\x88\xa6 \xf0\x9f\x98\x80"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[2J\t\r\n\x7f", "\\x1b[2J\\x09\\x0d\\x0a\\x7f"},
      {"\xc2\23331m \xc2\x85 \xc2\xa0",
       "\\xc2\\x9b31m \\xc2\\x85 \xc2\xa0"},                    // C1 controls, then a no-break space
      {"\23331m", "\\x9b31m"},                                  // a raw CSI byte
      {"\xc3", "\\xc3"},                                        // a character cut short
      {"\xc0\xaf \xe0\x80\xaf", "\\xc0\\xaf \\xe0\\x80\\xaf"},  // overlong forms
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                      // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},             // past U+10FFFF
      {"\xe6\x88", "\\xe6\\x88"},
  };
  for (const Case& c : cases) EXPECT_EQ(shownText(c.text), c.shown) << c.shown;
}

// The columns a writer cuts to its width: one element a column. A path's
// overlong form (which a lenient terminal could read as a C1 control) is
// marked, as shownText escapes it, not passed through.
TEST(ShownText, ColumnsAreOneEachAndNothingUnsafePasses) {
  auto joined = [](std::string_view text, bool utf8, UnsafeShown unsafe) {
    std::string all;
    for (const std::string& column : shownColumns(text, utf8, unsafe)) all += column + "|";
    return all;
  };
  struct Case {
    const char* text;
    bool utf8;
    UnsafeShown unsafe;
    const char* columns;
  } cases[] = {
      {"ab", true, UnsafeShown::questionMark, "a|b|"},
      {"caf\xc3\xa9", true, UnsafeShown::questionMark, "c|a|f|\xc3\xa9|"},
      {"caf\xc3\xa9", false, UnsafeShown::questionMark, "c|a|f|e|"},  // its look-alike
      {"\xe6\x88\xa6", false, UnsafeShown::escaped, "?|"},            // none in the PC's set
      {"\x1b[", true, UnsafeShown::questionMark, "?|[|"},
      {"\x1b[", true, UnsafeShown::escaped, "\\|x|1|b|[|"},
      {"\xc2\2331", true, UnsafeShown::questionMark, "?|1|"},  // a C1 control: one column
      {"\xc2\x9b", false, UnsafeShown::escaped, "\\|x|c|2|\\|x|9|b|"},
      {"\xe0\x82\x9b", true, UnsafeShown::questionMark, "?|?|?|"},  // overlong CSI
      {"\xff", true, UnsafeShown::questionMark, "?|"},
  };
  for (const Case& c : cases) EXPECT_EQ(joined(c.text, c.utf8, c.unsafe), c.columns) << c.columns;
}

}  // namespace
}  // namespace km::test
