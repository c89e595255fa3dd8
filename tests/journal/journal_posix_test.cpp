// The journal's clean-up of the temporary folders a kill left, where
// folder times can be set back (not through std::filesystem on Windows).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "journal/journal.h"
#include "support/temp_folder.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

TEST(JournalOnDisk, OnlyItsOwnTemporaryFoldersLeftLongAgoAreRemoved) {
  TempFolder folder;
  std::unique_ptr<FileSystem> disk = makeNativeFileSystem();
  Journal journal(*disk, folder.path());
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(11);
  auto makeFolder = [&](const std::string& name, bool old) {
    fs::create_directories(folder.path() / name);
    std::ofstream(folder.path() / name / "SAVE007.DAT") << "part";
    if (old) fs::last_write_time(folder.path() / name, longAgo);
  };
  makeFolder(".kestrelmark-1234.tmp", true);     // left by a kill: removed
  makeFolder(".kestrelmark-5678.tmp", false);    // perhaps being written: stays
  makeFolder(".kestrelmark-notes.tmp", true);    // not a name it gives: stays
  makeFolder("20261225T090000Z_SAVE007", true);  // a folder of the pattern: stays
  journal.removeStaleTemporaries(false);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".kestrelmark-5678.tmp", ".kestrelmark-notes.tmp",
                                            "20261225T090000Z_SAVE007"}));
}

}  // namespace
}  // namespace km::test
