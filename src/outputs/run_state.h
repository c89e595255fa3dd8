// The state of one report run that its line, header and pause operations
// share: where the walk stands, the saved game it reads and, when writing
// report files, the two files. Owned by the run; an abort at a page pause
// moves the walk to its last entry so both loops end.
#pragma once

#include "savedgame/side_layout.h"
#include "runtime/files/files.h"

namespace km {

struct RunState {
  int side = 1;       // 1..2
  int unitIndex = 1;  // 1..100
  const SideLayout* layout = &sideOneLayout;
  const SavedGame* savedGame = nullptr;
  TextOutput* forceReport = nullptr;  // report mode only
  TextOutput* roster = nullptr;       // report mode only
};

}  // namespace km
