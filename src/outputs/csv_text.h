// CSV text by the few rules of RFC 4180: fields separated by commas, rows
// ended by CR LF, a field quoted (its quotes doubled) when it holds a
// comma, a quote, CR or LF.
#pragma once

#include <string>
#include <utility>

namespace km {

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote,
// CR or LF.
inline std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// A CSV document built row by row: a header line, then fields and row ends;
// or, without a header, rows of a document written in parts.
class CsvText {
 public:
  CsvText() = default;
  explicit CsvText(const char* header) : text_(std::string(header) + "\r\n") {}
  CsvText& field(const std::string& text) {
    separate();
    text_ += csvField(text);
    return *this;
  }
  CsvText& field(int number) {
    separate();
    text_ += std::to_string(number);
    return *this;
  }
  void endRow() {
    text_ += "\r\n";
    rowStarted_ = false;
  }
  std::string take() { return std::move(text_); }

 private:
  void separate() {
    if (rowStarted_) text_ += ',';
    rowStarted_ = true;
  }
  std::string text_;
  bool rowStarted_ = false;
};

}  // namespace km
