// Paths typed on the command line on Windows, read as the system reads them.
#include "runtime/files/path_argument.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "runtime/files/path_text.h"

namespace km {
namespace {

TEST(WindowsPathArgument, ReadAsWindowsReadsThem) {
  struct Case {
    const char* typed;
    const char* path;
  } cases[] = {
      {"C:\\games\\sp", "C:\\games\\sp"},
      {"C:\\games\"", "C:\\games\\"},  // "C:\games\" as Windows quoting gives it
      {"C:\\games\\sp ", "C:\\games\\sp"},
      {"C:\\games\\sp.", "C:\\games\\sp"},
      {"C:\\games\\sp. . ", "C:\\games\\sp"},
      {"out.json.", "out.json"},
      {"C:/games/sp ", "C:/games/sp"},
      {"C:\\games \\sp", "C:\\games \\sp"},  // only the last name loses them
      {"C:\\games\\sp\\", "C:\\games\\sp\\"},
      {".", "."},
      {"..", ".."},
      {"C:..", "C:.."},
      {"...", "..."},
      {"\\\\?\\C:\\games\\sp ", "\\\\?\\C:\\games\\sp "},  // the literal form is the name itself
      {"\\\\server\\share\\sp.", "\\\\server\\share\\sp"},
      {"Kampagne Café ", "Kampagne Café"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8OfPath(argumentPath(c.typed)), c.path) << c.typed;
}

TEST(WindowsPathArgument, ADriveLetterAloneIsThatDrivesCurrentFolder) {
  for (const char* drive : {"C:", "z:"}) {
    std::filesystem::path path = argumentPath(drive);
    EXPECT_TRUE(path.is_absolute()) << drive << " read as " << utf8OfPath(path);
    EXPECT_EQ(foldCase(utf8OfPath(path.root_name())), foldCase(drive)) << utf8OfPath(path);
  }
}

}  // namespace
}  // namespace km
