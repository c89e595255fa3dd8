// The request shown in place of the screen while the terminal (or console
// window) is smaller than the 80x25 screen, and the keys that leave it.
#pragma once

#include <string>

#include "runtime/screen/screen.h"
#include "runtime/terminal/terminal.h"

namespace km {

// display: what the screen is shown in ("terminal", "console window").
inline std::string enlargeRequest(int columns, int rows, const std::string& display) {
  return "Please enlarge the " + display + " to at least " + std::to_string(screenColumns) + "x" +
         std::to_string(screenRows) + " (now " + std::to_string(columns) + "x" + std::to_string(rows) + ")";
}

// Esc or Q (in either case) at the request ends the program as quitting
// does: a user who cannot make the terminal larger still gets out. Every
// other key waits, unseen, as the screen it would act on is not in view.
inline bool leavesEnlargeRequest(const InputEvent& event) {
  return !event.isBreak && (event.key == "\x1b" || event.key == "q" || event.key == "Q");
}

// The line on stderr after such an end.
inline std::string enlargeRequestEnd(int columns, int rows, const std::string& display) {
  return "ended at the request to enlarge the " + display + " to " + std::to_string(screenColumns) + "x" +
         std::to_string(screenRows) + " (it was " + std::to_string(columns) + "x" + std::to_string(rows) +
         ")";
}

}  // namespace km
