// A game saving slowly, for the tests under Wine: opens TARGET for writing
// as a game does (sharing reads only, the file kept, not emptied), writes
// the first half of SOURCE over it, says "half written", holds the file
// open for PAUSE_MS, writes the rest, ends the file there, closes it and
// says "closed".
//   held_save_writer TARGET SOURCE PAUSE_MS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool writeAll(HANDLE file, const char* bytes, size_t count) {
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr) || written == 0) return false;
    bytes += written;
    count -= written;
  }
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: held_save_writer TARGET SOURCE PAUSE_MS\n");
    return 2;
  }
  std::ifstream in(std::filesystem::path(argv[2]), std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    std::fprintf(stderr, "held_save_writer: cannot read the source\n");
    return 1;
  }
  HANDLE file = CreateFileW(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "held_save_writer: cannot open the target (error %lu)\n", GetLastError());
    return 1;
  }
  const size_t half = source.size() / 2;
  if (!writeAll(file, source.data(), half)) return 1;
  std::printf("half written\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
  if (!writeAll(file, source.data() + half, source.size() - half) || !SetEndOfFile(file)) return 1;
  CloseHandle(file);
  std::printf("closed\n");
  std::fflush(stdout);
  return 0;
}
