// Compact views of a screen for assertions: a row's attributes as one
// letter per cell, so a golden row reads like the screen it describes.
#pragma once

#include <string>

#include "runtime/screen/screen.h"

namespace km::test {

// One letter per cell (1-based row): '.' 7 on 0, 'y' 14 on 0, 'g' 2 on 0,
// 'G' 10 on 0, 'R' 12 on 0, 'W' 15 on 0, 'H' 14 on 13 (header), 'K' 15 on 13
// (key bar), 'c' 4 on 15 (cursor row); any other attribute '?'.
std::string attributeLetters(const Screen& screen, int row);

// All 25 rows, each as its 80 bytes followed by a line end.
std::string screenText(const Screen& screen);

// text filled with blanks to a whole row of 80 characters, as rowText gives it.
inline std::string padded(const std::string& text) {
  return text + std::string(screenColumns - text.size(), ' ');
}

}  // namespace km::test
