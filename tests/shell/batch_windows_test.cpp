// The batch commands on a Windows disk, where another program can hold a
// file without sharing it.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>

#include "shell/batch_report.h"
#include "shell/slot_listing.h"
#include "support/session_harness.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

// A comment file the game (or a virus scanner) holds open without sharing:
// that slot's line on stderr, every other slot listed and reported.
TEST(BatchOnWindows, ACommentFileHeldWithoutSharingFailsItsSlotOnly) {
  TestFolder folder(TestFolder::Storage::disk);
  writeComment(folder, "SAVE001.CMT", "Readable");
  writeComment(folder, "SAVE002.CMT", "Held");
  HANDLE held = CreateFileW((folder.path() / "SAVE002.CMT").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Options options;
  options.folder = folder.path();
  std::ostringstream out, err;
  EXPECT_EQ(runSlotListing(folder.files(), options, true, out, err), 1);
  EXPECT_EQ(out.str(), "1\tReadable\n");
  EXPECT_EQ(err.str().rfind("kestrelmark: slot 2: SAVE002.CMT: cannot open: ", 0), 0u) << err.str();
  EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line";

  options.allSlots = true;
  std::ostringstream reportOut, reportErr;
  EXPECT_EQ(runBatchReport(folder.files(), options, reportOut, reportErr), 1);
  EXPECT_EQ(reportErr.str(), err.str());
  CloseHandle(held);
}

// A folder named like a saved game on a Windows disk: said to be one.
TEST(BatchOnWindows, AFolderInASavedGamesPlaceIsSaidToBeOne) {
  TestFolder folder(TestFolder::Storage::disk);
  writeComment(folder, "SAVE003.CMT", "A folder");
  folder.makeFolder("Save003.dat");
  Options options;
  options.folder = folder.path();
  options.slots = {3};
  std::ostringstream out, err;
  EXPECT_EQ(runBatchReport(folder.files(), options, out, err), 1);
  EXPECT_EQ(err.str(), "kestrelmark: slot 3: Save003.dat is a directory, not a saved game\n");
}

}  // namespace
}  // namespace km::test
