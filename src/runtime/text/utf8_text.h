// Where UTF-8 text may be cut: for output written in pieces that must not
// split a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace km {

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
