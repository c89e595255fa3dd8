// --watch on a scripted folder watch and its own clock, over the in-memory
// disk: a wake that cannot name what changed, a save that could not be
// written tried again at growing intervals, and a journal that cannot be
// written refused.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/errors/runtime_error.h"
#include "shell/journal_recording.h"
#include "support/saved_game_writer.h"
#include "support/scripted_folder_watch.h"
#include "support/session_harness.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const WallClock::time_point christmas = WallClock::from_time_t(1798194667);  // 2026-12-25 10:31:07 UTC

std::string battle(int experience) {
  return SavedGameWriter().setUnit(1, 1, {"Pz IVG", 1, 1, 0, 0, experience, 62}).bytes();
}

struct Watching {
  explicit Watching(TestFolder::Storage storage = TestFolder::Storage::memory) : folder(storage) {
    writeComment(folder, "SAVE007.CMT", "Winter line at Ortona");
    folder.write("SAVE007.DAT", battle(65));
  }

  struct Run {
    int status;
    bool cutShort;
    std::string out, err;
  };
  // --watch to the script's end, on the script's clock, with a quiet time
  // of 2 s and tries at most a minute apart.
  Run run() {
    int recordings = 0;
    RecordingPlace place{folder.files(), folder.path(), savedGameEdition(),
                         folder.path() / "kestrelmark-journal", [this, &recordings] {
                           if (++recordings == endAtRecording) watch.requestEnd();
                           return christmas;
                         }};
    WatchTiming timing{milliseconds(2000), milliseconds(60000), [this] { return watch.now(); }};
    std::ostringstream out, err;
    WatchEnd end = runWatch(place, watch, out, err, timing);
    return {end.status, end.cutShort, out.str(), err.str()};
  }
  std::vector<std::string> snapshots() const { return folder.folders("kestrelmark-journal"); }
  std::string kept(const std::string& snapshot) const {
    return folder.read("kestrelmark-journal/" + snapshot + "/SAVE007.DAT");
  }

  // The disk fills: every write fails as on a full disk, until space is freed.
  void fillDisk() { folder.memory().inject({MemoryFileSystem::Operation::write, "", Fault::noSpace, 0, -1}); }
  void freeSpace() { folder.memory().clearFaults(); }

  TestFolder folder;
  ScriptedFolderWatch watch;
  int endAtRecording = 0;  // an end request comes while slot n is recorded (one a slot, from 1)
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Watching, AWakeThatCannotNameWhatChangedLooksAtEverySlot) {
  Watching w;
  // The save is rewritten in a burst the system could not name.
  w.watch.overflowed([&] { w.folder.write("SAVE007.DAT", battle(66)); });
  w.watch.quiet();
  Watching::Run run = w.run();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "  SAVE007.DAT recorded as 20261225T103107Z_SAVE007-2\n")) << run.out;
  EXPECT_EQ(w.snapshots(),
            (std::vector<std::string>{"20261225T103107Z_SAVE007", "20261225T103107Z_SAVE007-2"}));
  EXPECT_EQ(w.kept("20261225T103107Z_SAVE007-2"), battle(66));
  EXPECT_FALSE(w.watch.waitedForEver());
}

TEST(Watching, ASaveThatCouldNotBeWrittenIsTriedAgainAtGrowingIntervals) {
  Watching w;
  w.watch.changed({"SAVE007.DAT"}, [&] {
    w.folder.write("SAVE007.DAT", battle(66));
    w.fillDisk();
  });
  w.watch.quietTimes(7);                  // seven tries on a full disk
  w.watch.quiet([&] { w.freeSpace(); });  // space freed: the eighth records it
  Watching::Run run = w.run();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out, "  SAVE007.DAT recorded as 20261225T103107Z_SAVE007-2\n")) << run.out;
  EXPECT_EQ(w.kept("20261225T103107Z_SAVE007-2"), battle(66));
  const std::string journal = (w.folder.path() / "kestrelmark-journal").string();
  EXPECT_EQ(
      run.err,
      "kestrelmark: watching " + w.folder.path().string() +
          " for saved games (Ctrl+C ends)\n"
          "kestrelmark: SAVE007.DAT: cannot record it in " +
          journal +
          ": SAVE007.DAT: cannot write: No space left on device\n"
          "kestrelmark: SAVE007.DAT: tried again until it is recorded (at growing intervals up to 60 s)\n"
          "kestrelmark: SAVE007.DAT: recorded at try 8\n"
          "kestrelmark: stopped watching; 2 snapshots made\n");
  // The quiet time, then doubling waits up to a minute; never a wait of
  // nothing (a busy loop) while the slot is pending.
  const std::vector<std::optional<milliseconds>> expected{
      std::nullopt,        milliseconds(2000),  milliseconds(2000),  milliseconds(4000),  milliseconds(8000),
      milliseconds(16000), milliseconds(32000), milliseconds(60000), milliseconds(60000), std::nullopt};
  EXPECT_EQ(w.watch.timeouts(), expected);
}

// A game that keeps the save open while it writes it, pausing longer than
// the quiet time with what it wrote so far already a save's length: on
// Windows, where the system tells, the save is read only once it is closed.
TEST(Watching, OnWindowsASaveTheGameHoldsOpenIsReadOnlyOnceItIsClosed) {
  Watching w(TestFolder::Storage::windowsMemory);
  const std::string save = battle(66) + std::string(4000, '\x5a');  // with bytes past the fields
  const fs::path path = w.folder.path() / "SAVE007.DAT";
  std::unique_ptr<OutputFile> game;
  w.watch.changed({"SAVE007.DAT"}, [&] {
    game = w.folder.files().openFile(path, OutputMode::replace);
    game->write(save.substr(0, 27301));
  });
  w.watch.quietTimes(3);
  w.watch.changed({"SAVE007.DAT"}, [&] {
    game->write(save.substr(27301));
    game->close();
  });
  w.watch.quiet();
  Watching::Run run = w.run();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(w.snapshots(),
            (std::vector<std::string>{"20261225T103107Z_SAVE007", "20261225T103107Z_SAVE007-2"}));
  EXPECT_TRUE(w.kept("20261225T103107Z_SAVE007-2") == save) << "not the whole save as the game wrote it";
  EXPECT_TRUE(
      has(run.err,
          "kestrelmark: SAVE007.DAT: another program has it open for writing (the game may be writing "
          "it); not recorded\n"
          "kestrelmark: SAVE007.DAT: tried again until it is recorded (at growing intervals up to 60 s)\n"))
      << run.err;
  EXPECT_TRUE(has(run.err, "kestrelmark: SAVE007.DAT: recorded at try 4\n")) << run.err;
}

TEST(Watching, ASaveStillUnrecordedAtTheEndMakesTheStatusOne) {
  Watching w;
  w.fillDisk();  // from the start: the first pass cannot record it either
  w.watch.quietTimes(3);
  Watching::Run run = w.run();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "0 snapshots made, 0 slots unchanged, 1 slot not recorded\n");
  EXPECT_TRUE(has(run.err, "kestrelmark: stopped watching; 0 snapshots made; not recorded: SAVE007.DAT\n"))
      << run.err;
  // Tried by the first pass, then after 2, 4 and 8 s; the end came in the
  // 16 s wait for the fifth.
  EXPECT_EQ(w.watch.timeouts(),
            (std::vector<std::optional<milliseconds>>{milliseconds(2000), milliseconds(4000),
                                                      milliseconds(8000), milliseconds(16000)}));
}

TEST(Watching, StoppedInItsFirstPassItSaysHowManySlotsWereNotLookedAtAndNeverWatches) {
  Watching w;
  for (const char* slot : {"008", "009"}) {
    writeComment(w.folder, std::string("SAVE") + slot + ".CMT", "Another battle");
    w.folder.write(std::string("SAVE") + slot + ".DAT", battle(70));
  }
  w.endAtRecording = 7;  // Ctrl+C while slot 7 is recorded
  Watching::Run run = w.run();
  EXPECT_TRUE(run.cutShort);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(run.out,
                  "  SAVE007.DAT recorded as 20261225T103107Z_SAVE007\n"
                  "1 snapshot made, 0 slots unchanged; stopped with 2 slots not looked at\n"))
      << run.out;
  EXPECT_FALSE(has(run.out, "SAVE008")) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(w.watch.timeouts().empty());  // never watched

  // Stopped once the first pass is done, it watched: an ordinary end.
  Watching later;
  later.watch.quiet();
  Watching::Run ended = later.run();
  EXPECT_FALSE(ended.cutShort);
  EXPECT_TRUE(has(ended.out, "20261225T103107Z_SAVE007\n1 snapshot made, 0 slots unchanged\n")) << ended.out;
  EXPECT_TRUE(has(ended.err, "kestrelmark: stopped watching; 1 snapshot made\n")) << ended.err;
}

TEST(Watching, AJournalThatCannotBeWrittenIsRefusedBeforeWatching) {
  Watching w;
  w.folder.memory().inject({MemoryFileSystem::Operation::makeFolder, "", Fault::accessDenied, 0, -1});
  w.watch.quiet();
  Watching::Run run = w.run();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kestrelmark: " + (w.folder.path() / "kestrelmark-journal").string() +
                         ": the journal cannot be written, so nothing is watched: kestrelmark-journal: "
                         "cannot create the folder: "
                         "Permission denied\n");
  EXPECT_TRUE(w.watch.timeouts().empty());  // never watched
}

}  // namespace
}  // namespace km::test
