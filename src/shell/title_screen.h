// The title (and help) screen, the any-key pause and the farewell.
#pragma once

#include "shell/program.h"

namespace km {

void showTitleScreen(Program& program);
// Writes "press ANY key to continue" at the cursor, waits for a key and
// leaves a single blank in lastKey.
void waitAnyKey(Program& program);
// Writes the farewell line on row 25 and ends the program (throws ProgramEnd).
[[noreturn]] void quitProgram(Program& program);

}  // namespace km
