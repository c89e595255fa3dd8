// The system's own words for its errors, for the tests that check that the
// program's messages say them.
//   system_words ERROR...                the words of each Windows error number
//   system_words --open-reading PATH...  the words of the error that opening
//   system_words --open-writing PATH...  each PATH that way gives ("opened" if none)
// One line each, as FormatMessageW gives them without the closing full stop
// and line end, in UTF-8.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "test_tool.h"

namespace {

std::string wordsOf(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = text ? text : L"";
  if (text) LocalFree(text);
  while (!words.empty() && std::wcschr(L"\r\n .", words.back()) != nullptr) words.pop_back();
  return km::test::utf8Of(words);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: system_words ERROR... | --open-reading PATH... | --open-writing PATH...\n");
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n, as the program's messages do
  const std::wstring mode = argv[1];
  const bool opening = mode == L"--open-reading" || mode == L"--open-writing";
  for (int i = opening ? 2 : 1; i < argc; ++i) {
    if (!opening) {
      std::printf("%s\n", wordsOf(std::wcstoul(argv[i], nullptr, 10)).c_str());
      continue;
    }
    const DWORD access = mode == L"--open-reading" ? GENERIC_READ : GENERIC_WRITE;
    HANDLE file = CreateFileW(argv[i], access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      std::printf("%s\n", wordsOf(GetLastError()).c_str());
    } else {
      CloseHandle(file);
      std::printf("opened\n");
    }
  }
  return 0;
}
