// The journal on disk: snapshot names, snapshot.json, snapshots put in place
// whole and numbered within a second, and readers that take nothing else.
#include "outputs/journal/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/errors/runtime_error.h"
#include "runtime/text/sha256.h"
#include "support/temp_folder.h"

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

// The native services with one chosen step made to fail, as a full disk or
// a failing disk would: a write or a folder's flush by its number among
// them, or the rename.
class FailingDisk : public DurableFiles {
 public:
  enum class Step { write, flushFolder, rename };
  FailingDisk(Step step, int number) : native_(makeNativeDurableFiles()), step_(step), number_(number) {}
  WholeFile readWhole(const fs::path& path) override { return native_->readWhole(path); }
  void writeFlushed(const fs::path& path, const std::string& bytes) override {
    failAt(Step::write, writes_);
    native_->writeFlushed(path, bytes);
  }
  void flushFolder(const fs::path& dir) override {
    failAt(Step::flushFolder, folderFlushes_);
    native_->flushFolder(dir);
  }
  bool renameFolderNoReplace(const fs::path& from, const fs::path& to) override {
    failAt(Step::rename, renames_);
    return native_->renameFolderNoReplace(from, to);
  }

 private:
  void failAt(Step step, int& count) {
    if (step == step_ && ++count == number_) raiseError(errDiskFull, atWriteFile, "disk full");
  }
  std::unique_ptr<DurableFiles> native_;
  Step step_;
  int number_;
  int writes_ = 0, folderFlushes_ = 0, renames_ = 0;
};

// The native services, each call told in a log as the journal made it:
// "write T/SAVE007.DAT", "flush T", "rename T to 20261225T103107Z_SAVE007",
// "flush journal", with T for the temporary folder.
class LoggingDisk : public DurableFiles {
 public:
  explicit LoggingDisk(fs::path journal) : native_(makeNativeDurableFiles()), journal_(std::move(journal)) {}
  std::vector<std::string> log;

  WholeFile readWhole(const fs::path& path) override { return native_->readWhole(path); }
  void writeFlushed(const fs::path& path, const std::string& bytes) override {
    native_->writeFlushed(path, bytes);
    log.push_back("write " + shown(path));
  }
  void flushFolder(const fs::path& dir) override {
    native_->flushFolder(dir);
    log.push_back("flush " + shown(dir));
  }
  bool renameFolderNoReplace(const fs::path& from, const fs::path& to) override {
    bool done = native_->renameFolderNoReplace(from, to);
    log.push_back((done ? "rename " : "refused rename ") + shown(from) + " to " + shown(to));
    return done;
  }

 private:
  std::string shown(const fs::path& path) const {
    if (path == journal_) return "journal";
    if (path.parent_path() == journal_)
      return Journal::isTemporaryName(path.filename().string()) ? "T" : path.filename().string();
    if (path.parent_path().parent_path() == journal_)
      return shown(path.parent_path()) + "/" + path.filename().string();
    return path.string();
  }
  std::unique_ptr<DurableFiles> native_;
  fs::path journal_;
};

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

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(JournalOnDisk, SnapshotsOfOneSecondNumberedAndListedInOrder) {
  TempFolder folder;
  std::unique_ptr<DurableFiles> disk = makeNativeDurableFiles();
  Journal journal(*disk, folder.path() / "journal");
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
  EXPECT_EQ(fileText(folder.path() / "journal/20261225T103107Z_SAVE007/SAVE007.DAT"), "first" + binary);
  EXPECT_TRUE(journal.snapshotsOf("savefile", 8, "SAVE008").empty());
  EXPECT_TRUE(journal.snapshotsOf("scenario", 7, "SAVE007").empty());
}

TEST(JournalOnDisk, ReadersTakeOnlyWholeSnapshotsOfThePattern) {
  TempFolder folder;
  std::unique_ptr<DurableFiles> disk = makeNativeDurableFiles();
  Journal journal(*disk, folder.path());
  journal.add(snapshotAt(christmas, "kept"));
  const std::string facts = fileText(folder.path() / "20261225T103107Z_SAVE007/snapshot.json");
  auto makeFolder = [&](const std::string& name, const std::string* json) {
    fs::create_directories(folder.path() / name);
    std::ofstream(folder.path() / name / "SAVE007.DAT") << "stray";
    if (json) std::ofstream(folder.path() / name / "snapshot.json") << *json;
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

TEST(JournalOnDisk, AFailedSnapshotLeavesNoTrace) {
  // Each write of the snapshot in turn (saved game, comment, snapshot.json),
  // the flush of its folder and the rename fail; the journal folder is made
  // and flushed first, so a second snapshot meets the same faults.
  using Step = FailingDisk::Step;
  const std::pair<Step, int> faults[] = {
      {Step::write, 1}, {Step::write, 2}, {Step::write, 3}, {Step::flushFolder, 1}, {Step::rename, 1}};
  for (auto [step, number] : faults) {
    TempFolder folder;
    FailingDisk disk(step, number);
    Journal journal(disk, folder.path() / "journal");
    std::unique_ptr<DurableFiles> native = makeNativeDurableFiles();
    Journal(*native, journal.folder()).add(snapshotAt(christmas, "earlier"));
    EXPECT_THROW(journal.add(snapshotAt(christmas, "game")), RuntimeError) << number;
    std::vector<std::string> left = disk.subfolders(journal.folder());
    EXPECT_EQ(left, std::vector<std::string>{"20261225T103107Z_SAVE007"}) << static_cast<int>(step) << number;
    // The next try writes the snapshot anew.
    EXPECT_EQ(journal.add(snapshotAt(christmas, "game")), "20261225T103107Z_SAVE007-2");
    EXPECT_EQ(journal.savedGameBytesOf(journal.snapshotsOf("savefile", 7, "SAVE007").back()), "game");
  }
}

TEST(JournalOnDisk, EachFileFlushedThenItsFolderThenRenamedThenTheJournalFlushed) {
  TempFolder folder;
  const fs::path journalFolder = folder.path() / "journal";
  fs::create_directories(journalFolder / "20261225T103107Z_SAVE007");  // taken: the next number is tried
  LoggingDisk disk(journalFolder);
  Journal journal(disk, journalFolder);
  EXPECT_EQ(journal.add(snapshotAt(christmas, "game")), "20261225T103107Z_SAVE007-2");
  const std::vector<std::string> expected = {
      "write T/SAVE007.DAT",
      "write T/SAVE007.CMT",
      "write T/snapshot.json",
      "flush T",
      "refused rename T to 20261225T103107Z_SAVE007",
      "rename T to 20261225T103107Z_SAVE007-2",
      "flush journal",
  };
  EXPECT_EQ(disk.log, expected);
  // snapshot.json holds the hashes of the bytes kept.
  JournalEntry entry = journal.snapshotsOf("savefile", 7, "SAVE007").back();
  EXPECT_EQ(entry.facts.sha256, sha256Hex("game"));
  EXPECT_EQ(entry.facts.commentSha256, sha256Hex(std::string("Winter line\0", 12)));
}

// Another program's snapshot.json without "file" and "comment_file": the
// files the folder's name tells, in any letter case.
TEST(JournalOnDisk, SnapshotsWithoutTheFilesNamesReadByTheFoldersName) {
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
    TempFolder folder;
    std::unique_ptr<DurableFiles> disk = makeNativeDurableFiles();
    std::vector<std::string> notes;
    Journal journal(*disk, folder.path(), [&](const std::string& words) { notes.push_back(words); });
    const fs::path snapshot = folder.path() / "20261225T103107Z_SAVE007";
    fs::create_directories(snapshot);
    for (const std::string& name : c.files) std::ofstream(snapshot / name) << "bytes of " << name;
    std::ofstream(snapshot / "snapshot.json")
        << "{\"edition\":\"savefile\",\"slot\":7,\"title\":\"Ortona\",\"recorded\":\"2026-12-25T10:31:07Z\","
           "\"modified\":\"2026-12-25T10:30:58Z\",\"bytes\":27301"
        << c.keys << "}";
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
