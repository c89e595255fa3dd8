// The attribute byte to terminal colour mapping.
#include "runtime/screen/colour_map.h"

#include "runtime/screen/screen.h"

namespace km {

namespace {
// PC colour order (blue first) to ANSI order (red first).
constexpr int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int defaultBackground = 0;
}  // namespace

ColourDepth colourDepthFor(int colours, int pairs) {
  if (colours >= 16 && pairs >= 128) return ColourDepth::bright;
  if (colours >= 8 && pairs >= 64) return ColourDepth::basic;
  return ColourDepth::none;
}

int ansiColourOf(int pcColour) { return ansiOfPc[pcColour & 7] + (pcColour & 8); }

int colourPairFor(int foreground, int background) {
  if (foreground < 8) return (7 - foreground) * 8 + background;
  return 64 + (15 - foreground) * 8 + background;
}

int colourPairsNeeded(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::bright:
      return 128;
    case ColourDepth::basic:
      return 64;
    case ColourDepth::none:
      break;
  }
  return 0;
}

PairColours coloursOfPair(int pair) {
  int background = pair % 8;
  if (pair < 64) return {7 - pair / 8, background};
  return {15 - (pair - 64) / 8, background};
}

CellLook cellLookOf(unsigned char attribute, ColourDepth depth) {
  CellLook look;
  int foreground = ansiColourOf(foregroundOf(attribute));
  look.background = ansiColourOf(backgroundOf(attribute));
  look.blink = blinks(attribute);
  switch (depth) {
    case ColourDepth::bright:
      look.foreground = foreground;
      break;
    case ColourDepth::basic:
      look.foreground = foreground & 7;
      look.bold = foreground >= 8;
      break;
    case ColourDepth::none:
      look.bold = foreground >= 8;
      look.reverse = look.background != defaultBackground;
      look.background = defaultBackground;
      return look;
  }
  look.coloured = true;
  look.pair = colourPairFor(look.foreground, look.background);
  return look;
}

std::string sgrOf(const CellLook& look) {
  std::string sgr = "\x1b[0";
  if (look.bold) sgr += ";1";
  if (look.blink) sgr += ";5";
  if (look.reverse) sgr += ";7";
  if (look.coloured) {
    sgr += ";" + std::to_string(look.foreground < 8 ? 30 + look.foreground : 90 + look.foreground - 8);
    sgr += ";" + std::to_string(40 + look.background);
  }
  return sgr + "m";
}

}  // namespace km
