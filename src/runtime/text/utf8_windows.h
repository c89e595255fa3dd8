// UTF-16 text from the Windows API as UTF-8, the program's own text.
#pragma once

#include <windows.h>

#include <string>

namespace km {

// A UTF-16 unit that stands for no character comes out as U+FFFD.
inline std::string utf8OfWide(const wchar_t* text) {
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  bytes.pop_back();  // the terminating NUL
  return bytes;
}

}  // namespace km
