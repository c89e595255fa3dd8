// The real back end on Windows: the console the program runs in, drawn with
// the console's own cell API. The 80x25 cell model sits at the top-left of
// the console window, on fresh rows below what was there before; only the
// cells that changed are written; code page 437 glyphs go out as their
// Unicode characters and the attribute byte as the console's attribute bits
// (bit 7, blink on the PC, would be a bright background here and is left
// out). Keys come from the console's key records through the console key
// decoder; waiting for input is a wait on the input handle. Ctrl+C and
// Ctrl+Break reach a console control handler and become the break key;
// closing the console window, logging off or shutting down end the program.
// At the end the console's modes, cursor and colours are put back and the
// last screen stays in view, with the prompt below it.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "runtime/signals/end_requests_windows.h"
#include "runtime/terminal/native_terminal.h"
#include "runtime/screen/screen.h"

namespace km {

struct SavedConsole;  // the console's settings at start, put back at the end

class WinConsoleTerminal : public InteractiveTerminal {
 public:
  // Takes over the console on the standard input and output. Throws
  // std::runtime_error when either is no console. One at a time: the
  // control handler's record is per process.
  WinConsoleTerminal();
  // Puts the console back if finish() was not called (an exception).
  ~WinConsoleTerminal() override;
  WinConsoleTerminal(const WinConsoleTerminal&) = delete;
  WinConsoleTerminal& operator=(const WinConsoleTerminal&) = delete;

  void present(const Screen& screen) override;
  // Throws ProgramEnd{0, 0} with its message when Esc or Q is typed at the
  // request to enlarge the window, and ProgramEnd{129, event} once the
  // console is being closed (window
  // closed, log-off, shutdown) or its input is gone.
  void collectInput(std::vector<InputEvent>& typed) override;
  void waitForInput(int timeoutMs) override;
  void beep() override;

  // Shows finalScreen, puts the console back and leaves the cursor on the
  // row below the screen. Call it once, last.
  void finish(const Screen& finalScreen) override;

 private:
  void readEvents(std::vector<InputEvent>& typed);
  bool followWindowSize();
  void showEnlargeRequest();
  // The window as finish leaves it: the final screen, or no request.
  void leaveFinalScreen(const Screen& finalScreen);
  void leaveEnlargeRequest();
  void clearWindow();
  void draw(bool everything);
  void writeRun(const Screen& screen, int row, int from, int to);
  void placeCursor();
  void endOnClose();
  // The console's input is gone without a close event: ends as a close.
  [[noreturn]] void endOnLostConsole();

  WinEndRequests signals_;               // first: the handler is in place before the console is changed
  std::unique_ptr<SavedConsole> saved_;  // also holds the console handles
  int originRow_ = 0;                    // buffer row of the model's row 1
  int originColumn_ = 0;                 // buffer column of the model's column 1
  int windowColumns_ = 0;
  int windowRows_ = 0;

  Screen wanted_;  // the model last handed to present
  Screen shown_;   // what the console holds, when drawn_
  bool haveModel_ = false;
  bool drawn_ = false;
  bool tooSmall_ = false;

  std::vector<InputEvent> pending_;  // read while waiting, not yet collected
  std::chrono::steady_clock::time_point lastLook_{};
  bool finished_ = false;
};

}  // namespace km
