// --restore into a save folder the user may not write: the slot is
// recorded first, then nothing in the folder changes and no temporary file
// is left, with one line and status 1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/restore_campaign.h"
#include "support/unprivileged.h"

namespace km::test {
namespace {

TEST(RestoreOnPosix, AReadOnlySaveFolderStaysAsItWas) {
  KM_SKIP_UNLESS_UNPRIVILEGED_RUNS();
  RestoreCampaign campaign(TestFolder::Storage::disk);
  campaign.folder.write("SAVE007.DAT", campaign.battles[2]);  // a save not recorded yet
  const auto before = campaign.folder.snapshot();
  // The journal (inside the folder) stays writable; the folder does not.
  ::chmod((campaign.folder.path() / restoreJournalName).c_str(), 0777);
  ::chmod(campaign.folder.path().c_str(), 0555);
  int status = runUnprivileged([&] {
    RestoreCampaign::Run run = campaign.restore({"20261225T103107Z_SAVE007"});
    if (run.status != 1) return 1;
    if (run.out != "") return 2;
    if (run.err.find("kestrelmark: SAVE007.CMT: ") != 0) return 3;
    if (run.err.find("Permission denied; the slot is as it was") == std::string::npos) return 4;
    return 0;
  });
  ::chmod(campaign.folder.path().c_str(), 0755);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(campaign.folder.snapshot(), before);
  // The save it would have replaced is in the journal all the same.
  std::vector<std::string> snapshots = campaign.snapshots();
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(campaign.kept(snapshots.back(), "SAVE007.DAT"), campaign.battles[2]);
}

}  // namespace
}  // namespace km::test
