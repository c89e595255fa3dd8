// The request shown in place of the screen while the terminal (or console
// window) is smaller than the 80x25 screen.
#pragma once

#include <string>

#include "runtime/screen/screen.h"

namespace km {

inline std::string enlargeRequest(int columns, int rows) {
  return "Please enlarge the terminal to at least " + std::to_string(screenColumns) + "x" +
         std::to_string(screenRows) + " (now " + std::to_string(columns) + "x" + std::to_string(rows) + ")";
}

}  // namespace km
