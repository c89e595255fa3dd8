// The work folder check on disk, where access rights decide.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/files/files_posix.h"
#include "shell/work_folder.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace km::test {
namespace {

// The native file services answer without listing the folder; listing it
// (as std::filesystem does) must tell the same.
struct PortableListing : PosixFileSystem {
  std::optional<FileFailure> listingFailure(const std::filesystem::path& dir) override {
    std::error_code error;
    std::filesystem::directory_iterator listing(dir, error);
    if (!error) return std::nullopt;
    return FileFailure{dir, "cannot list", error.message(), error, true};
  }
};

// The problem both find with dir, or a note that they differ.
std::string problemOf(const std::filesystem::path& dir) {
  PosixFileSystem native;
  PortableListing portable;
  std::string problem = workFolderProblem(native, dir).words;
  std::string portableProblem = workFolderProblem(portable, dir).words;
  return problem == portableProblem ? problem : problem + " (portable: " + portableProblem + ")";
}

TEST(WorkFolderOnDisk, FolderWithoutReadOrSearchPermission) {
  KM_SKIP_UNLESS_UNPRIVILEGED_RUNS();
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
    int status = runUnprivileged([&] { return problemOf(dir) == c.problem ? 0 : 1; });
    EXPECT_EQ(status, 0) << c.name << ": " << problemOf(dir);
    ::chmod(dir.c_str(), 0755);  // so the folder can be removed
  }
}

}  // namespace
}  // namespace km::test
