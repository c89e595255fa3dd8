// The report command on the whole program: the two report files byte for
// byte, the message and the return to the list, missing and empty saved
// games, and the screenless writer a batch run uses.
#include <gtest/gtest.h>

#include <map>

#include "savedgame/slot_files.h"
#include "support/report_bench.h"
#include "shell/report_run.h"
#include "runtime/terminal/keys.h"
#include "runtime/errors/runtime_error.h"
#include "shell/catalogue.h"
#include "support/screen_text.h"
#include "support/session_harness.h"

namespace km::test {
namespace {

const std::string rule(47, '-');
const std::string unitHeader = " exp:mor   dmge stat  id   units";
const std::string leaderHeader = " Inf Art Amr Ral Kills     Leader";

// Both sides, entries spread over the tables (first, middle and last index),
// with entries the report skips between them.
SavedGameWriter twoSides() {
  SavedGameWriter w;
  w.setUnit(1, 1, {"Tiger I", 1, 1, 0, 0, 70, 65});
  w.setUnit(1, 2, {"Dropped", 0, 2, 1, 0, 50, 50});  // status 0: no line
  w.setUnitNameField(1, 3, " Hidden");               // leading blank: no name
  w.setByte(SavedGameWriter::statusOffset(1, 3), 1);
  w.setUnit(1, 5, {"Panther G      ", 9, 2, 12, 7, 255, 255});
  w.setUnit(1, 6, {"Gone", 99, 3, 3, 3, 3, 3});  // status 99: no line
  w.setUnit(1, 100, {"StuG III", 6, 26, 100, 100, 5, 100});
  w.setUnit(2, 1, {"T-34/85", 10, 21, 1, 10, 0, 0});
  w.setUnit(2, 47, {"IS-2", 12, 22, 99, 255, 99, 9});
  w.setUnit(2, 100, {"SU-85", 13, 0, 5, 1, 1, 1});
  w.setLeader(1, 1, {"Weber", 4, 12, 0, 3, 0, 15, 77});
  w.setLeader(1, 4, {"No rank", 0, 1, 1, 1, 1, 1});  // rank 0: no line
  w.setLeader(1, 100, {"von Kurz       ", 10, 255, 100, 99, 10, 7});
  w.setLeader(1, 101, {"Unread", 3, 1, 1, 1, 1, 1});  // beyond the 100 entries read
  w.setLeader(2, 2, {"Ivanov", 1, 0, 0, 0, 0, 0});
  w.setLeader(2, 100, {"Zhukov", 11, 1, 1, 1, 1, 1});  // rank 11: no line
  w.setLeader(2, 99, {"Z", 9, 1, 2, 3, 4, 5});
  return w;
}

const std::string twoSidesForce = fileLines({
    rule,
    unitHeader,
    rule,
    " (70:65)   ---- ----  A0 : Tiger I",
    " (255:255) --7- -AB-  B12: Panther G      ",
    " (5:100)   -100- retr  Z100: StuG III",
    rule,
    unitHeader,
    rule,
    " (0:0)     -10- -KO-  A1 : T-34/85",
    " (99:9)    -255- psgr  B99: IS-2",
    " (1:1)     --1- offm  ,5 : SU-85",
});

const std::string twoSidesRoster = fileLines({
    rule,
    leaderHeader,
    rule,
    " -12 --- --3 --- -15  2LT. Weber",
    " 255 100 -99 -10 --7  GEN. von Kurz       ",
    rule,
    leaderHeader,
    rule,
    " --- --- --- --- ---  PVT. Ivanov",
    " --1 --2 --3 --4 --5  COL. Z",
});

struct ReportCommandTest : ::testing::Test {
  SessionHarness s;
  void SetUp() override { writeComment(s.folder, "SAVE001.CMT", "Arnhem"); }
  // The screen each time the program waits: before the first key, and after each.
  std::vector<Screen> run(std::initializer_list<std::string> keys) {
    std::vector<Screen> screens;
    for (const std::string& key : keys) {
      s.terminal.checkpoint([&] { screens.push_back(s.console.screen()); });
      s.terminal.press(key);
    }
    EXPECT_FALSE(s.run());
    screens.push_back(s.console.screen());
    return screens;
  }
};

TEST_F(ReportCommandTest, WritesBothFilesByteForByte) {
  s.folder.write("SAVE001.DAT", twoSides().bytes());
  run({keys::enter, "x"});
  EXPECT_EQ(s.folder.read("frc_v1.txt"), twoSidesForce);
  EXPECT_EQ(s.folder.read("ros_v1.txt"), twoSidesRoster);
}

TEST_F(ReportCommandTest, SaveWithoutNamesGivesSixLineFiles) {
  SavedGameWriter w;
  w.setByte(SavedGameWriter::statusOffset(1, 1), 1).setByte(SavedGameWriter::rankOffset(2, 1), 1);
  s.folder.write("SAVE001.DAT", w.bytes());
  run({keys::enter, "x"});
  EXPECT_EQ(s.folder.read("frc_v1.txt"), fileLines({rule, unitHeader, rule, rule, unitHeader, rule}));
  EXPECT_EQ(s.folder.read("ros_v1.txt"), fileLines({rule, leaderHeader, rule, rule, leaderHeader, rule}));
}

TEST_F(ReportCommandTest, SaysSoOnRow22ThenReturnsToTheList) {
  s.folder.write("SAVE001.DAT", twoSides().bytes());
  std::vector<Screen> screens = run({keys::enter, "x"});
  ASSERT_EQ(screens.size(), 3u);
  const Screen& list = screens[0];
  const Screen& message = screens[1];
  for (int r = 0; r < 21; ++r) EXPECT_EQ(message.rowText(r), list.rowText(r)) << "row " << r + 1;
  EXPECT_EQ(message.rowText(21), padded("> frc_v1.txt & ros_v1.txt generated... "));
  EXPECT_EQ(attributeLetters(message, 22), std::string(39, 'R') + std::string(41, '.'));
  EXPECT_EQ(message.rowText(22), padded(std::string(25, ' ') + "press ANY key to continue"));
  EXPECT_EQ(attributeLetters(message, 23).substr(25, 25), std::string(25, 'W'));
  EXPECT_EQ(screens[2], list);
  EXPECT_EQ(s.program.navigation.lastKey, "");  // the loop polled again after the blank the pause left
}

TEST_F(ReportCommandTest, EnterAtTheMessageDoesNotStartAnotherReport) {
  s.folder.write("SAVE001.DAT", twoSides().bytes());
  std::vector<Screen> screens = run({keys::enter, keys::enter});
  EXPECT_EQ(screens.back(), screens.front());
  EXPECT_EQ(s.terminal.waits(), 3);  // list, message, list: no second message
}

TEST_F(ReportCommandTest, SecondRunReplacesTheFirstRunsFiles) {
  s.folder.write("SAVE001.DAT", twoSides().bytes());
  s.terminal.press(keys::enter);
  s.terminal.press("x");
  s.terminal.checkpoint(
      [&] { s.folder.write("SAVE001.DAT", SavedGameWriter().setUnit(1, 1, {"Only"}).bytes()); });
  s.terminal.press(keys::enter);
  s.terminal.press("x");
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.folder.read("frc_v1.txt"),
            fileLines({rule, unitHeader, rule, " (0:0)     ---- ----  A0 : Only", rule, unitHeader, rule}));
  EXPECT_EQ(s.folder.read("ros_v1.txt"), fileLines({rule, leaderHeader, rule, rule, leaderHeader, rule}));
}

TEST_F(ReportCommandTest, SavedGameNameMatchesWithoutRegardToCase) {
  s.folder.write("save001.dat", twoSides().bytes());
  run({keys::enter, "x"});
  EXPECT_EQ(s.folder.read("frc_v1.txt"), twoSidesForce);
}

TEST_F(ReportCommandTest, MissingSavedGameMarksTheSlotEmptyAndCreatesNothing) {
  auto before = s.folder.snapshot();
  std::vector<Screen> screens = run({keys::enter, "c", "v", keys::enter});
  for (const Screen& screen : screens) EXPECT_EQ(screen, screens[0]);
  EXPECT_EQ(s.program.catalogue.slotFileNames[1], std::nullopt);
  EXPECT_EQ(s.program.catalogue.slotTitles[1], "Arnhem");  // the title stays on the list
  EXPECT_EQ(s.folder.snapshot(), before);
}

TEST_F(ReportCommandTest, EmptySavedGameIsDeletedAndItsSlotMarkedEmpty) {
  for (const std::string& key : {keys::enter, std::string("c"), std::string("V")}) {
    SessionHarness h;
    writeComment(h.folder, "SAVE001.CMT", "Arnhem");
    h.folder.write("Save001.Dat", "");
    h.terminal.press(key);
    h.terminal.press(keys::enter);
    EXPECT_FALSE(h.run());
    EXPECT_EQ(h.program.catalogue.slotFileNames[1], std::nullopt);
    EXPECT_EQ(h.folder.snapshot(),
              (std::map<std::string, std::string>{{"SAVE001.CMT", h.folder.read("SAVE001.CMT")}}));
    EXPECT_EQ(h.terminal.waits(), 3) << "no pause, no message";
  }
}

// A failing file service (a full disk, a failing device, a file the game
// holds locked) stops the program with its error number, at the step that
// failed.
TEST(ReportCommandFailures, FileServiceFailureIsAFatalStopWithItsErrorNumber) {
  using Operation = MemoryFileSystem::Operation;
  struct Case {
    Operation operation;
    std::string file;
    Fault fault;
    int code;
    int counter;
  } cases[] = {
      {Operation::read, "SAVE001.CMT", Fault::sharingViolation, errPermissionDenied, atOpenComment},
      {Operation::read, "SAVE001.DAT", Fault::io, errDeviceIo, atOpenSavedGame},
      {Operation::create, "ros_v1.txt", Fault::accessDenied, errPathAccess, atCreateFile},
      {Operation::write, "frc_v1.txt", Fault::noSpace, errDiskFull, atWriteFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SessionHarness s;
    writeComment(s.folder, "SAVE001.CMT", "Arnhem");
    s.folder.write("SAVE001.DAT", twoSides().bytes());
    s.folder.memory().failNext(c.operation, c.file, c.fault);
    s.terminal.press(keys::enter);
    std::optional<SessionEnd> end = s.run();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 1);
    EXPECT_NE(end->message.find(c.file), std::string::npos) << end->message;
    std::string stop = "Error " + std::to_string(c.code) + "  at pgm-ctr: " + std::to_string(c.counter);
    EXPECT_NE(screenText(s.console.screen()).find(stop), std::string::npos) << stop;
  }
}

TEST(ReportFileNames, MessageNamesTheFilesOfTheEdition) {
  SessionHarness s(scenarioEdition());
  writeComment(s.folder, "SCEN042.CMT", "Kursk");
  s.folder.write("SCEN042.DAT", twoSides().bytes());
  s.terminal.press(keys::pageDown);
  s.terminal.press(keys::pageDown);
  s.terminal.press(keys::down);  // slot 41 to 42
  s.terminal.press(keys::enter);
  s.terminal.checkpoint([&] { EXPECT_EQ(s.row(22), padded("> frc_s42.txt & ros_s42.txt generated... ")); });
  s.terminal.press("x");
  EXPECT_FALSE(s.run());
  EXPECT_EQ(s.program.navigation.cursorSlot, 42);
  EXPECT_EQ(s.folder.read("ros_s42.txt"), twoSidesRoster);
}

// The screenless writer gives the very files the report command gives.
TEST(WriteSlotReportFiles, SameBytesAsTheReportCommandWithoutTheScreen) {
  SessionHarness s;
  writeComment(s.folder, "SAVE007.CMT", "Arnhem");
  s.folder.write("SAVE007.DAT", twoSides().bytes());
  for (int k = 0; k < 6; ++k) s.terminal.press(keys::down);
  s.terminal.press(keys::enter);
  s.terminal.press("x");
  EXPECT_FALSE(s.run());
  std::string force = s.folder.read("frc_v7.txt");
  std::string roster = s.folder.read("ros_v7.txt");

  ReportBench bench;
  for (const char* name : {"SAVE007.CMT", "SAVE007.DAT"}) bench.folder.write(name, s.folder.read(name));
  buildCatalogue(bench.program.files, bench.program.catalogue);
  Screen before = bench.console.screen();
  EXPECT_TRUE(writeSlotReportFiles(bench.program.files, bench.program.catalogue, 7));
  EXPECT_EQ(bench.folder.read("frc_v7.txt"), force);
  EXPECT_EQ(bench.folder.read("ros_v7.txt"), roster);
  EXPECT_EQ(force, twoSidesForce);
  EXPECT_EQ(bench.console.screen(), before);
  EXPECT_EQ(bench.terminal.waits(), 0);
  EXPECT_EQ(bench.terminal.presentCount(), 0);
}

TEST(WriteSlotReportFiles, NothingForAnEmptySlotOrAMissingSavedGame) {
  ReportBench bench;
  writeComment(bench.folder, "SAVE003.CMT", "No saved game");
  buildCatalogue(bench.program.files, bench.program.catalogue);
  auto before = bench.folder.snapshot();
  EXPECT_FALSE(
      writeSlotReportFiles(bench.program.files, bench.program.catalogue, 1));  // no comment: an empty slot
  EXPECT_FALSE(writeSlotReportFiles(bench.program.files, bench.program.catalogue, 3));
  EXPECT_FALSE(writeSlotReportFiles(bench.program.files, bench.program.catalogue, 0));
  EXPECT_FALSE(writeSlotReportFiles(bench.program.files, bench.program.catalogue, 201));
  EXPECT_EQ(bench.program.catalogue.slotFileNames[3], std::nullopt);
  EXPECT_EQ(bench.folder.snapshot(), before);
}

}  // namespace
}  // namespace km::test
