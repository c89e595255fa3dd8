// UTF-8 characters: where one ends and which code point it is, and where
// text may be cut for output written in pieces that must not split one.
#pragma once

#include <cstddef>
#include <string_view>

namespace km {

// The length of the well-formed UTF-8 character at text[at] (lead byte at
// 0x80 or above), or 0 where there is none (a stray continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF, a cut sequence).
inline std::size_t utf8CharacterLength(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The second byte's range is narrower after some lead bytes.
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  return length;
}

// The code point of one well-formed UTF-8 character (as utf8CharacterLength
// found it, or a single ASCII byte).
inline char32_t utf8CodePoint(std::string_view character) {
  auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(character[i])); };
  switch (character.size()) {
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    default:
      return byte(0);
  }
}

// The length of text up to the end of its last whole character: all of it,
// unless it ends inside a character (a lead byte without all of its
// continuation bytes). Bytes that are no UTF-8 count as whole.
inline std::size_t wholeUtf8Length(std::string_view text) {
  std::size_t end = text.size();
  std::size_t start = end;
  while (start > 0 && end - start < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
    --start;
  if (start == 0) return end;
  auto lead = static_cast<unsigned char>(text[start - 1]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t have = end - (start - 1);
  return have < length ? start - 1 : end;
}

}  // namespace km
