// The Windows file services on disk: reading what another program holds
// open, the sharing violation of one that shares nothing, names as stored,
// devices named like files, folders with non-ASCII names, and the Windows
// error codes as the system's error numbers.
#include "runtime/files/files_windows.h"
#include "runtime/files/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "runtime/files/path_text.h"
#include "runtime/errors/runtime_error.h"
#include "support/temp_folder.h"

namespace km {
namespace {

using test::TempFolder;

// A handle on a file as another program would hold it.
struct HeldFile {
  HeldFile(const std::filesystem::path& path, DWORD sharing)
      : handle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, sharing, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() { CloseHandle(handle); }
  HANDLE handle;
};

TEST(WindowsFiles, SavedGameHeldOpenByTheGameIsStillRead) {
  TempFolder folder;
  folder.write("SAVE001.DAT", "saved game");
  HeldFile game(folder.path() / "SAVE001.DAT", FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(game.handle, INVALID_HANDLE_VALUE);
  WinFileSystem files;
  FileStart start = files.readFileStart(folder.path() / "SAVE001.DAT", 100, atOpenSavedGame);
  EXPECT_TRUE(start.exists);
  EXPECT_EQ(start.bytes, "saved game");
}

TEST(WindowsFiles, FileHeldWithoutSharingIsASharingViolationInWords) {
  TempFolder folder;
  folder.write("SAVE001.CMT", "title");
  HeldFile locked(folder.path() / "SAVE001.CMT", 0);
  ASSERT_NE(locked.handle, INVALID_HANDLE_VALUE);
  WinFileSystem files;
  try {
    files.readFileStart(folder.path() / "SAVE001.CMT", 10, atOpenComment);
    FAIL() << "read a file another program holds without sharing";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, errPermissionDenied);
    EXPECT_EQ(error.counter, atOpenComment);
    std::string detail = error.what();
    EXPECT_EQ(detail.rfind("SAVE001.CMT: cannot open: ", 0), 0u) << detail;
    EXPECT_GT(detail.size(), std::string("SAVE001.CMT: cannot open: ").size() + 5) << detail;
    EXPECT_EQ(detail.find('\r'), std::string::npos) << detail;
  }
}

// A file another program holds without sharing stops the pair it belongs
// to before the other file is touched: text reports and CSV files alike.
TEST(WindowsFiles, ALockedFileOfAPairLeavesTheOtherAsItWas) {
  TempFolder folder;
  for (const char* name : {"frc_v1.txt", "ros_v1.txt", "frc_v1.csv", "ros_v1.csv"}) folder.write(name, "old");
  HeldFile roster(folder.path() / "ros_v1.txt", 0);
  HeldFile rosterCsv(folder.path() / "ros_v1.csv", FILE_SHARE_READ | FILE_SHARE_WRITE);  // no delete
  ASSERT_NE(roster.handle, INVALID_HANDLE_VALUE);
  ASSERT_NE(rosterCsv.handle, INVALID_HANDLE_VALUE);
  WinFileSystem files;
  try {
    replaceTextFiles(files, {folder.path() / "frc_v1.txt", folder.path() / "ros_v1.txt"});
    FAIL() << "wrote a roster another program holds";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, errPermissionDenied);
    EXPECT_EQ(error.counter, atCreateFile);
  }
  EXPECT_THROW(
      writeFilesWhole(files, {{folder.path() / "frc_v1.csv", "new"}, {folder.path() / "ros_v1.csv", "new"}}),
      RuntimeError);
  EXPECT_EQ(folder.read("frc_v1.txt"), "old");
  EXPECT_EQ(folder.read("frc_v1.csv"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 4);  // no temporary
}

TEST(WindowsFiles, NamesComeBackAsStored) {
  TempFolder folder;
  folder.write("save008.cmt", "x");
  std::filesystem::create_directory(folder.path() / "SAVE009.CMT");
  WinFileSystem files;
  EXPECT_EQ(files.findFile(folder.path(), "SAVE008.CMT"), "save008.cmt");
  EXPECT_EQ(files.indexFolder(folder.path()).find("SAVE008.CMT"), "save008.cmt");
  EXPECT_EQ(files.findFile(folder.path(), "SAVE009.CMT"), std::nullopt) << "a folder is no file";
  EXPECT_EQ(files.findFile(folder.path(), "SAVE00?.CMT"), std::nullopt) << "no patterns";
  FileStart start = files.readFileStart(folder.path() / "SAVE009.CMT", 10, atOpenComment);
  EXPECT_FALSE(start.exists);
}

TEST(WindowsFiles, DeviceNamedLikeAFileIsNoFile) {
  TempFolder folder;
  WinFileSystem files;
  FileStart start = files.readFileStart(folder.path() / "NUL", 10, atOpenSavedGame);
  EXPECT_FALSE(start.exists);
}

TEST(WindowsFiles, FolderWithANonAsciiName) {
  TempFolder parent;
  std::filesystem::path folder = parent.path() / pathFromUtf8("Caf\xc3\xa9 \xc3\x9cnits \xe6\x88\xa6");
  std::filesystem::create_directory(folder);
  WinFileSystem files;
  files.createFile(folder / "frc_v1.txt")->write("units\r\n");
  EXPECT_EQ(files.findFile(folder, "FRC_V1.TXT"), "frc_v1.txt");
  EXPECT_EQ(files.readFileStart(folder / "frc_v1.txt", 100, atOpenComment).bytes, "units\r\n");
  EXPECT_EQ(utf8OfPath(folder.filename()), "Caf\xc3\xa9 \xc3\x9cnits \xe6\x88\xa6");
}

TEST(WindowsFiles, WindowsErrorCodesMapOntoErrorNumbers) {
  struct Case {
    DWORD windowsError;
    int code;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, 53},      {ERROR_PATH_NOT_FOUND, 76},    {ERROR_INVALID_NAME, 76},
      {ERROR_ACCESS_DENIED, 75},       {ERROR_SHARING_VIOLATION, 70}, {ERROR_LOCK_VIOLATION, 70},
      {ERROR_WRITE_PROTECT, 70},       {ERROR_DISK_FULL, 61},         {ERROR_HANDLE_DISK_FULL, 61},
      {ERROR_TOO_MANY_OPEN_FILES, 67}, {ERROR_NOT_READY, 71},         {ERROR_CRC, 72},
      {ERROR_READ_FAULT, 57},          {ERROR_INVALID_PARAMETER, 51},
  };
  for (const Case& c : cases) EXPECT_EQ(errorCodeFor(c.windowsError), c.code) << c.windowsError;
}

}  // namespace
}  // namespace km
