// What the small Windows programs of these tests share: UTF-16 text as
// UTF-8, and a program started in this console with this process's
// standard streams.
#pragma once

#include <windows.h>

#include <string>

namespace km::test {

inline std::string utf8Of(const std::wstring& text) {
  if (text.empty()) return {};
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr,
                      nullptr);
  return bytes;
}

// An argument as the C runtime's command-line parser takes it back.
inline std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

// Starts the program argv[0] with the arguments after it; false, with
// GetLastError() telling why, when it cannot be started.
inline bool startProgram(wchar_t** argv, int argc, PROCESS_INFORMATION& process) {
  std::wstring commandLine;
  for (int i = 0; i < argc; ++i) commandLine += (i > 0 ? L" " : L"") + quoted(argv[i]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process) != 0;
}

}  // namespace km::test
