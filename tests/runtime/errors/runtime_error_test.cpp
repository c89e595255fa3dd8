// A file's failure kept as data: the file, the action, the system's words
// and error, told by the name the line that shows it gives the file.
#include "runtime/errors/runtime_error.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"

namespace km {
namespace {

TEST(RuntimeError, AFilesFailureIsToldByTheNameItsLineGivesIt) {
  const std::filesystem::path path = "/games/out/.slots.json.kestrel-0123456789abcdef.tmp";
  RuntimeError error(errDiskFull, atWriteFile,
                     FileFailure(path, "cannot write", "No space left on device",
                                 std::make_error_code(std::errc::no_space_on_device)));
  EXPECT_EQ(std::string(error.what()),
            ".slots.json.kestrel-0123456789abcdef.tmp: cannot write: No space left on device");
  EXPECT_EQ(error.namedAs("out/slots.json"), "out/slots.json: cannot write: No space left on device");
  EXPECT_EQ(error.wordsAfter(path), "cannot write: No space left on device");
  EXPECT_EQ(error.wordsAfter("/games/other"), error.what());  // a line that names another file

  // Told of the file a temporary stands for: the same failure, the same numbers.
  RuntimeError final = error.about("/games/out/slots.json");
  EXPECT_EQ(std::string(final.what()), "slots.json: cannot write: No space left on device");
  EXPECT_EQ(final.code, errDiskFull);
  EXPECT_EQ(final.counter, atWriteFile);
  ASSERT_TRUE(final.file);
  EXPECT_EQ(final.file->system, std::errc::no_space_on_device);

  // A folder is told by its whole path; a failure of no file by its words.
  RuntimeError listing(errDeviceIo, atOpenSavedGame,
                       FileFailure("/games/journal", "cannot list", "Input/output error", {}, true));
  EXPECT_EQ(std::string(listing.what()), "/games/journal: cannot list: Input/output error");
  RuntimeError words(errIllegalFunctionCall, atBlanks, "a negative count of blanks");
  EXPECT_FALSE(words.file);
  EXPECT_EQ(words.namedAs("x"), "a negative count of blanks");
  EXPECT_EQ(std::string(words.about("/games/SAVE007.DAT").what()), "SAVE007.DAT: a negative count of blanks");
}

// What the file services raise carries the path they were given and the
// system's error, whichever disk is asked.
TEST(RuntimeError, TheFileServicesSayWhichFileAndWhichError) {
  test::MemoryFileSystem disk;
  disk.addFolder("/games");
  disk.failNext(test::MemoryFileSystem::Operation::read, "SAVE001.DAT", test::Fault::io);
  try {
    disk.readUpTo("/games/SAVE001.DAT", 100, Writers::allowed);
    FAIL() << "read through an I/O error";
  } catch (const RuntimeError& error) {
    ASSERT_TRUE(error.file);
    EXPECT_EQ(error.file->path, "/games/SAVE001.DAT");
    EXPECT_EQ(error.file->system, std::errc::io_error);
    EXPECT_EQ(error.file->action, "cannot open");
  }
  try {
    disk.createFile("/games/none/frc_v1.txt");
    FAIL() << "created a file in a missing folder";
  } catch (const RuntimeError& error) {
    ASSERT_TRUE(error.file);
    EXPECT_EQ(error.file->path, "/games/none/frc_v1.txt");
    EXPECT_EQ(error.file->system, std::errc::no_such_file_or_directory);
  }
  std::unique_ptr<FileSystem> native = makeNativeFileSystem();
  try {
    native->createFile(std::filesystem::temp_directory_path() / "kestrelmark-no-such-folder" / "frc_v1.txt");
    FAIL() << "created a file in a missing folder";
  } catch (const RuntimeError& error) {
    ASSERT_TRUE(error.file);
    EXPECT_EQ(error.file->path.filename(), "frc_v1.txt");
    EXPECT_TRUE(error.file->system) << "the system's own error kept";
  }
}

}  // namespace
}  // namespace km
