// The Windows console back end.
#include "runtime/terminal/win_console_terminal.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "runtime/terminal/win_console_key_decoder.h"
#include "runtime/screen/cp437.h"
#include "runtime/terminal/enlarge_request.h"
#include "runtime/errors/runtime_error.h"

namespace km {

struct SavedConsole {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  WORD attributes = 7;
  bool active = false;  // the console is ours until it is put back
};

namespace {

// The end status of a program whose console was closed: that of a hangup.
constexpr int closedStatus = 129;
// The console is asked for typed keys at most this often while drawing: the
// console looks for input at every write.
constexpr auto lookInterval = std::chrono::milliseconds(2);
constexpr DWORD recordsPerRead = 64;
constexpr int maxReadsPerCall = 64;  // endless input cannot hold the program in one call
constexpr WORD blinkBit = 0x80;

// The console a WinConsoleTerminal holds, for restoreTerminalIfActive.
SavedConsole* activeConsole = nullptr;

CONSOLE_SCREEN_BUFFER_INFO bufferInfo(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output, &info))
    throw std::runtime_error("cannot read the console's size (error " + std::to_string(GetLastError()) + ")");
  return info;
}

int windowColumnsOf(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return info.srWindow.Right - info.srWindow.Left + 1;
}
int windowRowsOf(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}

void putBack(SavedConsole& saved) noexcept {
  if (!saved.active) return;
  saved.active = false;
  SetConsoleMode(saved.input, saved.inputMode);
  SetConsoleMode(saved.output, saved.outputMode);
  SetConsoleCursorInfo(saved.output, &saved.cursor);
  SetConsoleTextAttribute(saved.output, saved.attributes);
  if (activeConsole == &saved) activeConsole = nullptr;
}

}  // namespace

WinConsoleTerminal::WinConsoleTerminal() : saved_(std::make_unique<SavedConsole>()) {
  SavedConsole& saved = *saved_;
  saved.input = GetStdHandle(STD_INPUT_HANDLE);
  saved.output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!GetConsoleMode(saved.input, &saved.inputMode) || !GetConsoleMode(saved.output, &saved.outputMode))
    throw std::runtime_error("the standard input and output are no console");
  CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo(saved.output);
  GetConsoleCursorInfo(saved.output, &saved.cursor);
  saved.attributes = info.wAttributes;

  saved.active = true;
  activeConsole = &saved;
  // Keys and size changes as records, Ctrl+C to the handler; no mouse, and
  // no quick-edit selection, which would hold the program's output.
  SetConsoleMode(saved.input, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  SetConsoleMode(saved.output, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
  CONSOLE_CURSOR_INFO cursor = saved.cursor;
  cursor.bVisible = TRUE;
  SetConsoleCursorInfo(saved.output, &cursor);

  // The screen goes on fresh rows from the cursor's row down, and the window
  // is moved to show them from its top: what was there before stays above.
  windowColumns_ = windowColumnsOf(info);
  windowRows_ = windowRowsOf(info);
  int bufferRows = info.dwSize.Y;
  int top = info.dwCursorPosition.Y + (info.dwCursorPosition.X > 0 ? 1 : 0);
  int needed = std::max(windowRows_, screenRows);
  if (top + needed > bufferRows) {
    int by = std::min(top, top + needed - bufferRows);
    SMALL_RECT all{0, 0, static_cast<SHORT>(info.dwSize.X - 1), static_cast<SHORT>(bufferRows - 1)};
    CHAR_INFO fill{};
    fill.Char.UnicodeChar = L' ';
    fill.Attributes = saved.attributes;
    ScrollConsoleScreenBufferW(saved.output, &all, nullptr, COORD{0, static_cast<SHORT>(-by)}, &fill);
    top -= by;
  }
  SMALL_RECT window{info.srWindow.Left, static_cast<SHORT>(top), info.srWindow.Right,
                    static_cast<SHORT>(std::min(top + windowRows_, bufferRows) - 1)};
  SetConsoleWindowInfo(saved.output, TRUE, &window);
  originRow_ = top;
  originColumn_ = info.srWindow.Left;
  clearWindow();
  tooSmall_ = windowColumns_ < screenColumns || windowRows_ < screenRows;
  if (tooSmall_) showEnlargeRequest();
}

WinConsoleTerminal::~WinConsoleTerminal() {
  if (finished_) return;
  putBack(*saved_);
  signals_.release();
  // A close that came after the last input call still ends the program.
  if (int event = signals_.pending()) reraiseSignal(event);
}

void WinConsoleTerminal::clearWindow() {
  DWORD written = 0;
  for (int row = 0; row < windowRows_; ++row) {
    COORD start{static_cast<SHORT>(originColumn_), static_cast<SHORT>(originRow_ + row)};
    FillConsoleOutputCharacterW(saved_->output, L' ', static_cast<DWORD>(windowColumns_), start, &written);
    FillConsoleOutputAttribute(saved_->output, saved_->attributes, static_cast<DWORD>(windowColumns_), start,
                               &written);
  }
}

void WinConsoleTerminal::present(const Screen& screen) {
  wanted_ = screen;
  haveModel_ = true;
  if (tooSmall_) return;  // drawn in full once the window is large enough
  draw(!drawn_);
}

void WinConsoleTerminal::draw(bool everything) {
  forEachChangedRun(wanted_, shown_, everything,
                    [&](int row, int from, int to) { writeRun(wanted_, row, from, to); });
  shown_ = wanted_;
  drawn_ = true;
  placeCursor();
}

void WinConsoleTerminal::writeRun(const Screen& screen, int row, int from, int to) {
  CHAR_INFO cells[screenColumns];
  for (int column = from; column < to; ++column) {
    const Cell& cell = screen.at(row, column);
    cells[column - from].Char.UnicodeChar = static_cast<WCHAR>(cp437CodePoint(cell.character));
    cells[column - from].Attributes = static_cast<WORD>(cell.attribute & ~blinkBit);
  }
  SMALL_RECT region{static_cast<SHORT>(originColumn_ + from), static_cast<SHORT>(originRow_ + row),
                    static_cast<SHORT>(originColumn_ + to - 1), static_cast<SHORT>(originRow_ + row)};
  WriteConsoleOutputW(saved_->output, cells, COORD{static_cast<SHORT>(to - from), 1}, COORD{0, 0}, &region);
}

void WinConsoleTerminal::placeCursor() {
  COORD at{static_cast<SHORT>(originColumn_ + wanted_.cursorColumn),
           static_cast<SHORT>(originRow_ + wanted_.cursorRow)};
  SetConsoleCursorPosition(saved_->output, at);
}

void WinConsoleTerminal::showEnlargeRequest() {
  clearWindow();
  std::vector<std::string> lines = enlargeRequestLines(windowColumns_, windowRows_, "console window");
  int shown = std::clamp(static_cast<int>(lines.size()), 1, std::max(windowRows_, 1));
  int width = std::max(windowColumns_, 1);
  for (int row = 0; row < shown; ++row) {
    const std::string& line = lines[static_cast<size_t>(row)];  // ASCII
    std::wstring text(line.begin(), line.begin() + std::min(static_cast<int>(line.size()), width));
    DWORD written = 0;
    COORD start{static_cast<SHORT>(originColumn_), static_cast<SHORT>(originRow_ + row)};
    WriteConsoleOutputCharacterW(saved_->output, text.data(), static_cast<DWORD>(text.size()), start,
                                 &written);
  }
  int lastLength = static_cast<int>(lines[static_cast<size_t>(shown - 1)].size());
  COORD cursor{static_cast<SHORT>(originColumn_ + std::min(lastLength, width - 1)),
               static_cast<SHORT>(originRow_ + shown - 1)};
  SetConsoleCursorPosition(saved_->output, cursor);
}

bool WinConsoleTerminal::followWindowSize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(saved_->output, &info)) return false;
  if (windowColumnsOf(info) == windowColumns_ && windowRowsOf(info) == windowRows_) return false;
  // A new size: the screen is drawn again from scratch at the window's top.
  windowColumns_ = windowColumnsOf(info);
  windowRows_ = windowRowsOf(info);
  originRow_ = info.srWindow.Top;
  originColumn_ = info.srWindow.Left;
  tooSmall_ = windowColumns_ < screenColumns || windowRows_ < screenRows;
  drawn_ = false;
  if (tooSmall_) {
    showEnlargeRequest();
  } else {
    clearWindow();
    if (haveModel_) draw(true);
  }
  return true;
}

void WinConsoleTerminal::readEvents(std::vector<InputEvent>& typed) {
  bool resized = false;
  for (int reads = 0; reads < maxReadsPerCall; ++reads) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(saved_->input, &waiting)) endOnLostConsole();
    if (waiting == 0) break;
    INPUT_RECORD records[recordsPerRead];
    DWORD got = 0;
    if (!ReadConsoleInputW(saved_->input, records, recordsPerRead, &got)) endOnLostConsole();
    if (got == 0) break;
    for (DWORD i = 0; i < got; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
      if (record.EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      std::optional<InputEvent> event =
          decodeConsoleKey({key.bKeyDown != FALSE, key.wVirtualKeyCode,
                            static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState});
      if (!event) continue;
      // While the screen is not in view, keys are not passed on: nothing the
      // user cannot see may change. The break key still is, and the keys
      // that leave the request end the program.
      if (tooSmall_ && !event->isBreak) {
        if (leavesEnlargeRequest(*event))
          throw ProgramEnd{0, 0, enlargeRequestEnd(windowColumns_, windowRows_, "console window")};
        continue;
      }
      for (WORD repeat = std::max<WORD>(key.wRepeatCount, 1); repeat > 0; --repeat) typed.push_back(*event);
    }
  }
  if (resized) followWindowSize();
  if (signals_.takeBreak()) typed.push_back(InputEvent{"", true});
}

void WinConsoleTerminal::collectInput(std::vector<InputEvent>& typed) {
  endOnClose();
  for (InputEvent& event : pending_) typed.push_back(std::move(event));
  pending_.clear();
  auto now = std::chrono::steady_clock::now();
  if (now - lastLook_ < lookInterval) return;
  lastLook_ = now;
  readEvents(typed);
  endOnClose();
}

void WinConsoleTerminal::waitForInput(int timeoutMs) {
  endOnClose();
  readEvents(pending_);
  if (!pending_.empty()) return;
  HANDLE watched[2] = {saved_->input, signals_.wakeEvent()};
  if (WaitForMultipleObjects(2, watched, FALSE, timeoutMs < 0 ? 0 : static_cast<DWORD>(timeoutMs)) ==
      WAIT_FAILED)
    endOnLostConsole();
  lastLook_ = {};  // the next collectInput looks at once
  // Not every console reports a smaller window as an event: look at each wake.
  followWindowSize();
  endOnClose();
}

void WinConsoleTerminal::beep() {
  DWORD written = 0;
  WriteConsoleW(saved_->output, L"\a", 1, &written, nullptr);
}

void WinConsoleTerminal::endOnLostConsole() { throw ProgramEnd{closedStatus, CTRL_CLOSE_EVENT}; }

void WinConsoleTerminal::endOnClose() {
  if (signals_.pending() == 0) return;
  if (int event = signals_.take()) throw ProgramEnd{closedStatus, event};
}

void WinConsoleTerminal::finish(const Screen& finalScreen) {
  if (finished_) return;
  finished_ = true;
  if (tooSmall_)
    leaveEnlargeRequest();
  else
    leaveFinalScreen(finalScreen);
  putBack(*saved_);
  signals_.release();
  if (int event = signals_.pending()) reraiseSignal(event);
}

void WinConsoleTerminal::leaveFinalScreen(const Screen& finalScreen) {
  wanted_ = finalScreen;
  draw(true);
  // The prompt goes on the row below the screen, scrolling when it is the
  // buffer's last.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(saved_->output, &info)) {
    int lastRow = std::min(originRow_ + screenRows - 1, info.dwSize.Y - 1);
    SetConsoleCursorPosition(saved_->output, COORD{0, static_cast<SHORT>(lastRow)});
    DWORD written = 0;
    WriteConsoleW(saved_->output, L"\n", 1, &written, nullptr);
  }
}

// At the request to enlarge the window the screen was never in view: the
// request goes, and what follows (the line saying why the program ended)
// starts at the window's top.
void WinConsoleTerminal::leaveEnlargeRequest() {
  clearWindow();
  SetConsoleCursorPosition(saved_->output,
                           COORD{static_cast<SHORT>(originColumn_), static_cast<SHORT>(originRow_)});
}

void restoreTerminalIfActive() noexcept {
  if (activeConsole != nullptr) putBack(*activeConsole);
}

}  // namespace km
