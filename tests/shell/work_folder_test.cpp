// The work folder check behind --dir: each way a folder can be unusable gets
// its own answer.
#include "shell/work_folder.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace km::test {
namespace {

TEST(WorkFolder, SaysWhatIsWrongWithTheFolder) {
  std::unique_ptr<FileSystem> files = makeNativeFileSystem();
  TempFolder folder;
  folder.write("SAVE001.CMT", "a file, not a folder");
  EXPECT_EQ(workFolderProblem(*files, folder.path()), "");
  EXPECT_EQ(workFolderProblem(*files, folder.path() / "SAVE001.CMT"), "not a folder");
  EXPECT_EQ(workFolderProblem(*files, folder.path() / "nowhere"), "no such folder");
  EXPECT_EQ(workFolderProblem(*files, folder.path() / "SAVE001.CMT" / "below"), "no such folder");
}

}  // namespace
}  // namespace km::test
