// CSV text by the few rules of RFC 4180: fields separated by commas, rows
// ended by CR LF, a field quoted (its quotes doubled) when it holds a
// comma, a quote, CR or LF; and text from saved games kept from being run
// as a formula by a spreadsheet.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace km {

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote,
// CR or LF (quotedCsvField always).
inline std::string quotedCsvField(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}
inline std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  return quotedCsvField(text);
}

// A CSV field of text from another player's saved game (a name, a title),
// written so that a spreadsheet shows it as the text it is. A spreadsheet
// runs a cell that begins with =, +, -, @, TAB or CR as a formula, so such
// a field gets a ' before it and is quoted, as the common guidance against
// CSV injection has it: the name =1+1 is the field "'=1+1". A text that
// already begins with ' before one of those characters gets one more, so
// a reader gets every name back by dropping the first ' of a field that
// begins with one or more ' and then one of the six.
inline std::string csvTextField(const std::string& text) {
  size_t first = text.find_first_not_of('\'');
  if (first == std::string::npos || std::string_view("=+-@\t\r").find(text[first]) == std::string_view::npos)
    return csvField(text);
  return quotedCsvField("'" + text);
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
  // Text from a saved game: csvTextField.
  CsvText& text(const std::string& text) {
    separate();
    text_ += csvTextField(text);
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
