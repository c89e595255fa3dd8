// The request shown in place of the screen while the terminal (or console
// window) is smaller than the 80x25 screen, and the keys that leave it.
#pragma once

#include <string>
#include <vector>

#include "runtime/terminal/terminal.h"

namespace km {

// The request as lines of at most columns characters, broken between words
// (a word longer than a line is cut), the size needed first, so that even
// the first line alone says it: "80x25 needed (now 40x20): please enlarge
// the terminal". display: what the screen is shown in ("terminal",
// "console window").
std::vector<std::string> enlargeRequestLines(int columns, int rows, const std::string& display);

// Esc or Q (in either case) at the request ends the program as quitting
// does: a user who cannot make the terminal larger still gets out. Every
// other key waits, unseen, as the screen it would act on is not in view.
inline bool leavesEnlargeRequest(const InputEvent& event) {
  return !event.isBreak && (event.key == "\x1b" || event.key == "q" || event.key == "Q");
}

// What stderr says after such an end, following "kestrelmark: ", broken
// into lines that fit columns with that name before the first: the last
// thing in view, where nothing of the screen was.
std::string enlargeRequestEnd(int columns, int rows, const std::string& display);

}  // namespace km
