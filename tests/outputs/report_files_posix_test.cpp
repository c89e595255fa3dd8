// The report command on disk, where access rights decide.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace km::test
