// The text console: an 80x25 screen with a current attribute and a cursor,
// written by a handful of operations whose placement rules (fit check, wrap
// after column 80, scrolling of rows 1-24 with row 25 fixed, TAB stops,
// control codes) decide what the user sees; and the keyboard read that never
// waits, with the break key turned into a program end.
#pragma once

#include <deque>
#include <string>

#include "runtime/screen/screen.h"
#include "runtime/terminal/terminal.h"

namespace km {

class Console {
 public:
  explicit Console(Terminal& terminal);

  // Foreground 0..31 (16..31 blink), background 0..15 (low three bits kept).
  void setTextColour(int foreground, int background);
  void clearScreen();
  // Row 1..25, column 1..80.
  void setCursor(int row, int column);
  void writeText(const std::string& text);
  // Writes text as writeText would one character at a time: without the fit
  // check, so that it wraps where the row ends.
  void writeWrapping(const std::string& text);
  void writeLineEnd();
  void writeNumber(long long value);
  // Writes without the fit check and without looking at the break request:
  // the fatal-error report.
  void writeUnchecked(const std::string& text);

  // "" when no key is waiting, else the oldest key: one character, or NUL +
  // scan code. Ends the program when the break key was pressed.
  std::string readKeyNoWait();
  // Idle wait between polls: shows the screen, then sleeps until input may
  // be there. Visible behaviour is that of a polling loop.
  void waitForKey();
  // Polls readKeyNoWait until a key comes, sleeping between polls: a key
  // already waiting is taken at once.
  std::string readKeyWaiting();
  // Presents the screen if it changed since it was last presented.
  void show();

  const Screen& screen() const { return screen_; }
  unsigned char attribute() const { return attribute_; }
  bool breakRequested() const { return breakRequested_; }

 private:
  void collect();
  void endOnBreak();
  void put(unsigned char byte);
  void advance();
  void scroll();
  void writeBytes(const std::string& text);

  Terminal& terminal_;
  Screen screen_;
  Screen presented_;
  bool presentedOnce_ = false;
  unsigned char attribute_ = 7;
  bool breakRequested_ = false;
  std::deque<std::string> keys_;
  std::vector<InputEvent> incoming_;
};

}  // namespace km
