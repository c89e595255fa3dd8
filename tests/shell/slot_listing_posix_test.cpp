// The slot listing on disk, where access rights decide.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "shell/slot_listing.h"
#include "support/session_harness.h"
#include "support/test_folder.h"
#include "support/unprivileged.h"

namespace km::test {
namespace {

// chmod 000 on one comment file: that slot's line on stderr, the others listed.
TEST(SlotListingOnDisk, UnreadableCommentIsOneLineTheOtherSlotsAreListed) {
  KM_SKIP_UNLESS_UNPRIVILEGED_RUNS();
  TestFolder folder(TestFolder::Storage::disk);
  writeComment(folder, "SAVE001.CMT", "Readable");
  writeComment(folder, "SAVE002.CMT", "Locked");
  writeComment(folder, "SAVE003.CMT", "Readable too");
  ::chmod((folder.path() / "SAVE002.CMT").c_str(), 0);
  ::chmod(folder.path().c_str(), 0755);  // the folder itself stays readable
  int status = runUnprivileged([&] {
    Options options;
    options.command = Options::Command::list;
    options.folder = folder.path();
    std::ostringstream out, err;
    if (runSlotListing(folder.files(), options, true, out, err) != 1) return 1;
    if (out.str() != "1\tReadable\n3\tReadable too\n") return 2;
    if (err.str() != "kestrelmark: slot 2: SAVE002.CMT: cannot open: Permission denied\n") return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace km::test
