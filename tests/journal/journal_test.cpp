// The journal: snapshot names, snapshot.json, snapshots put in place whole
// (after a failure, and after a power cut at any step) and numbered within
// a second, and readers that take nothing else. On the in-memory disk, and
// where the native disk must answer alike, on both.
#include "journal/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "runtime/errors/runtime_error.h"
#include "runtime/text/sha256.h"
#include "support/memory_file_system.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

TEST(SnapshotNames, ReadBackOrRefused) {
  struct Case {
    std::string folder;
    bool isSnapshot;
    std::string stem;
    int number;
  };
  const Case cases[] = {
      {"20261225T103107Z_SAVE007", true, "SAVE007", 1},
      {"20261225T103107Z_SAVE007-2", true, "SAVE007", 2},
      {"20261225T103107Z_EMAIL2-13", true, "EMAIL2", 13},
      {"20261225T103107Z_save007", true, "save007", 1},
      {"20261225T103107Z_SAVE007-1", true, "SAVE007-1", 1},    // -1 is never given: part of the stem
      {"20261225T103107Z_SAVE007-02", true, "SAVE007-02", 1},  // nor a leading zero
      {"20261225T103107Z_", false, "", 0},
      {"20261225T103107_SAVE007", false, "", 0},
      {"20261325T103107Z_SAVE007", false, "", 0},  // month 13
      {"20261225T253107Z_SAVE007", false, "", 0},  // hour 25
      {"2026122XT103107Z_SAVE007", false, "", 0},
      {".kestrelmark-123.tmp", false, "", 0},
      {"notes", false, "", 0},
  };
  for (const Case& c : cases) {
    std::optional<SnapshotName> name = parseSnapshotName(c.folder);
    ASSERT_EQ(name.has_value(), c.isSnapshot) << c.folder;
    if (!name) continue;
    EXPECT_EQ(name->recorded, "20261225T103107Z") << c.folder;
    EXPECT_EQ(name->stem, c.stem) << c.folder;
    EXPECT_EQ(name->number, c.number) << c.folder;
    EXPECT_EQ(name->folderName(), c.folder);
  }
  // Recorded time first, then the number: -10 after -9, the first before -2.
  EXPECT_LT(*parseSnapshotName("20261225T103107Z_SAVE007-9"),
            *parseSnapshotName("20261225T103107Z_SAVE007-10"));
  EXPECT_LT(*parseSnapshotName("20261225T103107Z_SAVE007"), *parseSnapshotName("20261225T103107Z_SAVE007-2"));
  EXPECT_LT(*parseSnapshotName("20261225T103107Z_SAVE007-5"), *parseSnapshotName("20261225T103108Z_SAVE007"));
}

SnapshotFacts factsOfSlot7() {
  return {"savefile",
          7,
          "Caf\u00e9 \"line\", 1944",
          "2026-12-25T10:31:07Z",
          "2026-12-25T10:30:58Z",
          27301,
          "SAVE007.DAT",
          "SAVE007.CMT"};
}

TEST(SnapshotJson, KeysAsDocumentedAndReadBack) {
  SnapshotFacts facts = factsOfSlot7();
  EXPECT_EQ(snapshotJson(facts),
            "{\"edition\":\"savefile\",\"slot\":7,\"title\":\"Caf\u00e9 \\\"line\\\", 1944\","
            "\"recorded\":\"2026-12-25T10:31:07Z\",\"modified\":\"2026-12-25T10:30:58Z\",\"bytes\":27301,"
            "\"file\":\"SAVE007.DAT\",\"comment_file\":\"SAVE007.CMT\"}\n");
  std::optional<SnapshotFacts> back = parseSnapshotJson(snapshotJson(facts));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->title, facts.title);
  EXPECT_EQ(back->commentFile, facts.commentFile);
  facts.commentFile.reset();
  EXPECT_NE(snapshotJson(facts).find("\"comment_file\":null"), std::string::npos);
  EXPECT_FALSE(parseSnapshotJson(snapshotJson(facts))->commentFile);
}

TEST(SnapshotJson, RefusesWhatIsNoSnapshotOrLeadsOutOfItsFolder) {
  const std::string good = snapshotJson(factsOfSlot7());
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  for (const std::string& text :
       {std::string(""), std::string("[]"), good.substr(0, good.size() / 2),
        with("\"slot\":7", "\"slot\":\"7\""), with("\"bytes\":27301,", ""),
        with("SAVE007.DAT", "../SAVE007.DAT"), with("SAVE007.DAT", "C:SAVE007.DAT"),
        with("SAVE007.CMT", "sub\\\\x"), with("SAVE007.CMT", "snapshot.json"), with("\"SAVE007.CMT\"", "7")})
    EXPECT_FALSE(parseSnapshotJson(text)) << text;
  // The recorded time only in its one form: it goes into data as it is.
  ASSERT_TRUE(parseSnapshotJson(good));
  for (const char* recorded : {"2026-12-25\\nT10:31:07Z", "2026-12-25\\rT10:31:07Z", "2026-12-25 10:31:07Z",
                               "2026-12-25T10:31:07", "2026-12-25T10:31:07.5Z", "2026-12-25T10:31:07+01:00",
                               "2026-13-25T10:31:07Z", "2026-12-25T24:00:00Z", "=1+1", ""})
    EXPECT_FALSE(parseSnapshotJson(with("2026-12-25T10:31:07Z", recorded))) << recorded;
}

NewSnapshot snapshotAt(WallClock::time_point when, const std::string& game) {
  NewSnapshot snapshot;
  snapshot.recorded = when;
  snapshot.stem = "SAVE007";
  snapshot.facts = factsOfSlot7();
  snapshot.savedGame = game;
  snapshot.comment = std::string("Winter line\0", 12);
  return snapshot;
}

const WallClock::time_point christmas = WallClock::from_time_t(1798194667);  // 2026-12-25 10:31:07 UTC

using Operation = MemoryFileSystem::Operation;

// The cases that must read alike from the native disk and the in-memory one.
struct JournalOn : ::testing::TestWithParam<TestFolder::Storage> {
  TestFolder folder{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(, JournalOn,
                         ::testing::Values(TestFolder::Storage::disk, TestFolder::Storage::memory),
                         [](const auto& info) {
                           return info.param == TestFolder::Storage::disk ? "Disk" : "Memory";
                         });

TEST_P(JournalOn, SnapshotsOfOneSecondNumberedAndListedInOrder) {
  Journal journal(folder.files(), folder.path() / "journal");
  EXPECT_TRUE(journal.snapshotsOf("savefile", 7, "SAVE007").empty());  // not there yet
  std::string binary("\0\1\2\r\n\x1a\xff", 7);
  EXPECT_EQ(journal.add(snapshotAt(christmas, "first" + binary)), "20261225T103107Z_SAVE007");
  EXPECT_EQ(journal.add(snapshotAt(christmas, "second")), "20261225T103107Z_SAVE007-2");
  EXPECT_EQ(journal.add(snapshotAt(christmas + std::chrono::milliseconds(999), "third")),
            "20261225T103107Z_SAVE007-3");
  EXPECT_EQ(journal.add(snapshotAt(christmas - std::chrono::seconds(61), "earlier")),
            "20261225T103006Z_SAVE007");
  // Named after a given folder when the clock is no later than its time.
  NewSnapshot after = snapshotAt(christmas - std::chrono::seconds(3600), "after");
  after.after = parseSnapshotName("20261225T103107Z_SAVE007-3");
  EXPECT_EQ(journal.add(after), "20261225T103107Z_SAVE007-4");

  std::vector<JournalEntry> entries = journal.snapshotsOf("savefile", 7, "save007");
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(journal.savedGameBytesOf(entries[0]), "earlier");
  EXPECT_EQ(journal.savedGameBytesOf(entries[1]), "first" + binary);
  EXPECT_EQ(entries[1].facts.recorded, "2026-12-25T10:31:07Z");
  EXPECT_EQ(journal.savedGameBytesOf(entries[3]), "third");
  EXPECT_EQ(journal.commentOf(entries[3]), std::string("Winter line\0", 12));
  EXPECT_EQ(journal.savedGameBytesOf(entries[4]), "after");
  EXPECT_EQ(entries[4].facts.recorded, "2026-12-25T09:31:07Z");  // the clock's time, as it was
  // Byte for byte, under the save folder's names.
  EXPECT_EQ(folder.read("journal/20261225T103107Z_SAVE007/SAVE007.DAT"), "first" + binary);
  EXPECT_TRUE(journal.snapshotsOf("savefile", 8, "SAVE008").empty());
  EXPECT_TRUE(journal.snapshotsOf("scenario", 7, "SAVE007").empty());
}

TEST_P(JournalOn, ReadersTakeOnlyWholeSnapshotsOfThePattern) {
  Journal journal(folder.files(), folder.path());
  journal.add(snapshotAt(christmas, "kept"));
  const std::string facts = folder.read("20261225T103107Z_SAVE007/snapshot.json");
  auto makeFolder = [&](const std::string& name, const std::string* json) {
    folder.makeFolder(name);
    folder.write(name + "/SAVE007.DAT", "stray");
    if (json) folder.write(name + "/snapshot.json", *json);
  };
  const std::string broken = facts.substr(0, 20);
  makeFolder(".kestrelmark-42.tmp", &facts);        // left by a killed run
  makeFolder("20261225T103108Z_SAVE007", nullptr);  // no snapshot.json
  makeFolder("20261225T103109Z_SAVE007", &broken);  // not whole
  makeFolder("backup of 20261225T103110Z_SAVE007", &facts);
  folder.write("20261225T103111Z_SAVE007", facts);  // a file, not a folder
  std::vector<JournalEntry> entries = journal.snapshotsOf("savefile", 7, "SAVE007");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(journal.savedGameBytesOf(entries[0]), "kept");
}

TEST(Journal, AFailedSnapshotLeavesNoTrace) {
  // Each step of the snapshot in turn fails, as a full or failing disk
  // makes it fail: the temporary folder made, each file (saved game,
  // comment, snapshot.json) created, written or flushed, the temporary
  // folder flushed, the rename. A second snapshot meets the same faults.
  using Rule = MemoryFileSystem::FaultRule;
  const Rule faults[] = {
      {Operation::makeFolder, "", Fault::accessDenied},
      {Operation::create, "SAVE007.CMT", Fault::tooManyFiles},
      {Operation::write, "", Fault::noSpace, 0},
      {Operation::write, "", Fault::noSpace, 1},
      {Operation::write, "", Fault::quotaExceeded, 2},
      {Operation::flush, "snapshot.json", Fault::io},
      {Operation::close, "SAVE007.DAT", Fault::noSpace},
      {Operation::flushFolder, "", Fault::io},
      {Operation::rename, "", Fault::readOnly},
  };
  for (const Rule& fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault.operation));
    SCOPED_TRACE(fault.skip);
    TestFolder folder;
    Journal journal(folder.files(), folder.path() / "journal");
    journal.add(snapshotAt(christmas, "earlier"));
    folder.memory().inject(fault);
    EXPECT_THROW(journal.add(snapshotAt(christmas, "game")), RuntimeError);
    EXPECT_EQ(folder.folders("journal"), std::vector<std::string>{"20261225T103107Z_SAVE007"});
    // The next try writes the snapshot anew.
    EXPECT_EQ(journal.add(snapshotAt(christmas, "game")), "20261225T103107Z_SAVE007-2");
    EXPECT_EQ(journal.savedGameBytesOf(journal.snapshotsOf("savefile", 7, "SAVE007").back()), "game");
  }
}

// The calls that change the disk, as "operation path" with T for the
// temporary folder.
std::vector<std::string> changesOf(const MemoryFileSystem& disk, const fs::path& journal) {
  const std::string root = journal.generic_string();
  std::vector<std::string> log;
  for (const MemoryFileSystem::Access& access : disk.accesses()) {
    const char* what = nullptr;
    switch (access.operation) {
      case Operation::makeFolder:
        what = "make";
        break;
      case Operation::create:
        what = "create";
        break;
      case Operation::flush:
        what = "flush";
        break;
      case Operation::flushFolder:
        what = "flush folder";
        break;
      case Operation::rename:
        what = "rename to";
        break;
      default:
        continue;
    }
    std::string path =
        access.path.starts_with(root + "/") ? access.path.substr(root.size() + 1) : access.path;
    if (path == root) path = "journal";
    if (path.starts_with(".kestrelmark-")) path = "T" + path.substr(path.find(".tmp") + 4);
    log.push_back(std::string(what) + " " + path);
  }
  return log;
}

TEST(Journal, EachFileFlushedThenItsFolderThenRenamedThenTheJournalFlushed) {
  TestFolder folder;
  const fs::path journalFolder = folder.path() / "journal";
  folder.makeFolder("journal/20261225T103107Z_SAVE007");  // taken: the next number is tried
  Journal journal(folder.files(), journalFolder);
  EXPECT_EQ(journal.add(snapshotAt(christmas, "game")), "20261225T103107Z_SAVE007-2");
  const std::vector<std::string> expected = {
      "flush folder " + folder.path().generic_string(),  // the journal's own name, once a run
      "make T",
      "create T/SAVE007.DAT",
      "flush T/SAVE007.DAT",
      "create T/SAVE007.CMT",
      "flush T/SAVE007.CMT",
      "create T/snapshot.json",
      "flush T/snapshot.json",
      "flush folder T",
      "rename to 20261225T103107Z_SAVE007",  // refused: it is there
      "rename to 20261225T103107Z_SAVE007-2",
      "flush folder journal",
  };
  EXPECT_EQ(changesOf(folder.memory(), journalFolder), expected);
  // snapshot.json holds the hashes of the bytes kept.
  JournalEntry entry = journal.snapshotsOf("savefile", 7, "SAVE007").back();
  EXPECT_EQ(entry.facts.sha256, sha256Hex("game"));
  EXPECT_EQ(entry.facts.commentSha256, sha256Hex(std::string("Winter line\0", 12)));
}

// A run made the journal and could not flush its name into the save
// folder: the next run, finding the journal there, flushes it all the same
// before its first snapshot, or a power cut would take every snapshot with
// the journal's name.
TEST(Journal, TheJournalsOwnNameIsMadeDurableByEachRunThatAdds) {
  for (std::uint64_t seed = 0; seed < 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestFolder folder;
    MemoryFileSystem& disk = folder.memory();
    const fs::path journalFolder = folder.path() / "journal";
    disk.failNext(Operation::flushFolder, folder.path().filename().string(), Fault::io);
    EXPECT_THROW(Journal(disk, journalFolder).add(snapshotAt(christmas, "first")), RuntimeError);
    Journal(disk, journalFolder).add(snapshotAt(christmas + std::chrono::seconds(1), "second"));
    std::mt19937_64 random(seed);
    disk.restart(random);
    Journal after(disk, journalFolder);
    std::vector<JournalEntry> entries = after.snapshotsOf("savefile", 7, "SAVE007");
    ASSERT_EQ(entries.size(), 1u) << "the snapshot added is kept";
    EXPECT_EQ(after.savedGameBytesOf(entries[0]), "second");
  }
}

// A power cut at each call of a snapshot being added, and once it is
// added, with the disk coming back each way a crash may leave it: the
// journal then holds the snapshot whole or not at all, never a part of one
// nor a temporary folder a reader takes, and once add has returned the
// snapshot is there.
TEST(Journal, AfterAPowerCutASnapshotIsThereWholeOrNotAtAll) {
  const std::string game(9000, 'g');
  for (long cut = 0;; ++cut) {
    bool finished = false;
    for (std::uint64_t seed = 0; seed < 6; ++seed) {
      SCOPED_TRACE("power cut after " + std::to_string(cut) + " calls, seed " + std::to_string(seed));
      TestFolder folder;
      MemoryFileSystem& disk = folder.memory();
      Journal(disk, folder.path() / "journal").add(snapshotAt(christmas, "earlier"));
      disk.cutPowerAfter(cut);
      bool added = false;
      try {
        Journal(disk, folder.path() / "journal").add(snapshotAt(christmas + std::chrono::seconds(1), game));
        added = true;
        disk.cutPower();
      } catch (const PowerCut&) {
      }
      std::mt19937_64 random(seed);
      disk.restart(random);
      Journal after(disk, folder.path() / "journal");
      std::vector<JournalEntry> entries = after.snapshotsOf("savefile", 7, "SAVE007");
      ASSERT_GE(entries.size(), 1u);
      ASSERT_LE(entries.size(), 2u);
      EXPECT_EQ(after.savedGameBytesOf(entries[0]), "earlier");
      if (added) {
        ASSERT_EQ(entries.size(), 2u) << "a snapshot added is kept";
      }
      if (entries.size() == 2) {
        EXPECT_EQ(after.savedGameBytesOf(entries[1]), game);
        EXPECT_EQ(after.commentOf(entries[1]), std::string("Winter line\0", 12));
      }
      finished = added;
    }
    if (finished) break;
  }
}

// Another program's snapshot.json without "file" and "comment_file": the
// files the folder's name tells, in any letter case.
TEST(Journal, SnapshotsWithoutTheFilesNamesReadByTheFoldersName) {
  struct Case {
    const char* what;
    std::vector<std::string> files;   // in the folder besides snapshot.json
    std::string keys;                 // the names' keys in snapshot.json
    std::optional<std::string> file;  // the saved game read; none: passed over
    std::optional<std::string> comment;
  };
  const Case cases[] = {
      {"no keys", {"save007.dat", "Save007.Cmt"}, "", "save007.dat", "Save007.Cmt"},
      {"no keys, no comment file", {"SAVE007.DAT"}, "", "SAVE007.DAT", std::nullopt},
      {"comment file null",
       {"SAVE007.DAT", "SAVE007.CMT"},
       ",\"comment_file\":null",
       "SAVE007.DAT",
       std::nullopt},
      {"file named", {"GAME.DAT", "SAVE007.CMT"}, ",\"file\":\"GAME.DAT\"", "GAME.DAT", "SAVE007.CMT"},
      {"no keys, no saved game", {"SAVE007.CMT"}, "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    TestFolder folder;
    std::vector<std::string> notes;
    Journal journal(folder.files(), folder.path(), [&](const std::string& words) { notes.push_back(words); });
    const std::string snapshot = "20261225T103107Z_SAVE007/";
    for (const std::string& name : c.files) folder.write(snapshot + name, "bytes of " + name);
    folder.write(
        snapshot + "snapshot.json",
        "{\"edition\":\"savefile\",\"slot\":7,\"title\":\"Ortona\",\"recorded\":\"2026-12-25T10:31:07Z\","
        "\"modified\":\"2026-12-25T10:30:58Z\",\"bytes\":27301" +
            c.keys + "}");
    std::vector<JournalEntry> entries = journal.snapshotsOf("savefile", 7, "SAVE007");
    if (!c.file) {
      EXPECT_TRUE(entries.empty()) << c.what;
      EXPECT_EQ(notes,
                std::vector<std::string>{"20261225T103107Z_SAVE007 in the journal is passed over: "
                                         "snapshot.json names no saved game, and there is no SAVE007.DAT"})
          << c.what;
      continue;
    }
    ASSERT_EQ(entries.size(), 1u) << c.what;
    EXPECT_TRUE(notes.empty()) << c.what;
    EXPECT_EQ(entries[0].facts.file, *c.file) << c.what;
    EXPECT_EQ(journal.savedGameBytesOf(entries[0]), "bytes of " + *c.file) << c.what;
    EXPECT_EQ(entries[0].facts.commentFile, c.comment) << c.what;
    if (c.comment) {
      EXPECT_EQ(journal.commentOf(entries[0]), "bytes of " + *c.comment) << c.what;
    }
  }
}

}  // namespace
}  // namespace km::test
