// What only the POSIX file services do: the system's errors mapped onto the
// program's error numbers, a named pipe in a slot file's place.
#include "runtime/files/files_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace
}  // namespace km
