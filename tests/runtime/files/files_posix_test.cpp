// What only the POSIX file services do: the system's errors mapped onto the
// program's error numbers, a named pipe in a slot file's place, and where a
// document goes by what stands at --output's path.
#include "runtime/files/files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "runtime/errors/runtime_error.h"
#include "support/temp_folder.h"

namespace km {
namespace {

using test::TempFolder;

TEST(PosixFiles, OperatingSystemErrorsMapOntoErrorNumbers) {
  struct Case {
    int osError;
    int code;
  } cases[] = {{ENOENT, 53}, {EACCES, 75}, {EPERM, 75},  {ENOTDIR, 76}, {ENOSPC, 61},
               {EROFS, 70},  {EIO, 57},    {EMFILE, 67}, {EINVAL, 51}};
  for (const Case& c : cases) EXPECT_EQ(errorCodeFor(c.osError), c.code) << c.osError;
}

TEST(PosixFiles, NamedPipeInASlotFilesPlaceReadsAsNoFileWithoutWaiting) {
  TempFolder folder;
  PosixFileSystem files;
  ASSERT_EQ(::mkfifo((folder.path() / "SAVE001.CMT").c_str(), 0644), 0);
  FileStart start = files.readFileStart(folder.path() / "SAVE001.CMT", 200, 0);
  EXPECT_FALSE(start.exists);
  EXPECT_EQ(files.findFile(folder.path(), "save001.cmt"), std::nullopt);
  // A pipe with a writer that has written nothing yet: a read finds no
  // end, only nothing to read now.
  ASSERT_EQ(::mkfifo((folder.path() / "SAVE002.CMT").c_str(), 0644), 0);
  int reader = ::open((folder.path() / "SAVE002.CMT").c_str(), O_RDONLY | O_NONBLOCK);
  int writer = ::open((folder.path() / "SAVE002.CMT").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  EXPECT_FALSE(files.readFileStart(folder.path() / "SAVE002.CMT", 200, 0).exists);
  ::close(writer);
  ::close(reader);
}

// A block device: one made in folder where the process may (as root), else
// the first of /dev, where there is one (a disk, a loop device).
std::optional<std::filesystem::path> someBlockDevice(const std::filesystem::path& folder) {
  const std::filesystem::path made = folder / "block";
  if (::mknod(made.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0) return made;
  DIR* dev = ::opendir("/dev");
  if (!dev) return std::nullopt;
  std::optional<std::filesystem::path> found;
  while (const dirent* entry = ::readdir(dev)) {
    struct stat info {};
    std::filesystem::path path = std::filesystem::path("/dev") / entry->d_name;
    if (::stat(path.c_str(), &info) == 0 && S_ISBLK(info.st_mode)) {
      found = path;
      break;
    }
  }
  ::closedir(dev);
  return found;
}

// A document goes into a file, or straight into a pipe or a terminal; a
// folder, a socket and a block device are refused, each in its own words.
TEST(PosixFiles, OutputPlaceByWhatStandsThere) {
  TempFolder folder;
  PosixFileSystem files;
  ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0644), 0);
  std::filesystem::create_directory(folder.path() / "folder");
  const std::filesystem::path socketPath = folder.path() / "socket";
  int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.native().size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  struct Case {
    std::filesystem::path path;
    std::optional<OutputPlace::Kind> kind;  // none: refused
    std::string refusal;
  };
  std::vector<Case> cases = {
      {folder.path() / "new.json", OutputPlace::Kind::file, ""},
      {folder.path() / "pipe", OutputPlace::Kind::stream, ""},
      {"/dev/null", OutputPlace::Kind::stream, ""},
      {folder.path() / "folder", std::nullopt, "folder: cannot create: it is a directory"},
      {socketPath, std::nullopt, "socket: cannot create: it is a socket"},
  };
  if (std::optional<std::filesystem::path> device = someBlockDevice(folder.path()))
    cases.push_back(
        {*device, std::nullopt, device->filename().string() + ": cannot create: it is a block device"});
  for (const Case& c : cases) {
    try {
      OutputPlace place = files.outputPlace(c.path);
      EXPECT_EQ(c.kind, place.kind) << c.path;
    } catch (const RuntimeError& error) {
      EXPECT_FALSE(c.kind) << c.path << ": " << error.what();
      EXPECT_EQ(std::string(error.what()), c.refusal) << c.path;
    }
  }
  ::close(listening);
}

}  // namespace
}  // namespace km
