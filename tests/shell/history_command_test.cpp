// --history on a journal in memory: the snapshots of the slot in recorded
// order, one that stops the report left out with a line naming it, and a
// slot with none.
#include "shell/history_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "journal/journal.h"
#include "support/campaign_battles.h"
#include "support/journal_snapshots.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

const WallClock::time_point christmas = WallClock::from_time_t(1798194667);  // 2026-12-25 10:31:07 UTC

struct HistoryRun {
  int status;
  std::string out, err;
};

HistoryRun history(TestFolder& folder, std::vector<int> slots, Options::Format format) {
  Options options;
  options.command = Options::Command::history;
  options.folder = folder.path();
  options.slots = std::move(slots);
  options.format = format;
  std::ostringstream out, err;
  int status = runHistory(folder.files(), options, true, out, err);
  return {status, out.str(), err.str()};
}

TEST(HistoryCommand, SnapshotsInRecordedOrderAndOneCutShortLeftOut) {
  TestFolder folder;
  Journal journal(folder.files(), folder.path() / "kestrelmark-journal");
  std::vector<std::string> battles = campaignBattles();
  // Added out of order, two in one second, one of another slot between.
  addSnapshot(journal, christmas + std::chrono::hours(48), 7, battles[3]);
  addSnapshot(journal, christmas, 7, battles[0]);
  addSnapshot(journal, christmas, 7, battles[1]);
  addSnapshot(journal, christmas + std::chrono::hours(1), 8, battles[0]);
  addSnapshot(journal, christmas + std::chrono::hours(24), 7, battles[2]);
  addSnapshot(journal, christmas + std::chrono::hours(30), 7, battles[2].substr(0, 20000));

  HistoryRun run = history(folder, {7}, Options::Format::json);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "kestrelmark: snapshot 4 (20261226T163107Z_SAVE007) left out of the history: "
            "SAVE007.DAT: the field at offset 26901 lies beyond the end of the 20000-byte saved game\n");
  nlohmann::json json = nlohmann::json::parse(run.out);
  std::string names;
  for (const auto& snapshot : json["snapshots"]) names += snapshot["snapshot"].get<std::string>() + " ";
  EXPECT_EQ(names,
            "20261225T103107Z_SAVE007 20261225T103107Z_SAVE007-2 20261226T103107Z_SAVE007 "
            "20261227T103107Z_SAVE007 ");
  EXPECT_EQ(json["sides"][0]["units"][0]["timeline"][3]["experience"], 80);
}

// Of several slots, the snapshots in the order they were recorded, which is
// not the slots' order: slot 5 first and last, slot 7's between.
TEST(HistoryCommand, SeveralSlotsInTheOrderOfRecordingNotOfTheSlots) {
  TestFolder folder;
  Journal journal(folder.files(), folder.path() / "kestrelmark-journal");
  const std::string game = campaignBattles()[0];
  const int slots[] = {5, 7, 7, 7, 7, 7, 5};
  for (int s = 0; s < 7; ++s) addSnapshot(journal, christmas + std::chrono::hours(s), slots[s], game);

  HistoryRun run = history(folder, {7, 5}, Options::Format::json);
  EXPECT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  std::string order;
  for (const auto& snapshot : json["snapshots"]) order += std::to_string(snapshot["slot"].get<int>()) + " ";
  EXPECT_EQ(order, "5 7 7 7 7 7 5 ");
}

// Slots 3, 4 and 5 (asked out of order) are read as one campaign in the
// journal's order; slot 6 between them is not of it.
TEST(HistoryCommand, SeveralSlotsInTheJournalsOrder) {
  TestFolder folder;
  Journal journal(folder.files(), folder.path() / "kestrelmark-journal");
  std::vector<std::string> battles = campaignBattles();
  addSnapshot(journal, christmas + std::chrono::hours(48), 5, battles[2]);
  addSnapshot(journal, christmas, 3, battles[0]);
  addSnapshot(journal, christmas + std::chrono::hours(30), 6, battles[3]);
  addSnapshot(journal, christmas + std::chrono::hours(24), 4, battles[1]);

  HistoryRun run = history(folder, {5, 3, 4}, Options::Format::json);
  EXPECT_EQ(run.status, 0) << run.err;
  nlohmann::json json = nlohmann::json::parse(run.out);
  std::string snapshots;
  for (const auto& snapshot : json["snapshots"])
    snapshots +=
        snapshot["snapshot"].get<std::string>() + "/" + std::to_string(snapshot["slot"].get<int>()) + " ";
  EXPECT_EQ(snapshots, "20261225T103107Z_SAVE003/3 20261226T103107Z_SAVE004/4 20261227T103107Z_SAVE005/5 ");
  EXPECT_EQ(json["slots"], (nlohmann::json{3, 4, 5}));
  EXPECT_EQ(json["sides"][0]["units"][0]["timeline"][2]["experience"], 75);  // matched across the slots

  run = history(folder, {1, 2}, Options::Format::text);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(" holds no snapshot of slots 1-2 (savefile)"), std::string::npos) << run.err;
}

TEST(HistoryCommand, ASlotWithoutSnapshotsNamesTheJournal) {
  TestFolder folder;
  Journal journal(folder.files(), folder.path() / "kestrelmark-journal");
  // No journal yet, then one with another slot's snapshot.
  for (bool journalThere : {false, true}) {
    if (journalThere) addSnapshot(journal, christmas, 8, campaignBattles()[0]);
    HistoryRun run = history(folder, {7}, Options::Format::text);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kestrelmark: the journal " + (folder.path() / "kestrelmark-journal").string() +
                           " holds no snapshot of slot 7 (savefile); --record or --watch makes them\n");
  }
  // An e-mail game recorded with --edition email, its history asked without.
  addSnapshot(journal, christmas, 1, campaignBattles()[0], std::nullopt, "EMAIL1.DAT");
  HistoryRun run = history(folder, {1}, Options::Format::text);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrelmark: the journal " + (folder.path() / "kestrelmark-journal").string() +
                         " holds no snapshot of slot 1 (savefile); --edition email names those it holds\n");
}

// A folder named as a snapshot of the slot that is none is passed over
// with a line; the history is told from the others.
TEST(HistoryCommand, AFolderThatIsNoSnapshotIsPassedOverWithOneLine) {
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
         std::string text = folder.read(facts);
         text.replace(text.find("Ortona"), 6, "Ort\xff");  // a title not in UTF-8
         folder.write(facts, text);
       },
       "snapshot.json is no snapshot's"},
  };
  for (const Case& c : cases) {
    TestFolder folder;
    Journal journal(folder.files(), folder.path() / "kestrelmark-journal");
    std::vector<std::string> battles = campaignBattles();
    addSnapshot(journal, christmas, 7, battles[0]);
    addSnapshot(journal, christmas + std::chrono::hours(1), 7, battles[1]);
    addSnapshot(journal, christmas + std::chrono::hours(2), 7, battles[2]);
    c.spoil(folder, "kestrelmark-journal/20261225T113107Z_SAVE007/snapshot.json");
    HistoryRun run = history(folder, {7}, Options::Format::json);
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(run.err.rfind("kestrelmark: snapshot 2 (20261225T113107Z_SAVE007) left out of the history: " +
                                std::string(c.why),
                            0),
              0u)
        << c.what << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what;
    nlohmann::json json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["snapshots"].size(), 2u) << c.what;
    EXPECT_EQ(json["snapshots"][1]["snapshot"], "20261225T123107Z_SAVE007") << c.what;
  }
}

}  // namespace
}  // namespace km::test
