// Escaping for messages.
#include "runtime/text/shown_text.h"

#include "runtime/text/cp437_glyphs.h"
#include "runtime/text/utf8_text.h"

namespace km {

namespace {

void appendEscaped(std::string& shown, unsigned char byte) {
  constexpr const char* digits = "0123456789abcdef";
  shown += "\\x";
  shown += digits[byte >> 4];
  shown += digits[byte & 0x0F];
}

// Calls each(bytes, safe) for each character of text in turn: a safe one
// (printable ASCII or a well-formed UTF-8 character that is no C1
// control), or an unsafe one (a control byte, a C1 control with both its
// bytes, or a byte of no well-formed character).
template <typename Each>
void forEachCharacter(std::string_view text, Each each) {
  size_t at = 0;
  while (at < text.size()) {
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      each(text.substr(at, 1), true);
      ++at;
      continue;
    }
    size_t length = byte >= 0x80 ? utf8CharacterLength(text, at) : 0;
    bool c1Control = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    each(text.substr(at, length == 0 ? 1 : length), length != 0 && !c1Control);
    at += length == 0 ? 1 : length;
  }
}

}  // namespace

std::string shownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  forEachCharacter(text, [&](std::string_view character, bool safe) {
    if (safe)
      shown.append(character);
    else
      for (char byte : character) appendEscaped(shown, static_cast<unsigned char>(byte));
  });
  return shown;
}

std::vector<std::string> shownColumns(std::string_view text, bool utf8, UnsafeShown unsafe) {
  std::vector<std::string> columns;
  forEachCharacter(text, [&](std::string_view character, bool safe) {
    if (safe) {
      columns.push_back(utf8 || character.size() == 1
                            ? std::string(character)
                            : std::string(1, asciiLookAlike(utf8CodePoint(character))));
    } else if (unsafe == UnsafeShown::questionMark) {
      columns.push_back("?");
    } else {
      std::string escapes;
      for (char byte : character) appendEscaped(escapes, static_cast<unsigned char>(byte));
      for (char c : escapes) columns.push_back(std::string(1, c));
    }
  });
  return columns;
}

}  // namespace km
