// Start-up and the command loop: the spine of the interactive program.
#pragma once

#include "shell/program.h"

namespace km {

// The status words (1..13) and rank abbreviations (1..10) the lines use.
void fillLookupTables(Program& program);
// Edition tables, navigation state, title screen, catalogue, first list screen.
void startUp(Program& program);
// Reads keys and dispatches them until a quit key (throws ProgramEnd).
[[noreturn]] void runCommandLoop(Program& program);

}  // namespace km
