// The attribute byte to terminal colour mapping, for 16, 8 and no colours.
#include "runtime/screen/colour_map.h"

#include <gtest/gtest.h>

#include <set>

namespace km {
namespace {

TEST(ColourMap, DepthFromColoursAndPairs) {
  EXPECT_EQ(colourDepthFor(256, 65536), ColourDepth::bright);
  EXPECT_EQ(colourDepthFor(16, 256), ColourDepth::bright);
  EXPECT_EQ(colourDepthFor(16, 64), ColourDepth::basic);  // too few pairs for bright
  EXPECT_EQ(colourDepthFor(8, 64), ColourDepth::basic);
  EXPECT_EQ(colourDepthFor(8, 32), ColourDepth::none);
  EXPECT_EQ(colourDepthFor(0, 0), ColourDepth::none);
}

TEST(ColourMap, PcColoursInAnsiOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(ansiColourOf(n), expected[n]) << "PC colour " << n;
}

struct LookCase {
  int attribute;
  int foreground, background;
  bool bold, blink;
  const char* sgr;
};

TEST(ColourMap, LooksWithSixteenColours) {
  const LookCase cases[] = {
      {0x07, 7, 0, false, false, "\x1b[0;37;40m"},   // light grey on black, named too
      {0x5E, 11, 5, false, false, "\x1b[0;93;45m"},  // yellow on magenta
      {0x74, 1, 7, false, false, "\x1b[0;31;47m"},   // red on light grey
      {0x0A, 10, 0, false, false, "\x1b[0;92;40m"},  // light green
      {0x0F, 15, 0, false, false, "\x1b[0;97;40m"},  // white
      {0x0C, 9, 0, false, false, "\x1b[0;91;40m"},   // light red
      {0x02, 2, 0, false, false, "\x1b[0;32;40m"},   // green
      {0x00, 0, 0, false, false, "\x1b[0;30;40m"},   // black on black
      {0x87, 7, 0, false, true, "\x1b[0;5;37;40m"},  // blinking light grey
      {0x1F, 15, 4, false, false, "\x1b[0;97;44m"},  // white on blue
  };
  for (const LookCase& c : cases) {
    CellLook look = cellLookOf(static_cast<unsigned char>(c.attribute), ColourDepth::bright);
    EXPECT_EQ(look.foreground, c.foreground) << "attribute " << c.attribute;
    EXPECT_EQ(look.background, c.background) << "attribute " << c.attribute;
    EXPECT_EQ(look.bold, c.bold) << "attribute " << c.attribute;
    EXPECT_EQ(look.blink, c.blink) << "attribute " << c.attribute;
    EXPECT_FALSE(look.reverse);
    EXPECT_EQ(sgrOf(look), c.sgr) << "attribute " << c.attribute;
  }
}

TEST(ColourMap, LooksWithEightColours) {
  const LookCase cases[] = {
      {0x07, 7, 0, false, false, "\x1b[0;37;40m"},
      {0x5E, 3, 5, true, false, "\x1b[0;1;33;45m"},  // yellow: bold brown
      {0x74, 1, 7, false, false, "\x1b[0;31;47m"},
      {0x0F, 7, 0, true, false, "\x1b[0;1;37;40m"},  // white: bold light grey
      {0x0A, 2, 0, true, false, "\x1b[0;1;32;40m"},
      {0x08, 0, 0, true, false, "\x1b[0;1;30;40m"},   // dark grey
      {0xCE, 3, 1, true, true, "\x1b[0;1;5;33;41m"},  // blinking yellow on red
  };
  for (const LookCase& c : cases) {
    CellLook look = cellLookOf(static_cast<unsigned char>(c.attribute), ColourDepth::basic);
    EXPECT_EQ(look.foreground, c.foreground) << "attribute " << c.attribute;
    EXPECT_EQ(look.background, c.background) << "attribute " << c.attribute;
    EXPECT_EQ(look.bold, c.bold) << "attribute " << c.attribute;
    EXPECT_EQ(look.blink, c.blink) << "attribute " << c.attribute;
    EXPECT_EQ(sgrOf(look), c.sgr) << "attribute " << c.attribute;
  }
}

TEST(ColourMap, WithoutColoursABackgroundShowsReversed) {
  CellLook plain = cellLookOf(0x07, ColourDepth::none);
  CellLook bar = cellLookOf(0x70, ColourDepth::none);  // black on light grey
  CellLook bright = cellLookOf(0x0E, ColourDepth::none);
  EXPECT_EQ(sgrOf(plain), "\x1b[0m");
  EXPECT_EQ(sgrOf(bar), "\x1b[0;7m");
  EXPECT_EQ(sgrOf(bright), "\x1b[0;1m");
  EXPECT_EQ(bar.pair, 0);
}

// Every attribute byte finds a pair that holds its own colours, and no two
// colour combinations share one.
TEST(ColourMap, PairsMatchTheirColours) {
  for (ColourDepth depth : {ColourDepth::basic, ColourDepth::bright}) {
    std::set<std::pair<int, int>> combinations;
    for (int attribute = 0; attribute < 256; ++attribute) {
      CellLook look = cellLookOf(static_cast<unsigned char>(attribute), depth);
      ASSERT_GE(look.pair, 0);
      ASSERT_LT(look.pair, colourPairsNeeded(depth)) << "attribute " << attribute;
      PairColours colours = coloursOfPair(look.pair);
      EXPECT_EQ(colours.foreground, look.foreground) << "attribute " << attribute;
      EXPECT_EQ(colours.background, look.background) << "attribute " << attribute;
      combinations.insert({look.foreground, look.background});
    }
    EXPECT_EQ(combinations.size(), static_cast<size_t>(colourPairsNeeded(depth)));
  }
  EXPECT_EQ(colourPairFor(7, 0), 0);
}

}  // namespace
}  // namespace km
