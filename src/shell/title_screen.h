// The title (and help) screen, the any-key pause and the farewell.
#pragma once

#include <string>

#include "runtime/console/console.h"
#include "savedgame/edition.h"

namespace km {

void showTitleScreen(Console& console, const Edition& edition);
// Writes "press ANY key to continue" at the cursor, waits for a key and
// leaves a single blank in lastKey.
void waitAnyKey(Console& console, std::string& lastKey);
// Writes the farewell line on row 25 and ends the program (throws ProgramEnd).
[[noreturn]] void quitProgram(Console& console);

}  // namespace km
