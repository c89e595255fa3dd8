// Where the user stands on the list screen and what the keys last asked.
#pragma once

#include <string>

namespace km {

struct Navigation {
  int cursorSlot = 1;
  int previousSlot = 2;
  int currentPage = 1;
  int reportMode = 0;  // the command's choice: 1 report, 2 commanders view, 3 units view
  std::string lastKey;
};

}  // namespace km
