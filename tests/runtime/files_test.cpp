// The POSIX file services in a temporary folder, and the fatal-error report.
#include "runtime/files_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "runtime/fatal.h"
#include "runtime/runtime_error.h"
#include "support/scripted_terminal.h"
#include "support/temp_folder.h"

namespace km {
namespace {

using test::TempFolder;

TEST(Files, MissingInputReadsAsEmptyAndIsNeverCreated) {
  TempFolder folder;
  PosixFileSystem files;
  FileStart start = files.readFileStart(folder.path() / "SAVE007.DAT", 27301, 0);
  EXPECT_FALSE(start.exists);
  EXPECT_EQ(start.length, 0);
  ByteFile file(files.readFileStart(folder.path() / "SAVE007.DAT", 27301, 0));
  EXPECT_EQ(file.length(), 0);
  EXPECT_EQ(file.readBytes(0, 1), "");
  EXPECT_TRUE(folder.snapshot().empty());
}

TEST(Files, ByteReadsStopAtTheEndOfTheFile) {
  TempFolder folder;
  PosixFileSystem files;
  folder.write("game.dat", "0123456789abcdefghij");  // 20 bytes
  ByteFile file(files.readFileStart(folder.path() / "game.dat", 100, 0));
  EXPECT_EQ(file.length(), 20);
  EXPECT_EQ(file.readBytes(0, 1), "0");
  EXPECT_EQ(file.readBytes(10, 15), "abcdefghij");  // 10 bytes before the end
  EXPECT_EQ(file.readBytes(20, 1), "");               // at the end
  EXPECT_EQ(file.readBytes(5000, 1), "");             // beyond it
}

TEST(Files, ByteFileReadsOnlyWhatItNeedsButKnowsTheWholeLength) {
  TempFolder folder;
  PosixFileSystem files;
  folder.write("big.dat", std::string(40000, 'b'));
  ByteFile file(files.readFileStart(folder.path() / "big.dat", 27301, 0));
  EXPECT_EQ(file.length(), 40000);
  EXPECT_EQ(file.readBytes(27300, 1), "b");
}

TEST(Files, ShortRecordIsPaddedWithZeroBytes) {
  TempFolder folder;
  PosixFileSystem files;
  folder.write("SAVE001.CMT", "twelve bytes");
  FileStart start = files.readFileStart(folder.path() / "SAVE001.CMT", 200, 0);
  EXPECT_EQ(start.length, 12);
  EXPECT_EQ(firstRecord(start, 200), "twelve bytes" + std::string(188, '\0'));
  FileStart empty;
  EXPECT_EQ(firstRecord(empty, 200), std::string(200, '\0'));
}

TEST(Files, TextOutputEmptiesTheFileAndEndsLinesWithCrLf) {
  TempFolder folder;
  PosixFileSystem files;
  folder.write("frc_v7.txt", "an older, longer report");
  {
    TextOutput out = createTextOutput(files, folder.path() / "frc_v7.txt");
    out.writeLine("abc");
    // Written through: the line is in the file before the file is closed.
    EXPECT_EQ(folder.read("frc_v7.txt"), "abc\r\n");
    out.writeLine(std::string("\0\xff", 2));
  }
  EXPECT_EQ(folder.read("frc_v7.txt"), std::string("abc\r\n\0\xff\r\n", 9));
}

TEST(Files, ReportThatCannotBeCreatedIsAPathError) {
  TempFolder folder;
  PosixFileSystem files;
  try {
    files.createFile(folder.path() / "missing-folder" / "frc_v1.txt");
    FAIL() << "created a file in a missing folder";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, errFileNotFound);
    EXPECT_NE(std::string(error.what()).find("frc_v1.txt"), std::string::npos);
  }
}

TEST(Files, DeleteRemovesOneFileByItsExactName) {
  TempFolder folder;
  PosixFileSystem files;
  folder.write("SAVE001.CMT", "");
  folder.write("SAVE0*.CMT", "");
  EXPECT_TRUE(files.deleteFile(folder.path() / "SAVE0*.CMT"));  // no patterns: just that name
  EXPECT_TRUE(folder.has("SAVE001.CMT"));
  EXPECT_FALSE(files.deleteFile(folder.path() / "SAVE0*.CMT"));
}

// Names asked with lower-case letters in them are the ones where the exact
// match decides: an upper-case name is the first in byte order of its
// variants anyway.
TEST(Files, FolderIndexMatchesWithoutRegardToCaseExactCaseFirst) {
  TempFolder folder;
  PosixFileSystem files;
  for (const char* name : {"SAVE008.CMT", "Save008.Cmt", "save008.cmt", "save007.cmt", "Save007.cmt"})
    folder.write(name, "x");
  FolderIndex index = files.indexFolder(folder.path());
  struct Case {
    const char* asked;
    std::optional<std::string> found;
  } cases[] = {
      {"save008.cmt", "save008.cmt"},  // both other variants come first in byte order
      {"Save008.Cmt", "Save008.Cmt"},
      {"SAVE008.CMT", "SAVE008.CMT"},
      {"SAVE007.CMT", "Save007.cmt"},  // no exact match: the first in byte order
      {"SAVE009.CMT", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(index.find(c.asked), c.found) << c.asked;
}

TEST(Files, OperatingSystemErrorsMapOntoErrorNumbers) {
  struct Case {
    int osError;
    int code;
  } cases[] = {{ENOENT, 53}, {EACCES, 75}, {EPERM, 75}, {ENOTDIR, 76}, {ENOSPC, 61},
               {EROFS, 70},  {EIO, 57},    {EMFILE, 67}, {EINVAL, 51}};
  for (const Case& c : cases) EXPECT_EQ(errorCodeFor(c.osError), c.code) << c.osError;
}

TEST(FatalReport, ErrorNumberAndCounterAfterALineEndInLightGrey) {
  ScriptedTerminal terminal;
  Console console{terminal};
  console.setTextColour(14, 13);
  console.setCursor(5, 40);
  showFatalError(console, RuntimeError(53, 21, "SAVE001.CMT: gone"));
  EXPECT_EQ(console.screen().rowText(5).substr(0, 24), "Error 53  at pgm-ctr: 21");
  EXPECT_EQ(console.screen().rowText(5).substr(24, 2), "  ");
  EXPECT_EQ(console.screen().at(5, 0).attribute, 7);
  EXPECT_EQ(console.screen().cursorColumn, 25);
}

}  // namespace
}  // namespace km
