// The interactive terminal on POSIX systems: the curses back end on the
// terminal of stdin and stdout.
#include "runtime/terminal/native_terminal.h"

#include <unistd.h>

#include "runtime/terminal/curses_terminal.h"

namespace km {

bool standardStreamsAreTerminals() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

std::unique_ptr<InteractiveTerminal> openInteractiveTerminal() { return std::make_unique<CursesTerminal>(); }

}  // namespace km
