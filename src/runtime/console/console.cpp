// The console's placement rules.
#include "runtime/console/console.h"

#include "runtime/errors/runtime_error.h"
#include "runtime/text/values.h"

namespace km {

namespace {
constexpr int lastRow = screenRows - 1;        // row 25
constexpr int lastScrollRow = screenRows - 2;  // row 24
// Input, signals and resizes all wake the wait; the timeout is only a backstop.
constexpr int idleWaitMs = 10000;
}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::setTextColour(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    raiseError(errIllegalFunctionCall, atTextColour, "a colour outside its range");
  attribute_ =
      static_cast<unsigned char>((foreground & 15) | ((background & 7) << 4) | (foreground >= 16 ? 128 : 0));
}

void Console::clearScreen() {
  for (Cell& cell : screen_.cells) cell = Cell{' ', attribute_};
  screen_.cursorRow = 0;
  screen_.cursorColumn = 0;
}

void Console::setCursor(int row, int column) {
  if (row < 1 || row > screenRows || column < 1 || column > screenColumns)
    raiseError(errIllegalFunctionCall, atCursor, "a cursor position off the screen");
  screen_.cursorRow = row - 1;
  screen_.cursorColumn = column - 1;
}

void Console::writeText(const std::string& text) {
  collect();
  endOnBreak();
  if (screen_.cursorColumn + text.size() > static_cast<size_t>(screenColumns)) writeLineEnd();
  writeBytes(text);
}

void Console::writeWrapping(const std::string& text) {
  collect();
  endOnBreak();
  writeBytes(text);
}

void Console::writeNumber(long long value) { writeText(printForm(value)); }

void Console::writeUnchecked(const std::string& text) { writeBytes(text); }

void Console::writeBytes(const std::string& text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    int& row = screen_.cursorRow;
    int& column = screen_.cursorColumn;
    switch (byte) {
      case 7:
        terminal_.beep();
        break;
      case 9:
        do put(' ');
        while (column % 8 != 0);
        break;
      case 10:
      case 13:
        writeLineEnd();
        break;
      case 11:
        row = 0;
        column = 0;
        break;
      case 12:
        clearScreen();
        break;
      case 28:
        if (column < screenColumns - 1) ++column;
        break;
      case 29:
        if (column > 0) {
          --column;
        } else if (row > 0) {
          --row;
          column = screenColumns - 1;
        }
        break;
      case 30:
        if (row > 0) --row;
        break;
      case 31:
        if (row < lastScrollRow) ++row;
        break;
      default:
        put(byte);
    }
  }
}

void Console::put(unsigned char byte) {
  screen_.at(screen_.cursorRow, screen_.cursorColumn) = Cell{byte, attribute_};
  advance();
}

void Console::advance() {
  if (++screen_.cursorColumn == screenColumns) writeLineEnd();
}

void Console::writeLineEnd() {
  screen_.cursorColumn = 0;
  if (screen_.cursorRow < lastScrollRow) {
    ++screen_.cursorRow;
  } else {
    scroll();
    screen_.cursorRow = lastScrollRow;
  }
}

void Console::scroll() {
  for (int r = 0; r < lastScrollRow; ++r)
    for (int c = 0; c < screenColumns; ++c) screen_.at(r, c) = screen_.at(r + 1, c);
  for (int c = 0; c < screenColumns; ++c) screen_.at(lastScrollRow, c) = Cell{' ', attribute_};
  static_assert(lastRow == lastScrollRow + 1, "row 25 lies below the scrolling rows");
}

void Console::collect() {
  incoming_.clear();
  terminal_.collectInput(incoming_);
  for (InputEvent& event : incoming_) {
    if (event.isBreak)
      breakRequested_ = true;
    else
      keys_.push_back(std::move(event.key));
  }
}

void Console::endOnBreak() {
  if (!breakRequested_) return;
  keys_.clear();
  throw ProgramEnd{130, 0};
}

std::string Console::readKeyNoWait() {
  collect();
  if (keys_.empty()) {
    show();
    return {};
  }
  endOnBreak();
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// Takes nothing from the terminal itself: whatever arrived since the last
// read (the break key included) wakes the wait at once, and the next console
// call deals with it.
void Console::waitForKey() {
  if (!keys_.empty()) return;
  show();
  terminal_.waitForInput(idleWaitMs);
}

std::string Console::readKeyWaiting() {
  std::string key = readKeyNoWait();
  while (key.empty()) {
    waitForKey();
    key = readKeyNoWait();
  }
  return key;
}

void Console::show() {
  if (presentedOnce_ && presented_ == screen_) return;
  terminal_.present(screen_);
  presented_ = screen_;
  presentedOnce_ = true;
}

}  // namespace km
