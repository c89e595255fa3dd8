// PC bytes as UTF-8 and as a terminal shows them.
#include "runtime/screen/cp437.h"

namespace km {

unsigned char cp437KeyByteOf(char32_t codePoint) {
  for (int byte = 0x80; byte <= 0xFE; ++byte)
    if (cp437CodePoint(static_cast<unsigned char>(byte)) == codePoint)
      return static_cast<unsigned char>(byte);
  return 0;
}

std::string utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string cp437Utf8(unsigned char byte) { return utf8Of(cp437CodePoint(byte)); }

std::string cp437TextUtf8(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127)
      text += c;
    else
      text += byte == 255 ? utf8Of(0x00A0) : cp437Utf8(byte);
  }
  return text;
}

std::string cp437TextShown(const std::string& bytes, bool utf8) {
  if (utf8) return cp437TextUtf8(bytes);
  std::string shown;
  shown.reserve(bytes.size());
  for (char c : bytes) shown += cp437Ascii(static_cast<unsigned char>(c));
  return shown;
}

std::string cp437TextShownPadded(const std::string& bytes, int columns, bool utf8) {
  std::string shown = cp437TextShown(bytes, utf8);
  if (columns > static_cast<int>(bytes.size()))
    shown.append(static_cast<size_t>(columns) - bytes.size(), ' ');
  return shown;
}

}  // namespace km
