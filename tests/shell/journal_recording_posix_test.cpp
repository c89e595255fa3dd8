// --record where access rights decide: a journal that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "shell/journal_recording.h"
#include "support/saved_game_writer.h"
#include "support/session_harness.h"
#include "support/test_folder.h"
#include "support/unprivileged.h"

namespace km::test {
namespace {

struct NoEndRequests : EndRequests {
  int pending() override { return 0; }
};

TEST(RecordingOnDisk, AReadOnlyJournalTakesNothingAndSaysSo) {
  KM_SKIP_UNLESS_UNPRIVILEGED_RUNS();
  TestFolder folder(TestFolder::Storage::disk);
  for (const char* slot : {"001", "002"}) {
    writeComment(folder, std::string("SAVE") + slot + ".CMT", "Title");
    folder.write(std::string("SAVE") + slot + ".DAT", SavedGameWriter().bytes());
  }
  folder.makeFolder("journal");
  ::chmod((folder.path() / "journal").c_str(), 0555);
  ::chmod(folder.path().c_str(), 0755);
  int status = runUnprivileged([&] {
    RecordingPlace place{folder.files(), folder.path(), savedGameEdition(), folder.path() / "journal",
                         [] { return WallClock::now(); }};
    NoEndRequests ends;
    std::ostringstream out, err;
    if (runRecord(place, ends, out, err) != 1) return 1;
    if (out.str() != "0 snapshots made, 0 slots unchanged, 2 slots not recorded\n") return 2;
    const std::string message =
        "kestrelmark: SAVE001.DAT: cannot record it in " + folder.path().string() + "/journal: .kestrelmark-";
    if (err.str().rfind(message, 0) != 0) return 3;
    if (err.str().find("Permission denied") == std::string::npos) return 4;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "journal"));
}

}  // namespace
}  // namespace km::test
