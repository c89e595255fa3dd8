// --record: what is recorded when, the lines it prints, the files it keeps
// byte for byte, and what it refuses to record. On the in-memory disk, but
// for a file too large to hold, which needs a real sparse file.
#include "shell/journal_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sstream>

#include "journal/journal.h"
#include "journal/slot_recording.h"
#include "journal/snapshot_reference.h"
#include "journal/snapshot_facts.h"
#include "support/saved_game_writer.h"
#include "support/session_harness.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

const WallClock::time_point christmas = WallClock::from_time_t(1798194667);  // 2026-12-25 10:31:07 UTC

// No end request ever comes.
struct NoEndRequests : EndRequests {
  int pending() override { return 0; }
};

// Ctrl+C, looked at between slots, comes before slot `slot`.
struct EndBeforeSlot : EndRequests {
  explicit EndBeforeSlot(int slot) : slot(slot) {}
  int pending() override { return ++looks >= slot ? SIGINT : 0; }
  int slot;
  int looks = 0;
};

struct Recording {
  explicit Recording(TestFolder::Storage storage = TestFolder::Storage::memory) : folder(storage) {}

  // One --record run: its status, stdout and stderr.
  struct Run {
    int status;
    std::string out, err;
  };
  Run record(EndRequests* endRequests = nullptr) {
    RecordingPlace place{folder.files(), folder.path(), savedGameEdition(),
                         folder.path() / "kestrelmark-journal", [this] { return now; }};
    NoEndRequests none;
    EndRequests& ends = endRequests ? *endRequests : none;
    std::ostringstream out, err;
    int status = runRecord(place, ends, out, err);
    return {status, out.str(), err.str()};
  }
  std::string kept(const std::string& snapshot, const std::string& name) {
    return folder.read("kestrelmark-journal/" + snapshot + "/" + name);
  }
  std::vector<std::string> snapshots() const { return folder.folders("kestrelmark-journal"); }

  TestFolder folder;
  WallClock::time_point now = christmas;
};

std::string battle(int experience) {
  return SavedGameWriter()
      .setUnit(1, 1, {"Pz IVG", 1, 1, 0, 0, experience, 62})
      .setLeader(1, 1, {"Kessler", 7, 51, 77, 62, 62, 4})
      .bytes();
}

std::string withoutJournal(std::map<std::string, std::string> files) {
  files.erase("kestrelmark-journal");
  std::string text;
  for (const auto& [name, bytes] : files) text += name + "=" + bytes + "\n";
  return text;
}

TEST(Recording, EachDistinctSaveOnceByteForByte) {
  Recording r;
  writeComment(r.folder, "SAVE007.CMT", "Winter line at Ortona");
  r.folder.write("SAVE007.DAT", battle(65) + std::string("\0\r\n\x1a tail beyond the fields", 26));
  writeComment(r.folder, "SAVE012.CMT", "Bridge at Arnhem");
  r.folder.write("SAVE012.DAT", battle(30));
  writeComment(r.folder, "SAVE003.CMT", "Only a title");  // no saved game
  r.folder.write("SAVE004.DAT", battle(1));               // no title
  writeComment(r.folder, "SAVE005.CMT", "Empty save");
  r.folder.write("SAVE005.DAT", "");  // an empty slot
  const std::string before = withoutJournal(r.folder.snapshot());

  Recording::Run first = r.record();
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out,
            "SAVE007.DAT recorded as 20261225T103107Z_SAVE007\n"
            "SAVE012.DAT recorded as 20261225T103107Z_SAVE012\n"
            "2 snapshots made, 0 slots unchanged\n");
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(withoutJournal(r.folder.snapshot()), before);  // the save folder only read
  EXPECT_EQ(r.kept("20261225T103107Z_SAVE007", "SAVE007.DAT"), r.folder.read("SAVE007.DAT"));
  EXPECT_EQ(r.kept("20261225T103107Z_SAVE007", "SAVE007.CMT"), r.folder.read("SAVE007.CMT"));
  std::optional<SnapshotFacts> facts = parseSnapshotJson(r.kept("20261225T103107Z_SAVE007", "snapshot.json"));
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->edition, "savefile");
  EXPECT_EQ(facts->slot, 7);
  EXPECT_EQ(facts->title, "Winter line at Ortona");
  EXPECT_EQ(facts->recorded, "2026-12-25T10:31:07Z");
  EXPECT_EQ(facts->bytes, static_cast<long long>(SavedGameWriter::fullSize + 26));
  EXPECT_EQ(facts->modified, isoUtcText(timeOfUnixNs(r.folder.memory().clockNs())));  // when it was written

  Recording::Run again = r.record();
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "0 snapshots made, 2 slots unchanged\n");

  // One byte of one save, then the comment file alone, in the same second.
  r.folder.write("SAVE012.DAT", battle(31));
  EXPECT_EQ(r.record().out,
            "SAVE012.DAT recorded as 20261225T103107Z_SAVE012-2\n1 snapshot made, 1 slot unchanged\n");
  writeComment(r.folder, "SAVE007.CMT", "Winter line at Ortona, day 2");
  r.now += std::chrono::seconds(75);
  EXPECT_EQ(r.record().out,
            "SAVE007.DAT recorded as 20261225T103222Z_SAVE007\n1 snapshot made, 1 slot unchanged\n");
  EXPECT_EQ(r.kept("20261225T103222Z_SAVE007", "SAVE007.CMT"), r.folder.read("SAVE007.CMT"));
  EXPECT_EQ(r.snapshots(),
            (std::vector<std::string>{"20261225T103107Z_SAVE007", "20261225T103107Z_SAVE012",
                                      "20261225T103107Z_SAVE012-2", "20261225T103222Z_SAVE007"}));
  // Back to the first bytes: new against the newest, so recorded again.
  r.folder.write("SAVE012.DAT", battle(30));
  EXPECT_EQ(r.record().out,
            "SAVE012.DAT recorded as 20261225T103222Z_SAVE012\n1 snapshot made, 1 slot unchanged\n");
}

TEST(Recording, StoppedBeforeEverySaveWasLookedAtSaysHowManyWereNot) {
  // Saves in slots 7, 8 and 12; slot 9 has a title only.
  struct Case {
    int endBefore;
    std::string out;
  } cases[] = {
      {8,
       "SAVE007.DAT recorded as 20261225T103107Z_SAVE007\n"
       "1 snapshot made, 0 slots unchanged; stopped with 2 slots not looked at\n"},
      {1, "0 snapshots made, 0 slots unchanged; stopped with 3 slots not looked at\n"},
      {12,
       "SAVE007.DAT recorded as 20261225T103107Z_SAVE007\n"
       "SAVE008.DAT recorded as 20261225T103107Z_SAVE008\n"
       "2 snapshots made, 0 slots unchanged; stopped with 1 slot not looked at\n"},
      // After the last save every save was looked at: nothing to say.
      {13,
       "SAVE007.DAT recorded as 20261225T103107Z_SAVE007\n"
       "SAVE008.DAT recorded as 20261225T103107Z_SAVE008\n"
       "SAVE012.DAT recorded as 20261225T103107Z_SAVE012\n"
       "3 snapshots made, 0 slots unchanged\n"},
  };
  for (const Case& c : cases) {
    Recording r;
    for (std::string slot : {"007", "008", "012"}) {
      writeComment(r.folder, "SAVE" + slot + ".CMT", "A battle");
      r.folder.write("SAVE" + slot + ".DAT", battle(60));
    }
    writeComment(r.folder, "SAVE009.CMT", "Only a title");
    EndBeforeSlot ends(c.endBefore);
    Recording::Run run = r.record(&ends);
    EXPECT_EQ(run.status, 0) << c.endBefore << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.endBefore;
  }
}

TEST(Recording, SavesItCannotTrustAreNotRecorded) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* busyFile;  // reads as written to meanwhile
    const char* message;
    FileKind kind = FileKind::regular;  // what stands in the saved game's place
  };
  const Case cases[] = {
      {"cut short", battle(65).substr(0, SavedGameWriter::fullSize - 1), nullptr,
       "kestrelmark: SAVE002.DAT: cut short (27300 bytes, a saved game has 27301); not recorded\n"},
      {"saved game changing while read", battle(65), "SAVE002.DAT",
       "kestrelmark: SAVE002.DAT: changed while it was read (the game may be writing it); not recorded\n"},
      {"comment changing while read", battle(65), "SAVE002.CMT",
       "kestrelmark: SAVE002.CMT: changed while it was read (the game may be writing it); not recorded\n"},
      // What stands for a save cannot be kept: no snapshot, and a failure.
      {"a named pipe", "", nullptr,
       "kestrelmark: slot 2: SAVE002.DAT is a named pipe (FIFO), not a saved game\n", FileKind::namedPipe},
      {"a device", "", nullptr, "kestrelmark: slot 2: SAVE002.DAT is a device, not a saved game\n",
       FileKind::device},
      {"a folder", "", nullptr, "kestrelmark: slot 2: SAVE002.DAT is a directory, not a saved game\n",
       FileKind::folder},
  };
  for (const Case& c : cases) {
    Recording r;
    writeComment(r.folder, "SAVE001.CMT", "Good");
    r.folder.write("SAVE001.DAT", battle(10));
    writeComment(r.folder, "SAVE002.CMT", "Troubled");
    if (c.kind == FileKind::folder)
      r.folder.makeFolder("SAVE002.DAT");
    else if (c.kind != FileKind::regular)
      r.folder.memory().addSpecial(r.folder.path() / "SAVE002.DAT", c.kind);
    else
      r.folder.write("SAVE002.DAT", c.bytes);
    if (c.busyFile)
      r.folder.memory().whileReading([&](const fs::path& path) {
        if (path.filename() == c.busyFile) r.folder.memory().write(path, r.folder.read(c.busyFile) + "more");
      });
    Recording::Run run = r.record();
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, c.message) << c.what;
    EXPECT_EQ(run.out,
              "SAVE001.DAT recorded as 20261225T103107Z_SAVE001\n"
              "1 snapshot made, 0 slots unchanged, 1 slot not recorded\n")
        << c.what;
    EXPECT_EQ(r.snapshots(), std::vector<std::string>{"20261225T103107Z_SAVE001"}) << c.what;
  }
}

TEST(Recording, AFileFarTooLargeForASavedGameIsNotHeldInMemory) {
  Recording r(TestFolder::Storage::disk);
  writeComment(r.folder, "SAVE001.CMT", "Good");
  r.folder.write("SAVE001.DAT", battle(10));
  writeComment(r.folder, "SAVE002.CMT", "Huge");
  r.folder.write("SAVE002.DAT", battle(20));
  fs::resize_file(r.folder.path() / "SAVE002.DAT", maxWholeFileBytes + 1);  // sparse: no disk used
  Recording::Run run = r.record();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("kestrelmark: SAVE002.DAT: too large to read whole: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("; not recorded\n"), std::string::npos) << run.err;
  EXPECT_EQ(r.snapshots(), std::vector<std::string>{"20261225T103107Z_SAVE001"});
}

// A journal whose folder's parent is missing cannot be made: each slot's
// recording says so as its outcome (it throws nothing), and --record stops
// at the first with one line, writing nothing anywhere.
TEST(Recording, AJournalThatCannotBeMadeIsOneOutcomeAndOneLine) {
  Recording r;
  for (const char* stem : {"SAVE001", "SAVE002"}) {
    writeComment(r.folder, std::string(stem) + ".CMT", stem);
    r.folder.write(std::string(stem) + ".DAT", battle(10));
  }
  const auto before = r.folder.snapshot();
  const fs::path journal = r.folder.path() / "none" / "journal";
  Journal store(r.folder.files(), journal);
  RecordingPass pass(r.folder.files(), r.folder.path(), savedGameEdition(), store);
  const std::string line = journal.string() +
                           ": the journal cannot be made: " + (r.folder.path() / "none").string() +
                           ": no such folder";
  for (int slot : {1, 2}) {
    SlotOutcome outcome = pass.record(slot, christmas);
    EXPECT_EQ(outcome.kind, SlotOutcome::Kind::noJournal) << slot;
    EXPECT_EQ(outcome.problem, line) << slot;
  }

  RecordingPlace place{r.folder.files(), r.folder.path(), savedGameEdition(), journal,
                       [] { return christmas; }};
  NoEndRequests ends;
  std::ostringstream out, err;
  EXPECT_EQ(runRecord(place, ends, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "kestrelmark: " + line + "\n");
  EXPECT_EQ(r.folder.snapshot(), before);
}

// One bad folder named as a snapshot of the slot stops nothing: it is
// passed over with one line, and the slot is recorded against the others.
TEST(Recording, AFolderNamedAsASnapshotThatIsNoneIsPassedOverWithOneLine) {
  struct Case {
    const char* what;
    std::function<void(TestFolder& folder, const std::string& facts)> spoil;
    const char* why;
  };
  const Case cases[] = {
      {"too large",
       [](TestFolder& folder, const std::string& facts) {
         folder.write(facts, std::string((64 << 10) + 1, ' '));
       },
       "snapshot.json: too large to read whole"},
      {"not UTF-8",
       [](TestFolder& folder, const std::string& facts) {
         std::string text = snapshotJson({"savefile", 7, "Ortona", "2026-12-25T11:00:00Z",
                                          "2026-12-25T10:30:58Z", 27301, "SAVE007.DAT", "SAVE007.CMT"});
         text.replace(text.find("Ortona"), 6, "Ort\xff\xfe");
         folder.write(facts, text);
       },
       "snapshot.json is no snapshot's"},
      {"not a snapshot's", [](TestFolder& folder, const std::string& facts) { folder.write(facts, "[]"); },
       "snapshot.json is no snapshot's"},
      {"missing", [](TestFolder& folder, const std::string& facts) { folder.remove(facts); },
       "it holds no snapshot.json"},
  };
  for (const Case& c : cases) {
    Recording r;
    writeComment(r.folder, "SAVE007.CMT", "Winter line at Ortona");
    r.folder.write("SAVE007.DAT", battle(65));
    ASSERT_EQ(r.record().status, 0) << c.what;
    // A later folder of the slot, the newest, spoilt.
    const std::string good = "kestrelmark-journal/20261225T103107Z_SAVE007/";
    const std::string bad = "kestrelmark-journal/20261225T110000Z_SAVE007/";
    for (const char* file : {"SAVE007.CMT", "snapshot.json"})
      r.folder.write(bad + file, r.folder.read(good + file));
    r.folder.write(bad + "SAVE007.DAT", battle(1));
    c.spoil(r.folder, bad + "snapshot.json");
    r.now = christmas + std::chrono::hours(2);

    Recording::Run same = r.record();
    EXPECT_EQ(same.status, 0) << c.what << same.err;
    EXPECT_EQ(same.out, "0 snapshots made, 1 slot unchanged\n") << c.what;
    const std::string line = "kestrelmark: 20261225T110000Z_SAVE007 in the journal is passed over: ";
    EXPECT_EQ(same.err.rfind(line + c.why, 0), 0u) << c.what << ": " << same.err;
    EXPECT_EQ(std::count(same.err.begin(), same.err.end(), '\n'), 1) << c.what << ": " << same.err;

    r.folder.write("SAVE007.DAT", battle(66));
    Recording::Run changed = r.record();
    EXPECT_EQ(changed.out,
              "SAVE007.DAT recorded as 20261225T123107Z_SAVE007\n1 snapshot made, 0 slots unchanged\n")
        << c.what;
  }
}

// A snapshot from a clock set forward: the slot is compared with the last
// in the journal's order, and new snapshots are named after it.
// A run killed while it wrote a snapshot leaves its temporary folder; the
// next run, seconds later, holds the journal's lock, so no other run can be
// writing it: it goes, however young. Without the lock (one that cannot be
// had) only an old one goes, since another run may be writing it.
TEST(Recording, ATemporaryFolderAKillLeftIsRemovedByTheNextRunThatHoldsTheLock) {
  // The call that writes the saved game into the temporary folder.
  long writing = 0;
  {
    Recording dry;
    writeComment(dry.folder, "SAVE007.CMT", "Winter line at Ortona");
    dry.folder.write("SAVE007.DAT", battle(65));
    dry.record();
    const auto& calls = dry.folder.memory().accesses();
    while (calls.at(writing).operation != MemoryFileSystem::Operation::write) ++writing;
  }
  for (bool lockable : {true, false}) {
    SCOPED_TRACE(lockable ? "the lock held" : "no lock to be had");
    Recording r;
    writeComment(r.folder, "SAVE007.CMT", "Winter line at Ortona");
    r.folder.write("SAVE007.DAT", battle(65));
    MemoryFileSystem& disk = r.folder.memory();
    disk.cutPowerAfter(writing);
    EXPECT_THROW(r.record(), PowerCut);
    disk.revive();  // killed, not the power: all written stays
    const std::vector<std::string> left = r.snapshots();
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(Journal::isTemporaryName(left[0])) << left[0];
    disk.advanceClock(std::chrono::seconds(5));
    if (!lockable) disk.inject({MemoryFileSystem::Operation::lock, "", Fault::accessDenied, 0, -1});
    Recording::Run run = r.record();
    std::vector<std::string> after = r.snapshots();
    EXPECT_EQ(std::count(after.begin(), after.end(), left[0]), lockable ? 0 : 1);
    if (lockable) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(after, (std::vector<std::string>{"20261225T103107Z_SAVE007"}));
    }
  }
}

// On Windows another program (a scanner, a sync tool) may hold a kept file
// open without sharing it: that says nothing of the snapshot, so the slot
// is not recorded again beside it; it is tried again.
TEST(Recording, AKeptFileAnotherProgramHoldsIsNoReasonToRecordTheSlotAgain) {
  // The save folder's SAVE007.DAT is read first, then the snapshot's.
  for (const char* held : {"snapshot.json", "SAVE007.DAT"}) {
    SCOPED_TRACE(held);
    Recording r(TestFolder::Storage::windowsMemory);
    writeComment(r.folder, "SAVE007.CMT", "Winter line at Ortona");
    r.folder.write("SAVE007.DAT", battle(65));
    ASSERT_EQ(r.record().status, 0);
    r.folder.memory().inject({MemoryFileSystem::Operation::read, held, Fault::sharingViolation,
                              std::string(held) == "SAVE007.DAT" ? 1 : 0, 1});
    Recording::Run whileHeld = r.record();
    EXPECT_EQ(whileHeld.status, 1);
    EXPECT_TRUE(whileHeld.err.find("being used by another process") != std::string::npos) << whileHeld.err;
    EXPECT_EQ(r.snapshots(), (std::vector<std::string>{"20261225T103107Z_SAVE007"}));
    Recording::Run free = r.record();
    EXPECT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(free.out, "0 snapshots made, 1 slot unchanged\n");
  }
}

TEST(Recording, ASnapshotFromTheFutureKeepsTheJournalInOrder) {
  Recording r;
  writeComment(r.folder, "SAVE007.CMT", "Winter line at Ortona");
  r.folder.write("SAVE007.DAT", battle(1));
  r.now = WallClock::from_time_t(4102358400);  // 2099-12-31 00:00:00 UTC
  EXPECT_EQ(r.record().out,
            "SAVE007.DAT recorded as 20991231T000000Z_SAVE007\n1 snapshot made, 0 slots unchanged\n");
  r.now = christmas;  // the clock put right
  const std::string note =
      "kestrelmark: the journal holds a snapshot from the future (recorded 20991231T000000Z): the clock may "
      "be "
      "wrong; new snapshots are named after it\n";
  r.folder.write("SAVE007.DAT", battle(2));
  Recording::Run changed = r.record();
  EXPECT_EQ(changed.out,
            "SAVE007.DAT recorded as 20991231T000000Z_SAVE007-2\n1 snapshot made, 0 slots unchanged\n");
  EXPECT_EQ(changed.err, note);
  for (int run = 0; run < 2; ++run) {
    Recording::Run same = r.record();
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "0 snapshots made, 1 slot unchanged\n");
    EXPECT_EQ(same.err, note);  // once a run
  }
  // The time of recording is kept as the clock gave it.
  EXPECT_EQ(parseSnapshotJson(r.kept("20991231T000000Z_SAVE007-2", "snapshot.json"))->recorded,
            "2026-12-25T10:31:07Z");
}

// The journal's order is the order of recording across slots too: a slot
// recorded after the clock was set back, or in the same second after a slot
// of a higher number, is named after the journal's latest snapshot, so that
// a history of several slots tells them in the order they were recorded.
TEST(Recording, TheJournalsOrderIsTheOrderOfRecordingAcrossSlots) {
  Recording r;
  writeComment(r.folder, "SAVE003.CMT", "Gazala");
  writeComment(r.folder, "SAVE005.CMT", "Knightsbridge");
  const struct Step {
    int hours;  // the clock, from christmas
    const char* file;
    const char* recordedAs;
  } steps[] = {
      {1, "SAVE003.DAT", "20261225T113107Z_SAVE003"},
      {0, "SAVE005.DAT", "20261225T113107Z_SAVE005"},  // the clock set back an hour
      {0, "SAVE003.DAT", "20261225T113107Z_SAVE003-2"},
      {2, "SAVE005.DAT", "20261225T123107Z_SAVE005"},    // the clock right again
      {2, "SAVE003.DAT", "20261225T123107Z_SAVE003-2"},  // in the same second, after slot 5
  };
  int experience = 0;
  for (const Step& step : steps) {
    r.now = christmas + std::chrono::hours(step.hours);
    r.folder.write(step.file, battle(++experience));
    const std::string out = r.record().out;
    EXPECT_EQ(out.substr(0, out.find('\n')), std::string(step.file) + " recorded as " + step.recordedAs);
  }

  Journal journal(r.folder.files(), r.folder.path() / "kestrelmark-journal");
  std::string order;
  for (const NumberedFolder& folder : numberedFolders(journal, savedGameEdition(), {3, 4, 5, 6}))
    order += std::to_string(folder.number) + ":" + std::to_string(folder.slot) + " ";
  EXPECT_EQ(order, "1:3 2:5 3:3 4:5 5:3 ");
}

}  // namespace
}  // namespace km::test
