// Escaping for messages.
#include "runtime/text/shown_text.h"

namespace km {

namespace {

// The length of the well-formed UTF-8 character at text[at] (lead byte at
// 0x80 or above), or 0 where there is none (a stray continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF, a cut sequence).
size_t utf8CharacterLength(std::string_view text, size_t at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The second byte's range is narrower after some lead bytes.
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  return length;
}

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
      columns.push_back(utf8 || character.size() == 1 ? std::string(character) : std::string("?"));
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
