// Paths as UTF-8 text, for names typed on the command line and shown in
// messages. The native path of Windows is UTF-16, so a byte string would
// be read in the ANSI code page there; on POSIX systems both are the same
// bytes.
#pragma once

#include <filesystem>
#include <string>

namespace km {

inline std::filesystem::path pathFromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8OfPath(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace km
