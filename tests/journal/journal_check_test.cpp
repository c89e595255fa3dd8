// The journal checked whole: each kind of damage named, old snapshots
// without hashes still whole, temporary folders named and not damage, and
// nothing changed. On the in-memory disk.
#include "journal/journal_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "journal/journal.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

const WallClock::time_point christmas = WallClock::from_time_t(1798194667);  // 2026-12-25 10:31:07 UTC

// A journal of one snapshot of slot 7 per case, each then damaged its way.
std::string addSnapshot(Journal& journal, int second) {
  NewSnapshot snapshot;
  snapshot.recorded = christmas + std::chrono::seconds(second);
  snapshot.stem = "SAVE007";
  snapshot.facts = {"savefile",   7, "Winter line", "", "2026-12-25T10:30:58Z", 9, "SAVE007.DAT",
                    "SAVE007.CMT"};
  snapshot.savedGame = std::string("game\0\xff\x80zz", 9);
  snapshot.comment = "Winter line";
  return journal.add(std::move(snapshot));
}

// Damage done to one file of a snapshot's folder, as a disk or a person may do it.
struct Damage {
  TestFolder& folder;
  std::string snapshot;
  std::string path(const std::string& file) const { return snapshot + "/" + file; }
  void flipFirstByte(const std::string& file) const {
    std::string bytes = folder.read(path(file));
    bytes[0] = static_cast<char>(bytes[0] ^ 0x01);
    folder.write(path(file), bytes);
  }
  void cut(const std::string& file, size_t size) const {
    folder.write(path(file), folder.read(path(file)).substr(0, size));
  }
  void remove(const std::string& file) const { folder.remove(path(file)); }
  void rename(const std::string& from, const std::string& to) const {
    std::string bytes = folder.read(path(from));
    folder.remove(path(from));
    folder.write(path(to), bytes);
  }
  std::string facts() const { return folder.read(path("snapshot.json")); }
  void setFacts(const std::string& text) const { folder.write(path("snapshot.json"), text); }
};

TEST(JournalCheck, EachDamageNamedAndNothingChanged) {
  TestFolder folder;
  Journal journal(folder.files(), folder.path());
  struct Case {
    const char* damage;
    void (*apply)(const Damage& snapshot);
    const char* problem;  // empty: still whole
  } cases[] = {
      {"none", [](const Damage&) {}, ""},
      {"a byte flipped", [](const Damage& s) { s.flipFirstByte("SAVE007.DAT"); },
       "SAVE007.DAT is not the file that was kept (its SHA-256 differs)"},
      {"the saved game cut short", [](const Damage& s) { s.cut("SAVE007.DAT", 4); },
       "SAVE007.DAT holds 4 bytes, 9 were kept"},
      {"the comment cut short", [](const Damage& s) { s.cut("SAVE007.CMT", 3); },
       "SAVE007.CMT is not the file that was kept (its SHA-256 differs)"},
      {"the comment deleted", [](const Damage& s) { s.remove("SAVE007.CMT"); }, "SAVE007.CMT is missing"},
      {"the saved game deleted", [](const Damage& s) { s.remove("SAVE007.DAT"); }, "SAVE007.DAT is missing"},
      {"the files' names left out, as another program may",
       [](const Damage& s) {
         std::string text = s.facts();
         for (const std::string key : {"\"file\":\"SAVE007.DAT\",", "\"comment_file\":\"SAVE007.CMT\","})
           text.erase(text.find(key), key.size());
         s.setFacts(text);
         s.rename("SAVE007.DAT", "save007.dat");
       },
       ""},
      {"a hash changed",
       [](const Damage& s) {
         std::string text = s.facts();
         char& digit = text[text.find("\"sha256\":\"") + 10];
         digit = digit == '0' ? '1' : '0';
         s.setFacts(text);
       },
       "SAVE007.DAT is not the file that was kept (its SHA-256 differs)"},
  };
  int second = 0;
  std::vector<std::pair<std::string, std::string>> expected;  // folder: problem
  for (const Case& c : cases) {
    std::string name = addSnapshot(journal, second++);
    c.apply(Damage{folder, name});
    if (*c.problem) expected.emplace_back(name, c.problem);
  }
  // Not snapshots: a run's temporary folder, a folder of another name.
  folder.makeFolder(".kestrelmark-42.tmp");
  folder.makeFolder("notes");
  const std::map<std::string, std::string> before = folder.snapshot();

  JournalCheck check = checkJournal(folder.files(), folder.path());
  EXPECT_EQ(check.whole, 2);  // the first, and the one without the files' names
  EXPECT_EQ(check.wholeWithoutHashes, 0);
  ASSERT_EQ(check.damaged.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(check.damaged[i].folder, expected[i].first);
    EXPECT_EQ(check.damaged[i].problems, std::vector<std::string>{expected[i].second}) << expected[i].first;
  }
  EXPECT_EQ(check.temporaries, std::vector<std::string>{".kestrelmark-42.tmp"});
  EXPECT_EQ(folder.snapshot(), before);
}

TEST(JournalCheck, SnapshotsWithoutHashesCheckedBySize) {
  TestFolder folder;
  Journal journal(folder.files(), folder.path());
  for (int second : {0, 1}) {
    Damage snapshot{folder, addSnapshot(journal, second)};
    // As recorded before the hashes were kept.
    SnapshotFacts facts = *parseSnapshotJson(snapshot.facts());
    facts.sha256.reset();
    facts.commentSha256.reset();
    std::string text = snapshotJson(facts);
    ASSERT_EQ(text.find("sha256"), std::string::npos);
    snapshot.setFacts(text);
    if (second == 1) snapshot.flipFirstByte("SAVE007.DAT");  // not seen without a hash
  }
  JournalCheck check = checkJournal(folder.files(), folder.path());
  EXPECT_EQ(check.whole, 2);
  EXPECT_EQ(check.wholeWithoutHashes, 2);
  EXPECT_TRUE(check.damaged.empty());
  EXPECT_EQ(journal.snapshotsOf("savefile", 7, "SAVE007").size(), 2u);  // still read as snapshots
}

// --verify and the readers count the same folders: each folder that looks
// like a snapshot and is none (by its name, its snapshot.json's size or
// facts) is listed with why, never verified, and never read as a snapshot.
TEST(JournalCheck, FoldersThatLookLikeSnapshotsAreNoneToEveryReader) {
  TestFolder folder;
  Journal journal(folder.files(), folder.path());
  const std::string good = addSnapshot(journal, 0);
  auto copyAs = [&](const std::string& name, const std::string& facts) {
    for (const char* file : {"SAVE007.DAT", "SAVE007.CMT"})
      folder.write(name + "/" + file, folder.read(good + "/" + file));
    folder.write(name + "/snapshot.json", facts);
  };
  const std::string facts = folder.read(good + "/snapshot.json");
  auto withSlot = [&](const std::string& slot) {
    std::string text = facts;
    text.replace(text.find("\"slot\":7"), 8, "\"slot\":" + slot);
    return text;
  };
  const std::string noSnapshotName =
      " is no slot's saved game; a second snapshot in one second ends in -2, -3, ...)";
  struct Case {
    std::string folder;
    std::string facts;
    std::string why;
  } cases[] = {
      {"20261225T103108Z_SAVE007",
       facts.substr(0, facts.size() - 2) + ",\"notes\":\"" + std::string(70 << 10, 'x') + "\"}\n",
       "snapshot.json: too large to read whole (over 64 KiB)"},
      {"20261225T103109Z_SAVE007", "",
       "snapshot.json is no snapshot's (not the keys of one, or not UTF-8 JSON)"},
      {"20261225T103110Z_SAVE007", facts.substr(0, 30),
       "snapshot.json is no snapshot's (not the keys of one, or not UTF-8 JSON)"},
      {"20261225T103111Z_SAVE007", withSlot("0"),
       "snapshot.json is no snapshot's (not the keys of one, or not UTF-8 JSON)"},
      {"20261225T103112Z_SAVE007", withSlot("1001"),
       "snapshot.json is no snapshot's (not the keys of one, or not UTF-8 JSON)"},
      {"20261225T103113Z_SAVE007", withSlot("8"),
       "snapshot.json is of slot 8 (savefile), the folder's name of slot 7 (savefile)"},
      {"20261225T103114Z_SCEN007", facts,
       "snapshot.json is of slot 7 (savefile), the folder's name of slot 7 (scenario)"},
      {"20261225T103107Z_SAVE007-0", facts, "its name is no slot's snapshot (SAVE007-0" + noSnapshotName},
      {"20261225T103107Z_SAVE007-01", facts, "its name is no slot's snapshot (SAVE007-01" + noSnapshotName},
      {"20261225T103107Z_SAVE007-99999999999999999999", facts,
       "its name is no slot's snapshot (SAVE007-99999999999999999999" + noSnapshotName},
      {"20261225T103107Z_SAVE007.DAT", facts, "its name is no slot's snapshot (SAVE007.DAT" + noSnapshotName},
      {"20261225T103107Z_SAVE0007", facts, "its name is no slot's snapshot (SAVE0007" + noSnapshotName},
      {"20261225T103107Z_SAVE201", facts, "its name is no slot's snapshot (SAVE201" + noSnapshotName},
      {"20261225T103107Z_SAVE007\n", facts, "its name is no slot's snapshot (SAVE007\n" + noSnapshotName},
      {"20261225T103107Z_SAVE\x1b"
       "007",
       facts,
       "its name is no slot's snapshot (SAVE\x1b"
       "007" +
           noSnapshotName},
      {"20261399T103107Z_SAVE007", facts, "the time in its name is no date and time"},
  };
  for (const Case& c : cases) copyAs(c.folder, c.facts);
  folder.makeFolder("notes");  // no snapshot's name at all: passed over unsaid

  JournalCheck check = checkJournal(folder.files(), folder.path());
  EXPECT_EQ(check.whole, 1);
  EXPECT_TRUE(check.damaged.empty());
  std::map<std::string, std::string> listed;
  for (const NotSnapshot& none : check.notSnapshots) listed[none.folder] = none.why;
  EXPECT_EQ(listed.size(), std::size(cases));
  for (const Case& c : cases) {
    auto none = listed.find(c.folder);
    if (none == listed.end())
      ADD_FAILURE() << c.folder << " (" << c.why << ") taken as a snapshot";
    else
      EXPECT_EQ(none->second, c.why) << c.folder;
  }
  // The readers see the one snapshot --verify verified, and no other.
  std::vector<JournalEntry> read = journal.snapshotsOf("savefile", 7, "SAVE007");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name.folderName(), good);
}

}  // namespace
}  // namespace km::test

namespace km::test {
namespace {

// A damaged save a restore kept is no snapshot: listed with why it was
// kept, and checked against its damaged.json like a snapshot's files.
TEST(JournalCheck, DamagedSavesKeptAreListedAndChecked) {
  TestFolder folder;
  Journal journal(folder.files(), folder.path());
  addSnapshot(journal, 0);
  DamagedSave save{christmas,
                   "SAVE008",
                   "savefile",
                   8,
                   "SAVE008.DAT: cut short (5 bytes, a saved game has 27301)",
                   {{"SAVE008.DAT", "short"}, {"SAVE008.CMT", "Ortona"}}};
  const std::string kept = journal.keepDamaged(save);
  EXPECT_EQ(kept, "damaged/20261225T103107Z_SAVE008");
  EXPECT_EQ(journal.snapshotsOf("savefile", 8, "SAVE008").size(), 0u) << "taken for a snapshot";
  JournalCheck check = checkJournal(folder.files(), folder.path());
  EXPECT_EQ(check.whole, 1);
  ASSERT_EQ(check.damagedSaves.size(), 1u);
  EXPECT_EQ(check.damagedSaves[0].folder, kept);
  EXPECT_EQ(check.damagedSaves[0].why, save.why);
  EXPECT_EQ(check.damagedSaves[0].problems, std::vector<std::string>{});

  folder.write(kept + "/SAVE008.DAT", "shorT");
  check = checkJournal(folder.files(), folder.path());
  ASSERT_EQ(check.damagedSaves.size(), 1u);
  EXPECT_EQ(check.damagedSaves[0].problems,
            std::vector<std::string>{"SAVE008.DAT is not the file that was kept (its SHA-256 differs)"});
}

}  // namespace
}  // namespace km::test
