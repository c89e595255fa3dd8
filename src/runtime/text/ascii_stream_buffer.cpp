#include "runtime/text/ascii_stream_buffer.h"

#include "runtime/text/cp437_glyphs.h"
#include "runtime/text/utf8_text.h"

namespace km {

AsciiStreamBuffer::~AsciiStreamBuffer() {
  if (!held_.empty()) pass(asciiLookAlikes(held_));
  target_.pubsync();
}

bool AsciiStreamBuffer::pass(std::string_view text) {
  return target_.sputn(text.data(), static_cast<std::streamsize>(text.size())) ==
         static_cast<std::streamsize>(text.size());
}

AsciiStreamBuffer::int_type AsciiStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize AsciiStreamBuffer::xsputn(const char* text, std::streamsize count) {
  if (count <= 0) return 0;
  held_.append(text, static_cast<std::size_t>(count));
  std::size_t whole = wholeUtf8Length(held_);
  bool passed = pass(asciiLookAlikes(std::string_view(held_).substr(0, whole)));
  held_.erase(0, whole);
  return passed ? count : 0;
}

int AsciiStreamBuffer::sync() { return target_.pubsync(); }

}  // namespace km
