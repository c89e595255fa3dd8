// The register of temporary paths an end request removes, and the names
// and stale leftovers of the program's own temporary files.
#include "runtime/signals/temporary_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// What an end request does, without the end: the registered paths go,
// files before the folders holding them; settled and failed ones stay.
TEST(TemporaryPaths, AnEndRequestRemovesWhatIsRegisteredAndNothingElse) {
  TempFolder folder;
  const fs::path journal = folder.path() / ".journal.kestrel-0123456789abcdef.tmp";
  const fs::path inner = journal / "entries";
  auto makeFile = [](const fs::path& path) { return [path] { std::ofstream(path) << "x"; }; };
  TemporaryPath outer(journal, TemporaryPath::Kind::folder, [&] { fs::create_directory(journal); });
  TemporaryPath nested(inner, TemporaryPath::Kind::folder, [&] { fs::create_directory(inner); });
  TemporaryPath first(inner / "1.json", TemporaryPath::Kind::file, makeFile(inner / "1.json"));
  TemporaryPath second(journal / "2.json", TemporaryPath::Kind::file, makeFile(journal / "2.json"));
  TemporaryPath placed(folder.path() / ".a.tmp", TemporaryPath::Kind::file,
                       makeFile(folder.path() / ".a.tmp"));
  placed.settle([&] { fs::rename(folder.path() / ".a.tmp", folder.path() / "a.csv"); });
  EXPECT_THROW(
      TemporaryPath(folder.path() / "b", TemporaryPath::Kind::file, [] { throw std::runtime_error("no"); }),
      std::runtime_error);
  folder.write("b", "someone else's file of that name");

  removeTemporaryPaths();
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(folder.snapshot(),
            (std::map<std::string, std::string>{{"a.csv", "x"}, {"b", "someone else's file of that name"}}));
}

TEST(TemporaryFiles, TheProgramsOwnNamesAreKnownAndPassedOver) {
  struct Case {
    const char* name;
    bool temporary;
  } cases[] = {
      {".frc_v7.csv.kestrel-0123456789abcdef.tmp", true},
      {".slots.json.kestrel-ffffffffffffffff.tmp", true},
      {".frc_v7.csv.kestrel-0123456789ABCDEF.tmp", false},
      {".frc_v7.csv.kestrel-0123456789abcde.tmp", false},
      {".kestrel-0123456789abcdef.tmp", false},
      {"frc_v7.csv.kestrel-0123456789abcdef.tmp", false},
      {".frc_v7.csv.3141592653.tmp", false},
      {".notes.tmp", false},
      {"SAVE001.CMT", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isTemporaryFileName(c.name), c.temporary) << c.name;

  FolderIndex index({"SAVE001.CMT", ".SAVE002.CMT.kestrel-0123456789abcdef.tmp"});
  EXPECT_EQ(index.countEndingWith(".tmp"), 0u);
  EXPECT_EQ(index.find(".SAVE002.CMT.kestrel-0123456789abcdef.tmp"), std::nullopt);
}

TEST(TemporaryFiles, ALaterRunRemovesOnlyTheStaleOnesOfItsOwnNames) {
  TempFolder folder;
  const std::string stale = ".frc_v7.csv.kestrel-0123456789abcdef.tmp";
  const std::string fresh = ".ros_v7.csv.kestrel-fedcba9876543210.tmp";
  for (const std::string& name : {stale, fresh, std::string(".notes.tmp"), std::string("frc_v7.csv")})
    folder.write(name, "x");
  auto old = fs::file_time_type::clock::now() - std::chrono::minutes(11);
  for (const std::string& name : {stale, std::string(".notes.tmp"), std::string("frc_v7.csv")})
    fs::last_write_time(folder.path() / name, old);
  std::unique_ptr<FileSystem> files = makeNativeFileSystem();
  files->removeStaleTemporaryFiles(folder.path(), staleTemporaryAge);
  EXPECT_FALSE(folder.has(stale));
  EXPECT_TRUE(folder.has(fresh));  // perhaps another run's, being written now
  EXPECT_TRUE(folder.has(".notes.tmp"));
  EXPECT_TRUE(folder.has("frc_v7.csv"));
}

}  // namespace
}  // namespace km
