// PC bytes as UTF-8 and as a terminal shows them.
#include "runtime/screen/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace km {
namespace {

TEST(Cp437, GlyphsOfChosenBytes) {
  struct Case {
    int byte;
    char32_t codePoint;
    const char* utf8;
  } cases[] = {
      {0x00, U' ', " "},           {0x01, U'\u263A', "\u263A"}, {0x02, U'\u263B', "\u263B"},
      {0x03, U'\u2665', "\u2665"}, {0x07, U'\u2022', "\u2022"}, {0x0A, U'\u25D9', "\u25D9"},
      {0x0D, U'\u266A', "\u266A"}, {0x10, U'\u25BA', "\u25BA"}, {0x1B, U'\u2190', "\u2190"},
      {0x1F, U'\u25BC', "\u25BC"}, {0x20, U' ', " "},           {0x41, U'A', "A"},
      {0x7E, U'~', "~"},           {0x7F, U'\u2302', "\u2302"}, {0x80, U'\u00C7', "\u00C7"},
      {0x82, U'\u00E9', "\u00E9"}, {0x9E, U'\u20A7', "\u20A7"}, {0xB0, U'\u2591', "\u2591"},
      {0xB3, U'\u2502', "\u2502"}, {0xC4, U'\u2500', "\u2500"}, {0xC9, U'\u2554', "\u2554"},
      {0xCD, U'\u2550', "\u2550"}, {0xDA, U'\u250C', "\u250C"}, {0xDB, U'\u2588', "\u2588"},
      {0xDF, U'\u2580', "\u2580"}, {0xE1, U'\u00DF', "\u00DF"}, {0xE6, U'\u00B5', "\u00B5"},
      {0xF9, U'\u2219', "\u2219"}, {0xFA, U'\u00B7', "\u00B7"}, {0xFE, U'\u25A0', "\u25A0"},
      {0xFF, U' ', " "},
  };
  for (const Case& c : cases) {
    auto byte = static_cast<unsigned char>(c.byte);
    EXPECT_EQ(cp437CodePoint(byte), c.codePoint) << "byte " << c.byte;
    EXPECT_EQ(cp437Utf8(byte), c.utf8) << "byte " << c.byte;
  }
}

// A PC byte shows as the same ASCII look-alike whether it is shown straight
// from the byte (a title read from a comment file) or from its glyph in
// UTF-8 (a title kept in the journal, a path): one rule for both.
TEST(Cp437, TheLookAlikeOfAGlyphIsTheLookAlikeOfItsByte) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string bytes(1, static_cast<char>(byte));
    EXPECT_EQ(asciiLookAlikes(cp437TextUtf8(bytes)), cp437TextShown(bytes, false)) << "byte " << byte;
  }
}

TEST(Cp437, Utf8OfEachLength) {
  EXPECT_EQ(utf8Of(U'A'), "A");
  EXPECT_EQ(utf8Of(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(utf8Of(U'\u2588'), "\xE2\x96\x88");
  EXPECT_EQ(utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace km
