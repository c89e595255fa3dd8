// Where the user stands on the list screen and what the keys last asked.
#pragma once

#include <string>

namespace km {

// What the command asked of a report run: the report files (Enter), the
// commanders view (C) or the units view (V).
enum class ReportMode { none = 0, reportFiles = 1, commandersView = 2, unitsView = 3 };

struct Navigation {
  int cursorSlot = 1;
  int previousSlot = 2;
  int currentPage = 1;
  ReportMode reportMode = ReportMode::none;  // the command's choice
  std::string lastKey;
};

}  // namespace km
