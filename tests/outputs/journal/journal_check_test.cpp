// The journal checked whole: each kind of damage named, old snapshots
// without hashes still whole, temporary folders named and not damage, and
// nothing changed.
#include "outputs/journal/journal_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "outputs/journal/journal.h"
#include "support/temp_folder.h"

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

void flipFirstByte(const fs::path& path) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  char byte = 0;
  file.get(byte);
  file.seekp(0);
  file.put(static_cast<char>(byte ^ 0x01));
}

TEST(JournalCheck, EachDamageNamedAndNothingChanged) {
  TempFolder folder;
  std::unique_ptr<DurableFiles> disk = makeNativeDurableFiles();
  Journal journal(*disk, folder.path());
  struct Case {
    const char* damage;
    void (*apply)(const fs::path& snapshot);
    const char* problem;  // empty: still whole
  } cases[] = {
      {"none", [](const fs::path&) {}, ""},
      {"a byte flipped", [](const fs::path& s) { flipFirstByte(s / "SAVE007.DAT"); },
       "SAVE007.DAT is not the file that was kept (its SHA-256 differs)"},
      {"the saved game cut short", [](const fs::path& s) { fs::resize_file(s / "SAVE007.DAT", 4); },
       "SAVE007.DAT holds 4 bytes, 9 were kept"},
      {"the comment cut short", [](const fs::path& s) { fs::resize_file(s / "SAVE007.CMT", 3); },
       "SAVE007.CMT is not the file that was kept (its SHA-256 differs)"},
      {"the comment deleted", [](const fs::path& s) { fs::remove(s / "SAVE007.CMT"); },
       "SAVE007.CMT is missing"},
      {"the saved game deleted", [](const fs::path& s) { fs::remove(s / "SAVE007.DAT"); },
       "SAVE007.DAT is missing"},
      {"snapshot.json deleted", [](const fs::path& s) { fs::remove(s / "snapshot.json"); },
       "snapshot.json is missing"},
      {"snapshot.json cut short", [](const fs::path& s) { fs::resize_file(s / "snapshot.json", 30); },
       "snapshot.json is not a snapshot's (cut short or changed)"},
      {"the files' names left out, as another program may",
       [](const fs::path& s) {
         std::ifstream in(s / "snapshot.json");
         std::string text(std::istreambuf_iterator<char>(in), {});
         for (const std::string key : {"\"file\":\"SAVE007.DAT\",", "\"comment_file\":\"SAVE007.CMT\","})
           text.erase(text.find(key), key.size());
         std::ofstream(s / "snapshot.json", std::ios::trunc) << text;
         fs::rename(s / "SAVE007.DAT", s / "save007.dat");
       },
       ""},
      {"a hash changed",
       [](const fs::path& s) {
         std::ifstream in(s / "snapshot.json");
         std::string text(std::istreambuf_iterator<char>(in), {});
         char& digit = text[text.find("\"sha256\":\"") + 10];
         digit = digit == '0' ? '1' : '0';
         std::ofstream(s / "snapshot.json", std::ios::trunc) << text;
       },
       "SAVE007.DAT is not the file that was kept (its SHA-256 differs)"},
  };
  int second = 0;
  std::vector<std::pair<std::string, std::string>> expected;  // folder: problem
  for (const Case& c : cases) {
    std::string name = addSnapshot(journal, second++);
    c.apply(folder.path() / name);
    if (*c.problem) expected.emplace_back(name, c.problem);
  }
  // Not snapshots: a run's temporary folder, a folder of another name.
  fs::create_directories(folder.path() / ".kestrelmark-42.tmp");
  fs::create_directories(folder.path() / "notes");
  const std::map<std::string, std::string> before = folder.snapshot();

  JournalCheck check = checkJournal(*disk, folder.path());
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
  TempFolder folder;
  std::unique_ptr<DurableFiles> disk = makeNativeDurableFiles();
  Journal journal(*disk, folder.path());
  for (int second : {0, 1}) {
    std::string name = addSnapshot(journal, second);
    // As recorded before the hashes were kept.
    SnapshotFacts facts = *parseSnapshotJson(folder.read(name + "/snapshot.json"));
    facts.sha256.reset();
    facts.commentSha256.reset();
    std::string text = snapshotJson(facts);
    ASSERT_EQ(text.find("sha256"), std::string::npos);
    std::ofstream(folder.path() / name / "snapshot.json", std::ios::trunc) << text;
    if (second == 1) flipFirstByte(folder.path() / name / "SAVE007.DAT");  // not seen without a hash
  }
  JournalCheck check = checkJournal(*disk, folder.path());
  EXPECT_EQ(check.whole, 2);
  EXPECT_EQ(check.wholeWithoutHashes, 2);
  EXPECT_TRUE(check.damaged.empty());
  EXPECT_EQ(journal.snapshotsOf("savefile", 7, "SAVE007").size(), 2u);  // still read as snapshots
}

}  // namespace
}  // namespace km::test
