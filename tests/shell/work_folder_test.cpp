// The work folder check behind --dir: each way a folder can be unusable gets
// its own answer.
#include "shell/work_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace km::test {
namespace {

TEST(WorkFolder, SaysWhatIsWrongWithTheFolder) {
  TempFolder folder;
  folder.write("SAVE001.CMT", "a file, not a folder");
  EXPECT_EQ(workFolderProblem(folder.path()), "");
  EXPECT_EQ(workFolderProblem(folder.path() / "SAVE001.CMT"), "not a folder");
  EXPECT_EQ(workFolderProblem(folder.path() / "nowhere"), "no such folder");
  EXPECT_EQ(workFolderProblem(folder.path() / "SAVE001.CMT" / "below"), "no such folder");
}

TEST(WorkFolder, FolderWithoutReadOrSearchPermission) {
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0755);  // the child below may enter it
  struct Case {
    const char* name;
    mode_t mode;
    std::string problem;
  } cases[] = {
      {"open", 0755, ""},
      {"locked", 0, "no permission to read this folder"},
      {"unlistable", 0311, "no permission to read this folder"},
      {"unsearchable", 0644, "no permission to read this folder"},
  };
  for (const Case& c : cases) {
    std::filesystem::path dir = folder.path() / c.name;
    std::filesystem::create_directory(dir);
    ::chmod(dir.c_str(), c.mode);
    int status = runUnprivileged([&] { return workFolderProblem(dir) == c.problem ? 0 : 1; });
    EXPECT_EQ(status, 0) << c.name << ": " << workFolderProblem(dir);
    ::chmod(dir.c_str(), 0755);  // so the folder can be removed
  }
}

}  // namespace
}  // namespace km::test
