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
  EXPECT_EQ(workFolderProblem(*files, folder.path()).words, "");
  EXPECT_EQ(workFolderProblem(*files, folder.path() / "SAVE001.CMT").words, "not a folder");
  EXPECT_EQ(workFolderProblem(*files, folder.path() / "nowhere").words, "no such folder");
  EXPECT_EQ(workFolderProblem(*files, folder.path() / "SAVE001.CMT" / "below").words, "no such folder");
}

}  // namespace
}  // namespace km::test
