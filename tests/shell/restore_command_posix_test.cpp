// --restore on the disk: into a save folder the user may not write, the
// slot is recorded first, then nothing in the folder changes and no
// temporary file is left, with one line and status 1; over a save of its
// own mode and owner, which the restored file keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/restore_campaign.h"
#include "support/unprivileged.h"

namespace km::test {
namespace {

TEST(RestoreOnPosix, AReadOnlySaveFolderStaysAsItWas) {
  KM_SKIP_UNLESS_UNPRIVILEGED_RUNS();
  RestoreCampaign campaign(TestFolder::Storage::disk);
  campaign.folder.write("SAVE007.DAT", campaign.battles[2]);  // a save not recorded yet
  const auto before = campaign.folder.snapshot();
  // The journal (inside the folder) stays writable, and so do the slot's
  // files; the folder does not.
  ::chmod((campaign.folder.path() / restoreJournalName).c_str(), 0777);
  for (const char* name : {"SAVE007.DAT", "SAVE007.CMT"})
    ::chmod((campaign.folder.path() / name).c_str(), 0666);
  ::chmod(campaign.folder.path().c_str(), 0555);
  int status = runUnprivileged([&] {
    RestoreCampaign::Run run = campaign.restore({"20261225T103107Z_SAVE007"});
    if (run.status != 1) return 1;
    if (run.out != "") return 2;
    // What is refused is the new copy beside the file, not the file.
    if (run.err !=
        "kestrelmark: SAVE007.CMT: cannot create its new copy in the save folder: Permission "
        "denied; the slot is as it was\n")
      return 3;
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

// A 0600 save owned by another user (where the test may give it one, as
// root) comes back 0600 and that user's, not the restoring user's.
TEST(RestoreOnPosix, ARestoredSaveKeepsItsModeAndOwner) {
  RestoreCampaign campaign(TestFolder::Storage::disk);
  const std::string save = (campaign.folder.path() / "SAVE008.DAT").string();
  ASSERT_EQ(::chmod(save.c_str(), 0600), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(save.c_str(), 1000, 1000), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(save.c_str(), &before), 0);
  RestoreCampaign::Run run = campaign.restore({"20261225T103107Z_SAVE007", "--to", "8"});
  ASSERT_EQ(run.status, 0) << run.err;
  struct stat after {};
  ASSERT_EQ(::stat(save.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "not replaced";
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(campaign.folder.read("SAVE008.DAT"), campaign.kept("20261225T103107Z_SAVE007", "SAVE007.DAT"));
}

}  // namespace
}  // namespace km::test
