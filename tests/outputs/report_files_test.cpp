// The two report files of a saved game as writeReportFiles makes them: each
// side's list under its header block, and the pair put in place together or
// not at all, whichever of the two is in the way.
#include "outputs/report_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "runtime/errors/runtime_error.h"
#include "savedgame/side_layout.h"
#include "support/report_bench.h"
#include "support/saved_game_writer.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

using Operation = MemoryFileSystem::Operation;

const std::string rule(47, '-');

SavedGameWriter smallForce() {
  SavedGameWriter w;
  w.setUnit(1, 1, {"Tiger I", 1, 1, 0, 0, 70, 65});
  w.setUnit(2, 3, {"T-34/85", 10, 21, 1, 10, 0, 0});
  w.setLeader(1, 2, {"Weber", 4, 12, 0, 3, 0, 15});
  return w;
}

const std::string smallForceReport = fileLines({
    rule,
    " exp:mor   dmge stat  id   units",
    rule,
    " (70:65)   ---- ----  A0 : Tiger I",
    rule,
    " exp:mor   dmge stat  id   units",
    rule,
    " (0:0)     -10- -KO-  A1 : T-34/85",
});
const std::string smallRoster = fileLines({
    rule,
    " Inf Art Amr Ral Kills     Leader",
    rule,
    " -12 --- --3 --- -15  2LT. Weber",
    rule,
    " Inf Art Amr Ral Kills     Leader",
    rule,
});

// The folder's entries but the saved game: what a failure must leave alone.
std::map<std::string, std::string> reportsIn(const TestFolder& folder) {
  std::map<std::string, std::string> entries = folder.snapshot();
  entries.erase("SAVE001.DAT");
  return entries;
}

// Writes frc.txt and ros.txt of SAVE001.DAT; the error, when writing fails.
std::optional<RuntimeError> writeBoth(TestFolder& folder) {
  SavedGame game = openSavedGame(folder.files(), folder.path() / "SAVE001.DAT");
  try {
    writeReportFiles(folder.files(), game, folder.path() / "frc.txt", folder.path() / "ros.txt");
  } catch (const RuntimeError& error) {
    return error;
  }
  return std::nullopt;
}

TEST(WriteReportFiles, BothFilesWholeInPlaceOfTheOldOnes) {
  TestFolder folder;
  folder.write("SAVE001.DAT", smallForce().bytes());
  folder.write("frc.txt", std::string(5000, 'x'));
  folder.write("ros.txt", std::string(5000, 'y'));
  EXPECT_FALSE(writeBoth(folder));
  EXPECT_EQ(folder.read("frc.txt"), smallForceReport);
  EXPECT_EQ(folder.read("ros.txt"), smallRoster);
}

// Whichever file is in the way, the other is not touched either: an old one
// stays as it was, and none is left where there was none.
TEST(WriteReportFiles, APairThatCannotBothBeWrittenLeavesTheFolderAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> old;  // the report files there before
    std::function<void(TestFolder&)> block;
    std::string file;  // the one named in the error
  } cases[] = {
      {"the roster read-only or locked",
       {"frc.txt"},
       [](TestFolder& f) { f.memory().failNext(Operation::create, "ros.txt", Fault::accessDenied); },
       "ros.txt"},
      {"a folder in the roster's place",
       {"frc.txt"},
       [](TestFolder& f) { f.makeFolder("ros.txt"); },
       "ros.txt"},
      {"the force report read-only or locked",
       {"frc.txt", "ros.txt"},
       [](TestFolder& f) { f.memory().failNext(Operation::create, "frc.txt", Fault::sharingViolation); },
       "frc.txt"},
      {"no old force report, the roster in the way",
       {},
       [](TestFolder& f) { f.makeFolder("ros.txt"); },
       "ros.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    folder.write("SAVE001.DAT", smallForce().bytes());
    for (const std::string& name : c.old) folder.write(name, "yesterday's " + name);
    c.block(folder);
    std::map<std::string, std::string> before = reportsIn(folder);
    std::optional<RuntimeError> error = writeBoth(folder);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->counter, atCreateFile);
    EXPECT_NE(std::string(error->what()).find(c.file + ": cannot create"), std::string::npos)
        << error->what();
    EXPECT_EQ(reportsIn(folder), before);
  }
}

// The lines composed before a fault still reach the files: a saved game cut
// short keeps the lines before the cut in both; a file that cannot take its
// lines is the error told, even when the saved game is also cut short (that
// write failed first), and the other file still gets its lines.
TEST(WriteReportFiles, TheLinesBeforeAFaultReachTheFiles) {
  constexpr size_t cutAtSideTwoDamage = 27150;  // side 2's T-34/85 cut off at its damage byte
  const std::string forceBeforeTheCut = fileLines({
      rule,
      " exp:mor   dmge stat  id   units",
      rule,
      " (70:65)   ---- ----  A0 : Tiger I",
      rule,
      " exp:mor   dmge stat  id   units",
      rule,
  });
  struct Case {
    const char* what;
    size_t size;          // of the saved game
    const char* failing;  // the file whose write fails, or none
    int code;             // of the error told
    std::string force;
    std::string roster;
  } cases[] = {
      {"cut short", cutAtSideTwoDamage, nullptr, errIllegalFunctionCall, forceBeforeTheCut, smallRoster},
      {"cut short, the force report's write failing", cutAtSideTwoDamage, "frc.txt", errDiskFull, "",
       smallRoster},
      {"the roster's write failing", SavedGameWriter::fullSize, "ros.txt", errDiskFull, smallForceReport, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    folder.write("SAVE001.DAT", smallForce().bytes(c.size));
    if (c.failing) folder.memory().failNext(Operation::write, c.failing, Fault::noSpace);
    std::optional<RuntimeError> error = writeBoth(folder);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, c.code) << error->what();
    if (c.failing) {
      EXPECT_NE(std::string(error->what()).find(c.failing), std::string::npos) << error->what();
    }
    EXPECT_EQ(folder.read("frc.txt"), c.force);
    EXPECT_EQ(folder.read("ros.txt"), c.roster);
  }
}

}  // namespace
}  // namespace km::test
