// Holds a file open as another program would (the game, an editor, a virus
// scanner) while a program runs, for the tests of what the program says of
// a file it cannot have.
//   file_holder FILE PROGRAM [ARG...]
// Opens FILE (made when missing) for reading and writing, sharing nothing,
// runs PROGRAM with this process's standard streams, waits for it and ends
// with its exit status; the file is let go when the holder ends.
#include <windows.h>

#include <cstdio>

#include "test_tool.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: file_holder FILE PROGRAM [ARG...]\n");
    return 2;
  }
  HANDLE held = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "file_holder: cannot hold the file (error %lu)\n", GetLastError());
    return 2;
  }
  PROCESS_INFORMATION process{};
  if (!km::test::startProgram(argv + 2, argc - 2, process)) {
    std::fprintf(stderr, "file_holder: cannot start the program (error %lu)\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(held);
  return static_cast<int>(status);
}
