// The interactive terminal on Windows: the console of stdin and stdout.
#include "runtime/terminal/native_terminal.h"

#include <windows.h>

#include "runtime/terminal/win_console_terminal.h"

namespace km {

bool standardStreamsAreTerminals() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

std::unique_ptr<InteractiveTerminal> openInteractiveTerminal() {
  return std::make_unique<WinConsoleTerminal>();
}

}  // namespace km
