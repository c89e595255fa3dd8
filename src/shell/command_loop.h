// Start-up and the command loop: the spine of the interactive program.
#pragma once

#include "shell/program.h"

namespace km {

// Navigation state, title screen, catalogue, first list screen.
void startUp(Program& program);
// Reads keys and dispatches them until a quit key (throws ProgramEnd).
[[noreturn]] void runCommandLoop(Program& program);

}  // namespace km
