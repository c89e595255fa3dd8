// The CSV files on disk, where access rights decide.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "outputs/formats/command_formats.h"
#include "shell/batch_report.h"
#include "support/saved_game_writer.h"
#include "support/session_harness.h"
#include "support/test_folder.h"
#include "support/unprivileged.h"

namespace km::test {
namespace {

TEST(DataFormatsOnDisk, CsvInAFolderThatCannotBeWrittenLeavesNothing) {
  KM_SKIP_UNLESS_UNPRIVILEGED_RUNS();
  TestFolder folder(TestFolder::Storage::disk);
  writeComment(folder, "SAVE001.CMT", "Read-only");
  folder.write("SAVE001.DAT", awkwardNames().bytes());
  ::chmod(folder.path().c_str(), 0555);
  auto before = folder.snapshot();
  int status = runUnprivileged([&] {
    ParsedOptions parsed =
        parseOptions({"--dir", folder.path().string(), "--report", "1", "--format", "csv"}, formatChoices());
    std::ostringstream out, err;
    int runStatus = runBatchReport(folder.files(), parsed.options, out, err);
    if (runStatus != 1) return 1;
    if (err.str().find("slot 1: frc_v1.csv: cannot create") == std::string::npos) return 2;
    return out.str().empty() ? 0 : 3;
  });
  EXPECT_EQ(status, 0);
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_EQ(folder.snapshot(), before);
}

}  // namespace
}  // namespace km::test
