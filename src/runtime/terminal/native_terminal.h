// The interactive program's screen and keyboard on this platform, and what
// main asks of the process's standard streams: the curses terminal on POSIX
// systems (native_terminal_posix.cpp), the console on Windows.
#pragma once

#include <memory>
#include <stdexcept>

#include "runtime/screen/screen.h"
#include "runtime/terminal/terminal.h"

namespace km {

class InteractiveTerminal : public Terminal {
 public:
  // Gives the terminal back as it was and leaves finalScreen visible. Call
  // it once, last.
  virtual void finish(const Screen& finalScreen) = 0;
};

// Whether stdin and stdout are both a terminal the program can take over.
bool standardStreamsAreTerminals();

// The terminal cannot show the screen (an unknown type, no cursor
// addressing): said on one line, nothing drawn, status 2.
struct UnusableTerminal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Takes over the terminal. Throws UnusableTerminal for a terminal that cannot
// show the screen, std::runtime_error when there is no usable one for
// another reason. One at a time: the end-request record and the terminal are
// per process.
std::unique_ptr<InteractiveTerminal> openInteractiveTerminal();

// Gives the terminal back if a back end holds it: for std::set_terminate and
// other ways out that skip the destructor.
void restoreTerminalIfActive() noexcept;

}  // namespace km
