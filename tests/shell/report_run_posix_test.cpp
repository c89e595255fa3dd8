// The report command on disk, where access rights decide.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/files.h"
#include "runtime/terminal/keys.h"
#include "support/session_harness.h"
#include "support/unprivileged.h"

namespace km::test {
namespace {

TEST(ReportCommandOnDisk, EmptySavedGameInAReadOnlyFolderStillMarksTheSlotEmpty) {
  KM_SKIP_UNLESS_UNPRIVILEGED_RUNS();
  SessionHarness s(savedGameEdition(), TestFolder::Storage::disk);
  writeComment(s.folder, "SAVE001.CMT", "Arnhem");
  s.folder.write("SAVE001.DAT", "");
  ::chmod(s.folder.path().c_str(), 0555);
  int status = runUnprivileged([&] {
    s.terminal.press(keys::enter);
    s.terminal.press(keys::enter);
    if (s.run()) return 1;
    if (s.program.catalogue.slotFileNames[1]) return 2;
    if (s.terminal.waits() != 3) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(s.folder.has("SAVE001.DAT"));  // the refused delete left it
  EXPECT_FALSE(s.folder.has("frc_v1.txt"));
}

// A read-only file of a pair: the text reports and the CSV files both stop
// before the other file of the pair is touched.
TEST(ReportCommandOnDisk, AReadOnlyFileOfAPairLeavesTheOtherAsItWas) {
  KM_SKIP_UNLESS_UNPRIVILEGED_RUNS();
  TestFolder folder(TestFolder::Storage::disk);
  for (const char* name : {"frc_v1.txt", "ros_v1.txt", "frc_v1.csv", "ros_v1.csv"}) {
    folder.write(name, "old");
    ::chmod((folder.path() / name).c_str(), 0666);
  }
  ::chmod(folder.path().c_str(), 0777);  // the user may write in the folder, just not these two
  ::chmod((folder.path() / "ros_v1.txt").c_str(), 0444);
  ::chmod((folder.path() / "ros_v1.csv").c_str(), 0444);
  std::map<std::string, std::string> before = folder.snapshot();
  int status = runUnprivileged([&] {
    try {
      replaceTextFiles(folder.files(), {folder.path() / "frc_v1.txt", folder.path() / "ros_v1.txt"});
      return 1;
    } catch (const RuntimeError& error) {
      if (error.code != errPathAccess || error.counter != atCreateFile) return 2;
    }
    try {
      writeFilesWhole(folder.files(),
                      {{folder.path() / "frc_v1.csv", "new"}, {folder.path() / "ros_v1.csv", "new"}});
      return 3;
    } catch (const RuntimeError& error) {
      if (error.code != errPathAccess || std::string(error.what()).find("ros_v1.csv") == std::string::npos)
        return 4;
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(folder.snapshot(), before);
}

}  // namespace
}  // namespace km::test
