// The batch report on a POSIX disk, where a slot file's name can hold a
// named pipe, a device, a dangling link or a link loop.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "shell/batch_report.h"
#include "support/session_harness.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

// Each is said to be what it is, and none is opened (a named pipe would
// hang a reader that waits on it).
TEST(BatchReportOnDisk, SpecialFilesInASlotFilesPlaceAreSaidToBeWhatTheyAre) {
  TestFolder folder(TestFolder::Storage::disk);
  const std::filesystem::path dir = folder.path();
  struct Case {
    int slot;
    std::function<int(const std::string&)> make;
    const char* words;
  } cases[] = {
      {1, [](const std::string& path) { return ::mkdir(path.c_str(), 0755); }, "a directory"},
      {2, [](const std::string& path) { return ::mkfifo(path.c_str(), 0644); }, "a named pipe (FIFO)"},
      {3, [](const std::string& path) { return ::symlink("/dev/null", path.c_str()); }, "a device"},
      {4, [](const std::string& path) { return ::symlink("nowhere.dat", path.c_str()); }, "a dangling link"},
      {5, [](const std::string& path) { return ::symlink(path.c_str(), path.c_str()); }, "a link loop"},
  };
  std::string all;
  for (const Case& c : cases) {
    std::string name = "SAVE00" + std::to_string(c.slot) + ".DAT";
    writeComment(folder, "SAVE00" + std::to_string(c.slot) + ".CMT", "Special");
    ASSERT_EQ(c.make((dir / name).string()), 0) << name;
    std::string line = "kestrelmark: slot " + std::to_string(c.slot) + ": " + name + " is " + c.words +
                       ", not a saved game\n";
    all += line;
    Options options;
    options.folder = dir;
    options.slots = {c.slot};
    std::ostringstream out, err;
    EXPECT_EQ(runBatchReport(folder.files(), options, out, err), 1) << name;
    EXPECT_EQ(err.str(), line);
  }
  Options options;
  options.folder = dir;
  options.allSlots = true;
  std::ostringstream out, err;
  EXPECT_EQ(runBatchReport(folder.files(), options, out, err), 0);
  EXPECT_EQ(err.str(), all);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace km::test
