// --restore on a Windows disk: while the game holds the saved game open
// (reading it, sharing reads only), the save is recorded first, then the
// slot stays as it was, with one line naming the file, and status 1; over a
// hidden save, the restored file is hidden too.
#include <gtest/gtest.h>
#include <windows.h>

#include "support/restore_campaign.h"

namespace km::test {
namespace {

TEST(RestoreOnWindows, AFileTheGameHoldsOpenLeavesTheSlotAsItWas) {
  RestoreCampaign campaign(TestFolder::Storage::disk);
  const auto before = campaign.folder.snapshot();
  HANDLE held = CreateFileW((campaign.folder.path() / "SAVE008.DAT").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  RestoreCampaign::Run run = campaign.restore({"7:1", "--to", "8"});
  CloseHandle(held);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("kestrelmark: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("SAVE008.DAT"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("; the slot is as it was (--to another slot restores the snapshot beside it)\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
  EXPECT_EQ(campaign.folder.snapshot(), before);
  std::vector<std::string> snapshots = campaign.snapshots();
  ASSERT_EQ(snapshots.size(), 3u);  // slot 8's save, recorded first
  EXPECT_EQ(campaign.kept(snapshots.back(), "SAVE008.DAT"), campaign.battles[3]);
}

TEST(RestoreOnWindows, ARestoredSaveKeepsItsAttributes) {
  RestoreCampaign campaign(TestFolder::Storage::disk);
  const std::wstring save = (campaign.folder.path() / "SAVE008.DAT").wstring();
  const DWORD given = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(save.c_str(), given));
  if ((GetFileAttributesW(save.c_str()) & FILE_ATTRIBUTE_HIDDEN) == 0)
    GTEST_SKIP() << "skipped: this file system keeps no hidden attribute";
  RestoreCampaign::Run run = campaign.restore({"7:1", "--to", "8"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(campaign.folder.read("SAVE008.DAT"), campaign.kept("20261225T103107Z_SAVE007", "SAVE007.DAT"));
  EXPECT_EQ(GetFileAttributesW(save.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            FILE_ATTRIBUTE_HIDDEN);
  // The comment file, not hidden, stays as it was.
  EXPECT_EQ(
      GetFileAttributesW((campaign.folder.path() / "SAVE008.CMT").wstring().c_str()) & FILE_ATTRIBUTE_HIDDEN,
      0u);
}

}  // namespace
}  // namespace km::test
