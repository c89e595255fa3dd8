// The code page 437 glyphs and the ASCII look-alike of any character.
#include "runtime/text/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace km {
namespace {

TEST(Cp437Glyphs, EveryByteButTheBlanksHasItsOwnGlyph) {
  std::set<char32_t> seen;
  for (int byte = 1; byte < 255; ++byte) {
    char32_t glyph = cp437CodePoint(static_cast<unsigned char>(byte));
    if (byte == ' ') continue;
    EXPECT_NE(glyph, U' ') << "byte " << byte;
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " repeats a glyph";
  }
}

TEST(Cp437Glyphs, AsciiLookAlikesLeaveNothingOut) {
  for (int byte = 0; byte < 256; ++byte) {
    char look = cp437Ascii(static_cast<unsigned char>(byte));
    bool blank = byte == 0 || byte == ' ' || byte == 255;
    if (blank) {
      EXPECT_EQ(look, ' ') << "byte " << byte;
    } else {
      EXPECT_TRUE(look > ' ' && look < 127) << "byte " << byte << " gives code " << int(look);
    }
    if (byte > ' ' && byte < 127) {
      EXPECT_EQ(look, static_cast<char>(byte));
    }
  }
  struct Case {
    int byte;
    char look;
  } cases[] = {{0xDB, '#'}, {0xC4, '-'}, {0xB3, '|'}, {0xBA, '|'}, {0xCD, '='}, {0xDA, '+'},
               {0xC5, '+'}, {0x82, 'e'}, {0x80, 'C'}, {0x18, '^'}, {0x19, 'v'}, {0x10, '>'}};
  for (const Case& c : cases) EXPECT_EQ(cp437Ascii(static_cast<unsigned char>(c.byte)), c.look) << c.byte;
}

TEST(Cp437Glyphs, LookAlikeOfAnyCharacter) {
  struct Case {
    char32_t codePoint;
    char look;
  } cases[] = {
      {U'A', 'A'},          {U'~', '~'},      {U'\u00F4', 'o'},  // o with circumflex
      {U'\u00DC', 'U'},     {U'\u00E9', 'e'}, {U'\u2500', '-'},  // a single line
      {U'\u2588', '#'},     {U'\u263A', 'o'}, {U'\u2302', '^'},  // the glyph of byte 127
      {U'\u00A0', ' '},     {U'\u6226', '?'}, {U'\u0141', '?'},  // none in the PC's set
      {U'\U0001F600', '?'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(asciiLookAlike(c.codePoint), c.look) << "U+" << std::hex << static_cast<unsigned>(c.codePoint);
}

TEST(Cp437Glyphs, LookAlikesOfUtf8Text) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Saint-L\xc3\xb4", "Saint-Lo"},
      {"/tmp/Caf\xc3\xa9 \xc3\x9cnits \xe6\x88\xa6", "/tmp/Cafe Units ?"},
      {"line\n\ttab", "line\n\ttab"},  // ASCII, controls included, as it is
      {"a\xff"
       "b",
       "a?b"},             // a byte of no character
      {"\xe2\x95", "??"},  // a character cut short
      {"\xc2\x9b", "?"},   // a C1 control: no glyph
  };
  for (const Case& c : cases) EXPECT_EQ(asciiLookAlikes(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace km
