// One whole interactive run of the program, ended by quit, break, signal or
// a fatal error, turned into an exit status.
#pragma once

#include <string>

#include "shell/program.h"

namespace km {

struct SessionEnd {
  int status = 0;       // 0 quit, 1 fatal error, 130 break, 128+n signal n
  int signal = 0;       // the signal that ended it, to be re-raised
  std::string message;  // for stderr: what a fatal error was, or why it ended, in words
  // For stderr after the final screen: the folder held no saved game, so it
  // is most likely not the game's save folder; how to name that one.
  std::string note;
};

// Runs start-up and the command loop. A fatal error leaves its report on the
// screen. Anything else thrown (a test script running out) passes through.
SessionEnd runSession(Program& program);

}  // namespace km
