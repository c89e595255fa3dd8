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

// A drive letter no disk answers to, for the tests of a missing drive.
std::optional<std::wstring> missingDrive() {
  for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter) {
    std::wstring root = {letter, L':', L'\\'};
    if (GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR) return root;
  }
  return std::nullopt;
}

// A path on a drive that is not there is a failure of every call, said as
// "no such drive" whatever the system answered, never "nothing there".
TEST(WindowsFiles, APathOnAMissingDriveIsNoSuchDriveInEveryCall) {
  std::optional<std::wstring> drive = missingDrive();
  if (!drive) GTEST_SKIP() << "every drive letter from Q: to Y: is taken";
  const std::filesystem::path file = *drive + L"games\\SAVE001.DAT";
  WinFileSystem files;
  auto failureOf = [&](auto call) -> std::string {
    try {
      call();
    } catch (const RuntimeError& error) {
      return error.file ? error.file->reason + " " + std::to_string(error.code) : "no file";
    }
    return "answered";
  };
  const std::string expected = "no such drive 76";
  EXPECT_EQ(failureOf([&] { files.stat(file); }), expected);
  EXPECT_EQ(failureOf([&] { files.readFileStart(file, 10, atOpenSavedGame); }), expected);
  EXPECT_EQ(failureOf([&] { files.readUpTo(file, 10, Writers::allowed); }), expected);
  EXPECT_EQ(failureOf([&] { files.list(file.parent_path()); }), expected);
  EXPECT_EQ(failureOf([&] { files.checkReplaceable(file); }), expected);
  EXPECT_EQ(failureOf([&] { files.createFile(file); }), expected);
  std::optional<FileFailure> listing = files.listingFailure(file.parent_path());
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->reason, "no such drive");
  try {
    files.makeFolder(file.parent_path() / "journal");
    FAIL() << "made a folder on a missing drive";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.what(), utf8OfPath(*drive) + ": no such drive") << "the drive is what is missing";
  }
}

// A device's name (in any folder, with any extension) is a device: never a
// file to read, a folder to list or make, or a file to put in place.
TEST(WindowsFiles, ADevicesNameIsADevice) {
  TempFolder folder;
  WinFileSystem files;
  for (const std::filesystem::path& device :
       {std::filesystem::path(L"NUL"), folder.path() / L"nul.json", std::filesystem::path(L"LPT1")}) {
    const std::string name = utf8OfPath(device);
    EXPECT_EQ(files.stat(device).kind, FileKind::device) << name;
    EXPECT_EQ(files.outputPlace(device).kind, OutputPlace::Kind::stream) << name;
    EXPECT_FALSE(files.createFolder(device)) << name;
    std::optional<FileFailure> listing = files.listingFailure(device);
    ASSERT_TRUE(listing) << name;
    EXPECT_EQ(listing->system, std::errc::not_a_directory) << name;
    EXPECT_THROW(files.list(device), RuntimeError) << name;
  }
  EXPECT_FALSE(files.readFileStart(L"NUL", 10, atOpenSavedGame).exists) << "a device gives no saved game";
  // A port that cannot be opened says so, in the system's words; one that
  // opens gives no saved game.
  try {
    EXPECT_FALSE(files.readFileStart(L"LPT1", 10, atOpenSavedGame).exists) << "a port that opens";
  } catch (const RuntimeError& error) {
    ASSERT_TRUE(error.file);
    EXPECT_EQ(error.file->action, "cannot open");
    EXPECT_FALSE(error.file->reason.empty());
  }
  // The literal form names the file, not the device.
  std::filesystem::path literal = L"\\\\?\\" + (folder.path() / L"NUL").wstring();
  EXPECT_EQ(files.stat(literal).kind, FileKind::missing);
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
