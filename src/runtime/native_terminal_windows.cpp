// The interactive terminal on Windows: the console of stdin and stdout.
#include "runtime/native_terminal.h"

#include <windows.h>

#include "runtime/win_console_terminal.h"

namespace km {

bool standardStreamsAreTerminals() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

std::unique_ptr<InteractiveTerminal> openInteractiveTerminal() {
  return std::make_unique<WinConsoleTerminal>();
}

// The program's text goes out as UTF-8: main sets the console's output code
// page to it, and files get the same bytes.
bool outputIsUtf8() { return true; }

}  // namespace km
