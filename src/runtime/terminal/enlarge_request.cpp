// The request to enlarge the terminal, in the width there is.
#include "runtime/terminal/enlarge_request.h"

#include <algorithm>

#include "runtime/screen/screen.h"

namespace km {

namespace {

std::string sizeText(int columns, int rows) { return std::to_string(columns) + "x" + std::to_string(rows); }

// The words of text as lines of at most width characters, the first of at
// most firstWidth; a word longer than its line is cut.
std::vector<std::string> wrappedWords(const std::string& text, size_t width, size_t firstWidth) {
  std::vector<std::string> lines(1);
  auto room = [&] { return lines.size() == 1 ? firstWidth : width; };
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      std::string& line = lines.back();
      size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
      if (needed <= room()) {
        line += (line.empty() ? "" : " ") + word;
        word.clear();
      } else if (line.empty()) {
        line = word.substr(0, room());
        word.erase(0, room());
        lines.emplace_back();
      } else {
        lines.emplace_back();
      }
    }
  }
  if (lines.back().empty() && lines.size() > 1) lines.pop_back();
  return lines;
}

}  // namespace

std::vector<std::string> enlargeRequestLines(int columns, int rows, const std::string& display) {
  std::string request = sizeText(screenColumns, screenRows) + " needed (now " + sizeText(columns, rows) +
                        "): please enlarge the " + display;
  size_t width = static_cast<size_t>(std::max(columns, 1));
  return wrappedWords(request, width, width);
}

std::string enlargeRequestEnd(int columns, int rows, const std::string& display) {
  constexpr size_t nameWidth = sizeof "kestrelmark: " - 1;
  std::string said = "ended at the request to enlarge the " + display + " to " +
                     sizeText(screenColumns, screenRows) + " (it was " + sizeText(columns, rows) + ")";
  size_t width = static_cast<size_t>(std::max(columns, static_cast<int>(nameWidth) + 1));
  std::string text;
  for (const std::string& line : wrappedWords(said, width, width - nameWidth))
    text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace km
