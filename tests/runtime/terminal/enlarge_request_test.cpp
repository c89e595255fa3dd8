// The request to enlarge a small terminal, and the line after quitting at
// it: each fits the width there is, the size needed first.
#include "runtime/terminal/enlarge_request.h"

#include <gtest/gtest.h>

#include <sstream>

namespace km {
namespace {

using Lines = std::vector<std::string>;

TEST(EnlargeRequest, FitsEveryWidthTheSizeNeededFirst) {
  struct Case {
    int columns, rows;
    const char* display;
    Lines lines;
  } cases[] = {
      {79, 25, "terminal", {"80x25 needed (now 79x25): please enlarge the terminal"}},
      {40, 20, "terminal", {"80x25 needed (now 40x20): please enlarge", "the terminal"}},
      {20, 10, "terminal", {"80x25 needed (now", "20x10): please", "enlarge the terminal"}},
      {20, 10, "console window", {"80x25 needed (now", "20x10): please", "enlarge the console", "window"}},
      {200, 5, "terminal", {"80x25 needed (now 200x5): please enlarge the terminal"}},
      // Narrower still, a word is cut rather than lost.
      {5,
       3,
       "terminal",
       {"80x25", "neede", "d", "(now", "5x3):", "pleas", "e", "enlar", "ge", "the", "termi", "nal"}},
  };
  for (const Case& c : cases) {
    Lines lines = enlargeRequestLines(c.columns, c.rows, c.display);
    EXPECT_EQ(lines, c.lines) << c.columns << "x" << c.rows;
    for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), c.columns) << line;
  }
}

TEST(EnlargeRequest, TheLineAfterQuittingFitsWithTheProgramsName) {
  for (int columns : {20, 33, 40, 60, 79, 80, 120}) {
    std::string said = "kestrelmark: " + enlargeRequestEnd(columns, 10, "console window");
    std::istringstream lines(said);
    std::string line, joined;
    while (std::getline(lines, line)) {
      EXPECT_LE(static_cast<int>(line.size()), columns) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "kestrelmark: ended at the request to enlarge the console window to 80x25 (it was " +
                          std::to_string(columns) + "x10)");
  }
}

}  // namespace
}  // namespace km
