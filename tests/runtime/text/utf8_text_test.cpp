// Where UTF-8 text may be cut.
#include "runtime/text/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace km {
namespace {

TEST(Utf8Text, CutOnlyAfterAWholeCharacter) {
  struct Case {
    std::string text;
    std::size_t whole;
  } cases[] = {
      {"", 0},
      {"abc\n", 4},
      {"Saint-L\xc3\xb4", 9},    // ends with a whole two-byte character
      {"Saint-L\xc3", 7},        // its lead byte alone
      {"a\xe2\x95", 1},          // two of three bytes
      {"a\xe2\x95\x90", 4},      // all three
      {"a\xf0\x9f\x98", 1},      // three of four bytes
      {"a\xf0\x9f\x98\x80", 5},  // all four
      {"\x80\x80", 2},           // continuation bytes alone are no character to wait for
      {"a\xc3\xb4\x80", 4},      // one continuation byte too many
  };
  for (const Case& c : cases) EXPECT_EQ(wholeUtf8Length(c.text), c.whole) << c.text.size() << " bytes";
}

}  // namespace
}  // namespace km
