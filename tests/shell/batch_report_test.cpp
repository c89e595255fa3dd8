// The batch report (--report): the same folder afterwards as Enter in the
// interactive program leaves, its lines on stdout and stderr, and its exit
// status for every kind of slot.
#include "shell/batch_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "outputs/formats/command_formats.h"
#include "runtime/terminal/keys.h"
#include "runtime/errors/runtime_error.h"
#include "support/saved_game_writer.h"
#include "support/session_harness.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

// Both sides with lines of every width: ids of two digits, damage of three,
// names of 15 bytes and code page 437 bytes, skipped entries between them.
SavedGameWriter mixedSides() {
  SavedGameWriter w;
  w.setUnit(1, 1, {"Pz IVH", 1, 1, 0, 0, 70, 65});
  w.setUnit(1, 2, {"Dropped", 0, 1, 1});
  w.setUnit(1, 3, {"Semovente 75/18", 9, 2, 12, 140, 255, 255});
  w.setUnit(1, 100, {"K\201belwagen", 12, 20, 99, 9, 5, 100});
  w.setUnit(2, 1, {"T-34/85", 10, 21, 1, 10});
  w.setUnit(2, 50, {"SU-85", 13, 40, 5, 1, 1, 1});
  w.setLeader(1, 1, {"Br\201ckner", 6, 12, 0, 3, 0, 15});
  w.setLeader(1, 3, {"No rank", 0, 1, 1, 1, 1, 1});
  w.setLeader(1, 100, {"Hauptmann Lang ", 10, 255, 100, 99, 10, 7});
  w.setLeader(2, 2, {"Orlov", 1});
  return w;
}

// Side 1 complete, side 2's first unit cut off at its damage byte (27201):
// the report stops after side 1's lines and the second header blocks.
constexpr size_t cutAtSideTwoDamage = 27150;

SavedGameWriter cutSides() {
  SavedGameWriter w;
  for (int i = 1; i <= 5; ++i) w.setUnit(1, i, {"Tiger " + std::to_string(i), 1, 1, i, 0, 60, 70});
  w.setLeader(1, 1, {"Vogt", 5, 1, 2, 3, 4, 5});
  w.setUnit(2, 1, {"T-34/76", 1, 21});
  return w;
}

void comment(TestFolder& folder, const std::string& name, const std::string& title) {
  writeComment(folder, name, title);
}

// The program's whole answer to one batch command.
struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

BatchRun runBatch(TestFolder& folder, const Edition& edition, const std::vector<std::string>& slotArguments) {
  std::vector<std::string> arguments = {"--dir", folder.path().string()};
  arguments.insert(arguments.end(), slotArguments.begin(), slotArguments.end());
  ParsedOptions parsed = parseOptions(arguments, formatChoices());
  EXPECT_EQ(parsed.error, "");
  parsed.options.edition = edition;
  std::ostringstream out, err;
  int status = runBatchReport(folder.files(), parsed.options, out, err);
  return {status, out.str(), err.str()};
}

// Enter on `slot` in the interactive program, then any key: the folder
// afterwards, report files and all, but for the empty files the interactive
// program deletes and the batch keeps (put back from `before`).
std::map<std::string, std::string> interactiveEnter(const Edition& edition, int slot,
                                                    const std::function<void(TestFolder&)>& fill) {
  SessionHarness s(edition);
  fill(s.folder);
  for (int page = 1; page <= (slot - 1) / 20; ++page) s.terminal.press(keys::pageDown);
  for (int row = 1; row <= (slot - 1) % 20; ++row) s.terminal.press(keys::down);
  s.terminal.press(keys::enter);
  s.terminal.press("x");
  std::map<std::string, std::string> before = s.folder.snapshot();
  s.run();
  EXPECT_EQ(s.program.navigation.cursorSlot, slot);
  std::map<std::string, std::string> after = s.folder.snapshot();
  for (const auto& [name, bytes] : before)
    if (bytes.empty()) after.emplace(name, bytes);
  return after;
}

TEST(BatchReport, WritesWhatTheInteractiveEnterWritesAndDeletesNothing) {
  struct Case {
    const char* what;
    Edition edition;
    int slot;
    std::function<void(TestFolder&)> fill;
    int status;
    std::string out;
  } cases[] = {
      {"two mixed sides, with an empty comment and a stray saved game beside", savedGameEdition(), 7,
       [](TestFolder& f) {
         comment(f, "SAVE007.CMT", "Kharkov");
         f.write("SAVE007.DAT", mixedSides().bytes());
         f.write("SAVE003.CMT", "");
         f.write("SAVE004.DAT", "no comment for this one");
       },
       0, "frc_v7.txt & ros_v7.txt generated\n"},
      {"slot 42 of the scenarios, file names in lower case", scenarioEdition(), 42,
       [](TestFolder& f) {
         comment(f, "scen042.cmt", "Kursk");
         f.write("scen042.dat", mixedSides().bytes());
       },
       0, "frc_s42.txt & ros_s42.txt generated\n"},
      {"the second e-mail game", emailEdition(), 2,
       [](TestFolder& f) {
         comment(f, "EMAIL2.CMT", "PBEM");
         f.write("EMAIL2.DAT", mixedSides().bytes());
       },
       0, "frc_e2.txt & ros_e2.txt generated\n"},
      {"a saved game without names, slot 200", savedGameEdition(), 200,
       [](TestFolder& f) {
         comment(f, "SAVE200.CMT", "Nobody");
         f.write("SAVE200.DAT", SavedGameWriter().bytes());
       },
       0, "frc_v200.txt & ros_v200.txt generated\n"},
      {"a saved game too short for side 2", savedGameEdition(), 3,
       [](TestFolder& f) {
         comment(f, "SAVE003.CMT", "Cut short");
         f.write("SAVE003.DAT", cutSides().bytes(cutAtSideTwoDamage));
       },
       1, ""},
      {"an empty saved game, which stays", savedGameEdition(), 5,
       [](TestFolder& f) {
         comment(f, "SAVE005.CMT", "Nothing saved");
         f.write("SAVE005.DAT", "");
       },
       1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> interactive = interactiveEnter(c.edition, c.slot, c.fill);
    TestFolder folder;
    c.fill(folder);
    BatchRun batch = runBatch(folder, c.edition, {"--report", std::to_string(c.slot)});
    EXPECT_EQ(folder.snapshot(), interactive);
    EXPECT_EQ(batch.status, c.status);
    EXPECT_EQ(batch.out, c.out);
    // Not even a delete that failed, nor a file created and then removed.
    for (const MemoryFileSystem::Access& access : folder.memory().accesses()) {
      EXPECT_NE(access.operation, MemoryFileSystem::Operation::remove) << access.name;
      bool reportFile = access.name.starts_with("frc_") || access.name.starts_with("ros_");
      if (access.operation == MemoryFileSystem::Operation::create) {
        EXPECT_TRUE(reportFile) << access.name;
      }
    }
  }
}

// A report file that cannot be created or written (a full disk) fails its
// slot, with the slot and the file on stderr, and the batch goes on.
TEST(BatchReport, ReportFileFailureFailsItsSlotAndTheBatchGoesOn) {
  struct Case {
    MemoryFileSystem::Operation operation;
    std::string file;
    std::string err;
  } cases[] = {
      {MemoryFileSystem::Operation::create, "ros_v1.txt",
       "kestrelmark: slot 1: ros_v1.txt: cannot create: No space left on device\n"},
      {MemoryFileSystem::Operation::write, "frc_v1.txt",
       "kestrelmark: slot 1: frc_v1.txt: cannot write: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TestFolder folder;
    for (const char* stem : {"SAVE001", "SAVE002"}) {
      comment(folder, std::string(stem) + ".CMT", "Full disk");
      folder.write(std::string(stem) + ".DAT", mixedSides().bytes());
    }
    folder.memory().failNext(c.operation, c.file, Fault::noSpace);
    BatchRun run = runBatch(folder, savedGameEdition(), {"--report", "1,2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "frc_v2.txt & ros_v2.txt generated\n");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(BatchReport, ShortSavedGameKeepsTheLinesBeforeTheFault) {
  TestFolder folder;
  comment(folder, "SAVE003.CMT", "Cut short");
  folder.write("SAVE003.DAT", cutSides().bytes(cutAtSideTwoDamage));
  runBatch(folder, savedGameEdition(), {"--report", "3"});
  std::string rule(47, '-');
  std::string units = rule + "\r\n exp:mor   dmge stat  id   units\r\n" + rule + "\r\n";
  std::string leaders = rule + "\r\n Inf Art Amr Ral Kills     Leader\r\n" + rule + "\r\n";
  std::string sideOne;
  for (int i = 1; i <= 5; ++i)
    sideOne += " (60:70)   ---- ----  A" + std::to_string(i) + " : Tiger " + std::to_string(i) + "\r\n";
  EXPECT_EQ(folder.read("frc_v3.txt"), units + sideOne + units);
  EXPECT_EQ(folder.read("ros_v3.txt"), leaders + " --1 --2 --3 --4 --5  1LT. Vogt\r\n" + leaders);
}

// One comment file that cannot be read (chmod 000, or held without sharing
// on Windows): its slot gets one line wherever the command meets it, every
// other slot is reported, and the status is 1.
TEST(BatchReport, AnUnreadableCommentFileFailsItsSlotOnly) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--report", "all"},
       1,
       "frc_v1.txt & ros_v1.txt generated\nfrc_v3.txt & ros_v3.txt generated\n",
       "kestrelmark: slot 2: SAVE002.CMT: cannot open: Permission denied\n"},
      {{"--report", "3,2"},
       1,
       "frc_v3.txt & ros_v3.txt generated\n",
       "kestrelmark: slot 2: SAVE002.CMT: cannot open: Permission denied\n"},
      {{"--report", "1"}, 0, "frc_v1.txt & ros_v1.txt generated\n", ""},
      {{"--report", "all", "--format", "csv"},
       1,
       "frc_v1.csv & ros_v1.csv generated\nfrc_v3.csv & ros_v3.csv generated\n",
       "kestrelmark: slot 2: SAVE002.CMT: cannot open: Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    TestFolder folder;
    for (const char* stem : {"SAVE001", "SAVE002", "SAVE003"}) {
      comment(folder, std::string(stem) + ".CMT", stem);
      folder.write(std::string(stem) + ".DAT", mixedSides().bytes());
    }
    folder.memory().failNext(MemoryFileSystem::Operation::read, "SAVE002.CMT", Fault::accessDenied);
    BatchRun run = runBatch(folder, savedGameEdition(), c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }

  TestFolder folder;
  for (const char* stem : {"SAVE001", "SAVE002"}) {
    comment(folder, std::string(stem) + ".CMT", stem);
    folder.write(std::string(stem) + ".DAT", mixedSides().bytes());
  }
  folder.memory().failNext(MemoryFileSystem::Operation::read, "SAVE001.CMT", Fault::accessDenied);
  BatchRun json = runBatch(folder, savedGameEdition(), {"--report", "all", "--format", "json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out.find("\"slot\":1,"), std::string::npos);
  EXPECT_NE(json.out.find("\"slot\":2,"), std::string::npos);
}

// A saved game shorter than the fields a report reads, cut where no entry
// needs a field beyond it: the text reports are written as Enter writes
// them, but the run says so and is no success; the data forms leave it out.
TEST(BatchReport, ASavedGameShorterThanASavedGameIsNoSuccess) {
  struct Case {
    size_t length;
    std::string err;
  } cases[] = {
      {1, "kestrelmark: slot 3: SAVE003.DAT is shorter than a saved game: 1 byte, 27301 expected\n"},
      {13300, "kestrelmark: slot 3: SAVE003.DAT is shorter than a saved game: 13300 bytes, 27301 expected\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TestFolder folder;
    comment(folder, "SAVE001.CMT", "Whole");
    folder.write("SAVE001.DAT", mixedSides().bytes());
    comment(folder, "SAVE003.CMT", "Cut short");
    folder.write("SAVE003.DAT", mixedSides().bytes().substr(0, c.length));

    BatchRun text = runBatch(folder, savedGameEdition(), {"--report", "all"});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "frc_v1.txt & ros_v1.txt generated\nfrc_v3.txt & ros_v3.txt generated\n");
    EXPECT_EQ(text.err, c.err);
    EXPECT_TRUE(folder.has("ros_v3.txt"));

    BatchRun json = runBatch(folder, savedGameEdition(), {"--report", "3,1", "--format", "json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.err, c.err);
    EXPECT_EQ(json.out.find("\"slot\":3,"), std::string::npos);
    EXPECT_NE(json.out.find("\"slot\":1,"), std::string::npos);

    BatchRun csv = runBatch(folder, savedGameEdition(), {"--report", "3", "--format", "csv"});
    EXPECT_EQ(csv.status, 1);
    EXPECT_EQ(csv.out, "");
    EXPECT_EQ(csv.err, c.err);
    EXPECT_FALSE(folder.has("frc_v3.csv"));
  }
}

// A folder where a slot file should be: said to be what it is, when named
// and as a note under all, where it is passed over.
TEST(BatchReport, AFolderInASlotFilesPlaceIsSaidToBeOne) {
  TestFolder folder;
  comment(folder, "SAVE001.CMT", "Whole");
  folder.write("SAVE001.DAT", mixedSides().bytes());
  comment(folder, "SAVE003.CMT", "A folder for a saved game");
  folder.makeFolder("save003.dat");
  folder.makeFolder("SAVE004.CMT");
  struct Case {
    std::string slots;
    int status;
    std::string err;
  } cases[] = {
      {"3", 1, "kestrelmark: slot 3: save003.dat is a directory, not a saved game\n"},
      {"4", 1, "kestrelmark: slot 4: SAVE004.CMT is a directory, not a comment file\n"},
      {"all", 0,
       "kestrelmark: slot 3: save003.dat is a directory, not a saved game\n"
       "kestrelmark: slot 4: SAVE004.CMT is a directory, not a comment file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    BatchRun run = runBatch(folder, savedGameEdition(), {"--report", c.slots});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, c.slots == "all" ? "frc_v1.txt & ros_v1.txt generated\n" : "");
  }
}

// One folder holding every kind of slot.
struct BatchStatusTest : ::testing::Test {
  TestFolder folder;
  void SetUp() override {
    comment(folder, "SAVE001.CMT", "Written");
    folder.write("SAVE001.DAT", mixedSides().bytes());
    comment(folder, "SAVE002.CMT", "Title, no saved game");
    comment(folder, "SAVE003.CMT", "Written too");
    folder.write("SAVE003.DAT", mixedSides().bytes());
    comment(folder, "SAVE004.CMT", "Cut short");
    folder.write("SAVE004.DAT", cutSides().bytes(cutAtSideTwoDamage));
    folder.write("SAVE006.CMT", "");  // an empty comment: an empty slot
    folder.write("SAVE006.DAT", mixedSides().bytes());
    comment(folder, "SAVE008.CMT", "Empty saved game");
    folder.write("SAVE008.DAT", "");
  }
};

const std::string cutLine =
    "kestrelmark: slot 4: SAVE004.DAT: the field at offset 27201 lies beyond the end of the "
    "27150-byte saved game\n";

TEST_F(BatchStatusTest, StatusAndLinesForEachKindOfSlot) {
  struct Case {
    std::string slots;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {"3,1", 0, "frc_v3.txt & ros_v3.txt generated\nfrc_v1.txt & ros_v1.txt generated\n", ""},
      {"1-3,3,1", 1, "frc_v1.txt & ros_v1.txt generated\nfrc_v3.txt & ros_v3.txt generated\n",
       "kestrelmark: slot 2 is empty: SAVE002.DAT is missing or empty\n"},
      {"all", 1, "frc_v1.txt & ros_v1.txt generated\nfrc_v3.txt & ros_v3.txt generated\n", cutLine},
      {"4,1", 1, "frc_v1.txt & ros_v1.txt generated\n", cutLine},
      {"5", 1, "", "kestrelmark: slot 5 is empty: SAVE005.CMT is missing or empty\n"},
      {"6", 1, "", "kestrelmark: slot 6 is empty: SAVE006.CMT is missing or empty\n"},
      {"8", 1, "", "kestrelmark: slot 8 is empty: SAVE008.DAT is missing or empty\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("--report " + c.slots);
    BatchRun run = runBatch(folder, savedGameEdition(), {"--report", c.slots});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  // Empty slots, but the empty comment and the empty saved game stay.
  EXPECT_TRUE(folder.has("SAVE006.CMT"));
  EXPECT_TRUE(folder.has("SAVE008.DAT"));
  EXPECT_FALSE(folder.has("frc_v2.txt"));
  EXPECT_FALSE(folder.has("frc_v8.txt"));
}

TEST_F(BatchStatusTest, AllIsZeroWhenEveryNonEmptySlotIsWritten) {
  folder.remove("SAVE004.CMT");
  BatchRun run = runBatch(folder, savedGameEdition(), {"--report", "all"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "frc_v1.txt & ros_v1.txt generated\nfrc_v3.txt & ros_v3.txt generated\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(BatchStatusTest, SlotOutsideTheEditionTouchesNothing) {
  auto before = folder.snapshot();
  struct Case {
    Edition edition;
    std::vector<int> slots;
  } cases[] = {{savedGameEdition(), {1, 201}}, {emailEdition(), {3}}, {savedGameEdition(), {0}}};
  for (const Case& c : cases) {
    Options options;
    options.command = Options::Command::report;
    options.folder = folder.path();
    options.edition = c.edition;
    options.slots = c.slots;
    std::ostringstream out, err;
    EXPECT_EQ(runBatchReport(folder.files(), options, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("out of range"), std::string::npos);
  }
  EXPECT_EQ(folder.snapshot(), before);  // not even the empty comment was deleted
}

}  // namespace
}  // namespace km::test
