// The real terminal back end: ncursesw on the terminal the program runs in.
// It draws the 80x25 cell model at the terminal's top-left, sending only the
// cells that changed, keeps the terminal cursor on the console cursor, turns
// terminal keys into PC keys, waits for input in poll() without spinning,
// asks for a larger terminal while the model does not fit, and turns the end
// signals and a lost terminal into ProgramEnd. At the end it restores the
// terminal and leaves the last screen printed above the shell prompt.
#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <vector>

#include "runtime/screen/colour_map.h"
#include "runtime/signals/end_requests_posix.h"
#include "runtime/terminal/native_terminal.h"
#include "runtime/screen/screen.h"

struct screen;  // curses' SCREEN

namespace km {

class CursesTerminal : public InteractiveTerminal {
 public:
  // Installs the end-signal handlers, then takes over the terminal on stdin
  // and stdout. Throws UnusableTerminal, before anything is drawn, when TERM
  // is unset, unknown to terminfo or names a terminal that cannot address
  // the cursor.
  // One at a time: the signal record and the curses state are per process.
  // The locale is to be set from the environment first (main does): curses
  // draws glyphs beyond ASCII, and tells UTF-8, only in it.
  CursesTerminal();
  // Restores the terminal if finish() was not called (an exception).
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const Screen& screen) override;
  // Throws ProgramEnd{128 + sig, sig} once an end signal came,
  // ProgramEnd{129, SIGHUP} when the terminal is gone, and ProgramEnd{0, 0}
  // with its message when Esc or Q is typed at the request to enlarge it.
  void collectInput(std::vector<InputEvent>& typed) override;
  void waitForInput(int timeoutMs) override;
  void beep() override;

  // Ends curses, then prints the 25 rows of finalScreen with their colours
  // and a line end, so the last screen stays visible; on a terminal narrower
  // than 80 columns each row is cut to what fits. Call it once, last.
  void finish(const Screen& finalScreen) override;

  // Whether glyphs go out as UTF-8 (else as ASCII look-alikes).
  bool utf8() const { return utf8_; }
  // How long an Esc waits for the rest of a key sequence before it counts
  // as Esc alone, in ms: 25, or what the user's ESCDELAY says.
  int escapeDelayMs() const;

 private:
  void setUpColours();
  short pairFor(const CellLook& look);
  int drainInput(std::vector<InputEvent>& typed);
  void followResize();
  void showEnlargeRequest();
  void draw();
  void drawRun(int row, int from, int to);
  void endOnSignal();
  [[noreturn]] void endOnLostTerminal();
  void endCurses();

  PosixEndRequests signals_;  // first: the handlers are in place before curses starts
  ::screen* curses_ = nullptr;
  bool utf8_ = false;
  ColourDepth depth_ = ColourDepth::none;
  std::bitset<128> pairsMade_;  // pairs given their colours so far (of colourPairsNeeded)
  std::array<wchar_t, 256> glyphs_{};

  Screen wanted_;  // the model last handed to present
  // What the curses window holds: blank cells (a space, light grey on
  // black) when it is new or erased, which is how a Screen starts, so only
  // the cells that differ from blank are ever drawn into it.
  Screen shown_;
  bool haveModel_ = false;
  bool tooSmall_ = false;

  std::vector<InputEvent> pending_;  // read while waiting, not yet collected
  bool cursesMayHaveInput_ = false;  // a signal (resize) may have queued a key
  int emptyReads_ = 0;
  std::chrono::steady_clock::time_point lastLook_{};  // last poll for typed input
  bool finished_ = false;
};

}  // namespace km
