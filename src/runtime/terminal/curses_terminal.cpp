// The ncursesw back end.
#include "runtime/terminal/curses_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include "runtime/screen/cp437.h"
#include "runtime/terminal/enlarge_request.h"
#include "runtime/terminal/curses_key_decoder.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/screen/screen_dump.h"

// Last: its capability macros (columns, lines, ...) would rename names in
// the headers above.
#include <term.h>

namespace km {

namespace {

// Whether curses holds the terminal, for restoreTerminalIfActive.
bool cursesActive = false;

constexpr int shortEscapeDelayMs = 25;
// poll() says there is input yet getch finds none this many times in a row:
// the terminal is gone (end of file), whatever the kernel says.
constexpr int lostAfterEmptyReads = 100;
// At most this many codes are read per call, so endless input cannot hold
// the program inside one call.
constexpr int maxCodesPerDrain = 4096;
constexpr short inputEvents = POLLIN;
constexpr auto lookInterval = std::chrono::milliseconds(2);
constexpr short lostEvents = POLLHUP | POLLERR | POLLNVAL;

attr_t cursesAttributes(const CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  return attributes;
}

// The PC key of a code curses gave a key of the terminal's own description
// (xterm's modified cursor keys), known by its terminfo name.
std::optional<std::string> namedKey(int code) {
  const char* name = keyname(code);
  if (name == nullptr) return std::nullopt;
  return decodeCursesKeyName(name);
}

// The terminal's width now, which a resize may have changed since curses
// last looked; the screen's own width when the terminal does not say.
int terminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return screenColumns;
  return size.ws_col;
}

std::string termName() {
  const char* term = std::getenv("TERM");
  return term ? term : "";
}

// Why the terminal type TERM names cannot show the screen, or "" when it can.
// Looked up before curses starts, so that nothing is drawn on a terminal
// that would show it as garbage and the terminal is left as it is. curses
// then reads the entry again; asking newterm first would spare that read,
// but a newterm that fails (an unknown type) loses memory of its own.
std::string terminalTypeProblem(const std::string& term) {
  if (term.empty()) return "TERM is not set, so the terminal's type is unknown";
  int found = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &found) != OK) {
    if (found < 0) return "TERM=" + term + ": no terminfo database to look the terminal type up in";
    return "TERM=" + term + ": unknown terminal type (no terminfo entry)";
  }
  const bool addressesCursor = cursor_address != nullptr && cursor_address != reinterpret_cast<char*>(-1);
  del_curterm(set_curterm(nullptr));
  if (!addressesCursor)
    return "TERM=" + term +
           ": the terminal cannot move the cursor (no cursor addressing in its terminfo entry)";
  return "";
}

// Writes text to stdout in as few calls as the terminal takes: stdout on a
// terminal is line buffered, which would cost a system call a row.
void writeWhole(const std::string& text) {
  std::fflush(stdout);
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more can be shown
    done += static_cast<size_t>(n);
  }
}

}  // namespace

CursesTerminal::CursesTerminal() {
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int byte = 0; byte < 256; ++byte)
    glyphs_[byte] = utf8_ ? static_cast<wchar_t>(cp437CodePoint(static_cast<unsigned char>(byte)))
                          : static_cast<wchar_t>(cp437Ascii(static_cast<unsigned char>(byte)));

  const std::string term = termName();
  if (std::string problem = terminalTypeProblem(term); !problem.empty()) throw UnusableTerminal(problem);
  curses_ = newterm(term.c_str(), stdout, stdin);
  if (curses_ == nullptr) throw UnusableTerminal("TERM=" + term + ": curses cannot use this terminal");
  cursesActive = true;
  set_term(curses_);
  raw();  // Ctrl+C arrives as the byte 3, the break key, not as SIGINT
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(shortEscapeDelayMs);
  curs_set(1);
  // The window starts out marked as changed, and the first getch would draw
  // it: a key typed before the first screen would cost a blank screen sent
  // to the terminal. The first screen drawn clears the terminal anyway.
  untouchwin(stdscr);
  setUpColours();
  tooSmall_ = LINES < screenRows || COLS < screenColumns;
  if (tooSmall_) showEnlargeRequest();
}

CursesTerminal::~CursesTerminal() {
  if (finished_) return;
  endCurses();
  signals_.release();
  // A signal that came after the last input call still ends the program.
  if (int sig = signals_.pending()) reraiseSignal(sig);
}

void CursesTerminal::setUpColours() {
  if (!has_colors() || start_color() != OK) return;
  // Pair 0 becomes light grey on black, the PC's own default; the terminal's
  // default colours (use_default_colors) would give a PC screen the wrong
  // background.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  depth_ = colourDepthFor(COLORS, COLOR_PAIRS);
}

// Each pair gets its colours when a cell first needs it: a screen uses a
// few of the 128, and setting up all of them is a good part of start-up.
short CursesTerminal::pairFor(const CellLook& look) {
  if (look.pair > 0 && look.pair < colourPairsNeeded(depth_) && !pairsMade_[look.pair]) {
    PairColours colours = coloursOfPair(look.pair);
    init_pair(static_cast<short>(look.pair), static_cast<short>(colours.foreground),
              static_cast<short>(colours.background));
    pairsMade_[look.pair] = true;
  }
  return static_cast<short>(look.pair);
}

void CursesTerminal::present(const Screen& screen) {
  wanted_ = screen;
  haveModel_ = true;
  if (tooSmall_) return;  // drawn in full once the terminal is large enough
  draw();
}

void CursesTerminal::draw() {
  forEachChangedRun(wanted_, shown_, false, [&](int row, int from, int to) { drawRun(row, from, to); });
  shown_ = wanted_;
  wmove(stdscr, wanted_.cursorRow, wanted_.cursorColumn);
  wrefresh(stdscr);
}

void CursesTerminal::drawRun(int row, int from, int to) {
  cchar_t cells[screenColumns];
  // Cells side by side mostly share one attribute: its look is worked out
  // where the attribute changes.
  int lookedUp = -1;
  attr_t attributes = A_NORMAL;
  short pair = 0;
  for (int column = from; column < to; ++column) {
    const Cell& cell = wanted_.at(row, column);
    if (cell.attribute != lookedUp) {
      CellLook look = cellLookOf(cell.attribute, depth_);
      attributes = cursesAttributes(look);
      pair = pairFor(look);
      lookedUp = cell.attribute;
    }
    wchar_t text[2] = {glyphs_[cell.character], L'\0'};
    setcchar(&cells[column - from], text, attributes, pair, nullptr);
  }
  // Neither moves the cursor nor wraps, so the bottom-right cell is drawn
  // like any other.
  mvwadd_wchnstr(stdscr, row, from, cells, to - from);
}

void CursesTerminal::showEnlargeRequest() {
  werase(stdscr);
  // (term.h makes "lines" and "columns" macros.)
  std::vector<std::string> request = enlargeRequestLines(COLS, LINES, "terminal");
  int shown = std::clamp(static_cast<int>(request.size()), 1, std::max(LINES, 1));
  int width = std::max(COLS, 1);
  for (int row = 0; row < shown; ++row) mvwaddnstr(stdscr, row, 0, request[row].c_str(), width);
  wmove(stdscr, shown - 1, std::min<int>(static_cast<int>(request[shown - 1].size()), width - 1));
  wrefresh(stdscr);
}

void CursesTerminal::followResize() {
  // curses has already taken the new size. Whatever the terminal kept of the
  // old picture is repainted from scratch.
  tooSmall_ = LINES < screenRows || COLS < screenColumns;
  clearok(curscr, TRUE);
  if (tooSmall_) {
    showEnlargeRequest();
    return;
  }
  werase(stdscr);
  shown_ = Screen{};
  if (haveModel_)
    draw();
  else
    wrefresh(stdscr);
}

int CursesTerminal::drainInput(std::vector<InputEvent>& typed) {
  int codes = 0;
  bool noneWaiting = false;
  // Codes read but not yet turned into a key: an escape sequence or a UTF-8
  // character takes several, and what follows an Esc alone is the next key.
  std::vector<int> held;
  auto readCode = [&] {
    if (noneWaiting || codes >= maxCodesPerDrain) return false;
    int code = wgetch(stdscr);
    if (code == ERR) {
      noneWaiting = true;
      return false;
    }
    ++codes;
    held.push_back(code);
    return true;
  };
  while (!held.empty() || readCode()) {
    int first = held.front();
    if (first == KEY_RESIZE) {
      held.erase(held.begin());
      followResize();
      continue;
    }
    std::optional<InputEvent> event;
    std::size_t used = 1;
    std::optional<std::string> named;
    if (first > KEY_MAX && (named = namedKey(first))) {
      event = InputEvent{std::move(*named), false};
    } else {
      // The rest of a key curses did not match is already in its queue.
      GroupedKey grouped = groupKey(held, utf8_, false);
      while (grouped.needMore && readCode()) grouped = groupKey(held, utf8_, false);
      if (grouped.needMore) grouped = groupKey(held, utf8_, true);
      event = std::move(grouped.event);
      used = grouped.used;
    }
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(used));
    if (!event) continue;
    // While the screen is not in view, keys are not passed on: nothing the
    // user cannot see may change. The break key still is, and the keys that
    // leave the request end the program.
    if (tooSmall_ && !event->isBreak) {
      if (leavesEnlargeRequest(*event)) throw ProgramEnd{0, 0, enlargeRequestEnd(COLS, LINES, "terminal")};
      continue;
    }
    typed.push_back(std::move(*event));
  }
  cursesMayHaveInput_ = !noneWaiting;
  return codes;
}

void CursesTerminal::collectInput(std::vector<InputEvent>& typed) {
  endOnSignal();
  for (InputEvent& event : pending_) typed.push_back(std::move(event));
  pending_.clear();

  // The console looks for input at every write; drawing a screen makes
  // hundreds of writes in a row, so the terminal is asked at most once in a
  // short while. Waiting for input always asks it.
  auto now = std::chrono::steady_clock::now();
  if (!cursesMayHaveInput_ && now - lastLook_ < lookInterval) return;
  lastLook_ = now;

  pollfd terminal = {STDIN_FILENO, inputEvents, 0};
  int ready = poll(&terminal, 1, 0);
  if (ready < 0) {
    if (errno != EINTR) endOnLostTerminal();
    cursesMayHaveInput_ = true;
  }
  bool readable = ready > 0 && (terminal.revents & inputEvents) != 0;
  bool lost = ready > 0 && (terminal.revents & lostEvents) != 0;
  if (!readable && !lost && !cursesMayHaveInput_) return;

  int codes = drainInput(typed);
  if (codes > 0) {
    emptyReads_ = 0;
  } else if (lost || (readable && ++emptyReads_ >= lostAfterEmptyReads)) {
    endOnLostTerminal();
  }
  endOnSignal();
}

void CursesTerminal::waitForInput(int timeoutMs) {
  endOnSignal();
  // A resize may have been noted by curses while the program was busy; it
  // shows up only through getch, so look once before sleeping.
  int codes = drainInput(pending_);
  if (!pending_.empty()) return;

  pollfd watched[2] = {{STDIN_FILENO, inputEvents, 0}, {signals_.wakeFd(), POLLIN, 0}};
  int ready = poll(watched, 2, timeoutMs < 0 ? 0 : timeoutMs);
  if (ready < 0) {
    if (errno != EINTR) endOnLostTerminal();
    cursesMayHaveInput_ = true;  // SIGWINCH, most likely
  }
  endOnSignal();
  if (ready > 0 && codes == 0 && (watched[0].revents & lostEvents) != 0) endOnLostTerminal();
}

void CursesTerminal::beep() { ::beep(); }

int CursesTerminal::escapeDelayMs() const { return get_escdelay(); }

void CursesTerminal::endOnSignal() {
  if (signals_.pending() == 0) return;
  int sig = signals_.take();
  if (sig != 0) throw ProgramEnd{128 + sig, sig};
}

void CursesTerminal::endOnLostTerminal() { throw ProgramEnd{128 + SIGHUP, SIGHUP}; }

void CursesTerminal::endCurses() {
  if (curses_ == nullptr) return;
  endwin();
  cursesActive = false;
  delscreen(curses_);
  curses_ = nullptr;
}

void CursesTerminal::finish(const Screen& finalScreen) {
  if (finished_) return;
  finished_ = true;
  endCurses();
  // At the request to enlarge the terminal the screen was never in view:
  // only the line that says why the program ended follows.
  if (!tooSmall_) writeWhole(dumpScreen(finalScreen, depth_, utf8_, terminalColumns()));
  signals_.release();
  if (int sig = signals_.pending()) reraiseSignal(sig);
}

void restoreTerminalIfActive() noexcept {
  if (!cursesActive) return;
  cursesActive = false;
  endwin();
}

}  // namespace km
