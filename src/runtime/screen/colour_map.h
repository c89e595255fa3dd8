// How the PC's attribute byte shows on a terminal: which terminal (ANSI)
// colours, which curses colour pair, bold, blink or reverse video. Pure, so
// the mapping is tested without a terminal; the curses back end and the
// final-screen dump both use it, so the two always agree.
#pragma once

#include <string>

namespace km {

// What the terminal can show of the 16 PC colours.
enum class ColourDepth {
  none,    // no colours: bold for bright, reverse video for a coloured background
  basic,   // 8 colours: a bright foreground is its base colour in bold
  bright,  // 16 colours or more, and pairs for all of them
};

// basic needs 8 colours and 64 pairs; bright needs 16 colours and 128 pairs.
ColourDepth colourDepthFor(int colours, int pairs);

// The ANSI colour number (0 black, 1 red, 2 green, 3 yellow, 4 blue,
// 5 magenta, 6 cyan, 7 white; +8 bright) of PC colour 0..15.
int ansiColourOf(int pcColour);

// Colour pair numbers keyed on the ANSI foreground and background only
// (COLOR_PAIR keeps 8 bits, so attributes stay apart). Light grey on black
// is pair 0, the pair curses has without init_pair. Foreground 0..7 use
// pairs 0..63, bright foregrounds 8..15 pairs 64..127.
int colourPairFor(int foreground, int background);
// How many pairs the depth needs, pair 0 included (0, 64 or 128).
int colourPairsNeeded(ColourDepth depth);
// The colours of a pair, for init_pair.
struct PairColours {
  int foreground;
  int background;
};
PairColours coloursOfPair(int pair);

// One cell's look.
struct CellLook {
  int foreground = 7;  // ANSI 0..15 (0..7 unless the depth is bright)
  int background = 0;  // ANSI 0..7
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool coloured = false;  // the terminal shows colours (any depth but none)
  int pair = 0;
  bool operator==(const CellLook&) const = default;
};
CellLook cellLookOf(unsigned char attribute, ColourDepth depth);

// The SGR sequence that sets a look from scratch ("\x1b[0;...m"). A coloured
// look names both its colours, light grey and black too: a terminal's own
// default colours may be black on white.
std::string sgrOf(const CellLook& look);

}  // namespace km
