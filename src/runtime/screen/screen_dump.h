// The final screen as terminal text: the 25 rows of a Screen with their
// colours as SGR sequences (the mapping curses used) and their glyphs (UTF-8
// or ASCII look-alikes), printed after curses has ended so that the last
// screen stays in view above the shell prompt.
#pragma once

#include <string>

#include "runtime/screen/colour_map.h"
#include "runtime/screen/screen.h"

namespace km {

// Each row ends with an attribute reset and "\n". With colours every cell
// is printed with both of its colours named, black backgrounds and light
// grey text included, so that the screen reads the same on a terminal whose
// own colours are dark on light; without colours, blank cells at a row's
// end are left out. Only the first columns cells of a row are printed, so
// that a terminal narrower than the screen shows each row on one line, cut,
// instead of wrapped onto the next.
std::string dumpScreen(const Screen& screen, ColourDepth depth, bool utf8, int columns = screenColumns);

}  // namespace km
