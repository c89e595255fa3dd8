// Runs a program in this console and reads the console's cells back for the
// real-console tests under Wine, whose terminal copy (tmux) does not show
// every colour as the console holds it.
//   console_probe DIR PROGRAM [ARG...]
// Starts PROGRAM in the same console and waits for it; while it runs, each
// file DIR/ask.N that appears is answered with DIR/cells.N: the 25 rows of
// 80 cells from the window's top-left, one line per row, first the
// attribute bytes in hex, then a tab, then the characters in UTF-8. Ends
// with PROGRAM's exit status.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_tool.h"

namespace {

bool dumpCells(const std::filesystem::path& file) {
  HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (output == INVALID_HANDLE_VALUE) return false;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  CHAR_INFO cells[25 * 80];
  SMALL_RECT region{info.srWindow.Left, info.srWindow.Top, static_cast<SHORT>(info.srWindow.Left + 79),
                    static_cast<SHORT>(info.srWindow.Top + 24)};
  bool read = ReadConsoleOutputW(output, cells, COORD{80, 25}, COORD{0, 0}, &region);
  CloseHandle(output);
  if (!read) return false;
  std::filesystem::path partial = file;
  partial += L".part";
  {
    std::ofstream out(partial, std::ios::binary);
    for (int row = 0; row < 25; ++row) {
      std::wstring text;
      char hex[3];
      for (int column = 0; column < 80; ++column) {
        const CHAR_INFO& cell = cells[row * 80 + column];
        std::snprintf(hex, sizeof hex, "%02x", cell.Attributes & 0xFF);
        out << hex;
        text += cell.Char.UnicodeChar;
      }
      out << '\t' << km::test::utf8Of(text) << '\n';
    }
  }
  std::filesystem::rename(partial, file);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: console_probe DIR PROGRAM [ARG...]\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  PROCESS_INFORMATION process{};
  if (!km::test::startProgram(argv + 2, argc - 2, process)) {
    std::fprintf(stderr, "console_probe: cannot start the program (error %lu)\n", GetLastError());
    return 2;
  }
  // The program's Ctrl+C is its own; the probe only waits.
  SetConsoleCtrlHandler(nullptr, TRUE);
  for (int asked = 1; WaitForSingleObject(process.hProcess, 20) == WAIT_TIMEOUT;) {
    std::filesystem::path ask = dir / (L"ask." + std::to_wstring(asked));
    std::error_code error;
    if (!std::filesystem::exists(ask, error)) continue;
    std::filesystem::remove(ask, error);
    dumpCells(dir / (L"cells." + std::to_wstring(asked)));
    ++asked;
  }
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
