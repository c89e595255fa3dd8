// A test driver for the real terminal back end. It draws what the terminal
// tests look for (code page glyphs above 127 and below 32, several colours,
// the bottom-right cell, the cursor in a known cell, twelve filled rows, the
// back end's Esc delay), then shows the decimal codes of every key it reads
// until "x" ends it. The break key shows
// "BREAK PENDING" and ends it, with status 130, at the next key.
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <string>

#include "runtime/console/console.h"
#include "runtime/terminal/curses_terminal.h"
#include "runtime/signals/end_requests.h"
#include "runtime/errors/runtime_error.h"

namespace {

// Where the probe keeps the cursor between keys (row, column from 1).
constexpr int cursorRow = 10;
constexpr int cursorColumn = 20;

void drawTestCard(km::Console& console, const km::CursesTerminal& terminal) {
  console.setTextColour(7, 0);
  console.clearScreen();
  // The bottom-right cell first: writing it scrolls rows 1-24, still empty.
  console.setCursor(25, 80);
  console.writeText("\xdb");
  console.setCursor(1, 1);
  console.writeText("PROBE pid " + std::to_string(getpid()) + " ");
  console.setCursor(2, 1);
  console.writeText("GLYPHS \xdb\xc4\xb3\xc9\xcd\xbb\x01\x02\x03\x7f\xb0\xe1\x82\x9c\xfe END");
  console.setCursor(3, 1);
  console.writeText("COLOURS ");
  struct Sample {
    int foreground, background;
    const char* text;
  } samples[] = {{14, 13, "YM"}, {4, 15, "RG"}, {10, 0, "LG"}, {15, 1, "WB"},
                 {12, 0, "LR"},  {2, 0, "GR"},  {23, 0, "BL"}, {0, 7, "KW"}};
  for (const Sample& sample : samples) {
    console.setTextColour(sample.foreground, sample.background);
    console.writeText(sample.text);
    console.setTextColour(7, 0);
    console.writeText(" ");
  }
  console.writeText("END");
  console.setCursor(4, 1);
  console.writeText("KEYS 0");
  console.setCursor(7, 1);
  console.writeText("ESC DELAY " + std::to_string(terminal.escapeDelayMs()) + " ms");
  // A busy lower half, so that repainting the whole screen costs far more
  // than showing one key.
  for (int row = 12; row <= 23; ++row) {
    console.setCursor(row, 1);
    console.setTextColour(row % 2 == 0 ? 10 : 14, row % 4);
    std::string text = "FILL " + std::to_string(row) + " ";
    while (text.size() < 79) text += static_cast<char>('a' + text.size() % 26);
    console.writeText(text);
  }
  console.setTextColour(7, 0);
  console.setCursor(cursorRow, cursorColumn);
}

std::string codesOf(const std::string& key) {
  std::string codes;
  for (char c : key) codes += " " + std::to_string(static_cast<unsigned char>(c));
  return codes;
}

void run(km::Console& console, const km::CursesTerminal& terminal) {
  drawTestCard(console, terminal);
  int count = 0;
  bool breakShown = false;
  for (;;) {
    std::string key = console.readKeyNoWait();
    if (console.breakRequested() && !breakShown) {
      breakShown = true;
      console.setCursor(6, 1);
      console.writeUnchecked("BREAK PENDING");
      console.setCursor(cursorRow, cursorColumn);
    }
    if (key.empty()) {
      console.waitForKey();
      continue;
    }
    ++count;
    console.setCursor(4, 1);
    std::string line = "KEYS " + std::to_string(count) + " LAST" + codesOf(key) + " .";
    console.writeText(line + std::string(40 - line.size(), ' '));
    console.setCursor(cursorRow, cursorColumn);
    if (key == "x") return;
  }
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");  // as the program does first: the back end draws in the user's locale
  std::set_terminate([] {
    km::restoreTerminalIfActive();
    std::abort();
  });
  km::CursesTerminal terminal;
  km::Console console(terminal);
  km::ProgramEnd end;
  try {
    run(console, terminal);
  } catch (const km::ProgramEnd& caught) {
    end = caught;
  }
  terminal.finish(console.screen());
  if (end.signal != 0) km::reraiseSignal(end.signal);
  return end.status;
}
