// The bundled demo saves: a folder the program lists and reports on, whose
// reports show what the program does (a side that pages, the statuses and
// ranks), the same through Enter as through --report.
#include "demo_games.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "shell/batch_report.h"
#include "runtime/terminal/keys.h"
#include "shell/slot_listing.h"
#include "support/session_harness.h"
#include "support/temp_folder.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

Options optionsFor(const TestFolder& folder, Options::Command command) {
  Options options;
  options.command = command;
  options.folder = folder.path();
  options.allSlots = true;
  return options;
}

// The demo set as the tool writes it.
void putDemoSaves(TestFolder& folder) {
  for (const auto& [name, bytes] : demo::demoSaveFiles())
    if (bytes) folder.write(name, *bytes);
}

// The body lines of each side of a report file: the lines between one
// header block and the next.
std::vector<std::vector<std::string>> sidesOf(const std::string& file) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
  std::vector<std::vector<std::string>> sides;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == std::string(47, '-') && i + 2 < lines.size() && lines[i + 2] == std::string(47, '-')) {
      sides.emplace_back();
      i += 2;
    } else if (!sides.empty()) {
      sides.back().push_back(lines[i]);
    }
  }
  return sides;
}

TEST(DemoSaves, AFolderTheProgramListsAndReportsOn) {
  TestFolder folder;
  putDemoSaves(folder);
  std::ostringstream out, err;
  EXPECT_EQ(runSlotListing(folder.files(), optionsFor(folder, Options::Command::list), true, out, err), 0);
  EXPECT_EQ(out.str(),
            "1\tKharkov counterstroke, March 1943\n"
            "2\tHedgerows before Saint-L\xc3\xb4\n"
            "3\tDesert patrol south of Gazala\n"
            "4\tGazala: the Cauldron\n"
            "5\tGazala: Knightsbridge\n"
            "7\tWinter line at Ortona\n"
            "8\tWinter line at Ortona, day 2\n"
            "12\tRhine crossing (save lost)\n"
            "25\tForest road ambush, Suomussalmi\n");

  std::ostringstream reportOut, reportErr;
  EXPECT_EQ(
      runBatchReport(folder.files(), optionsFor(folder, Options::Command::report), reportOut, reportErr), 0);
  EXPECT_EQ(reportOut.str(),
            "frc_v1.txt & ros_v1.txt generated\n"
            "frc_v2.txt & ros_v2.txt generated\n"
            "frc_v3.txt & ros_v3.txt generated\n"
            "frc_v4.txt & ros_v4.txt generated\n"
            "frc_v5.txt & ros_v5.txt generated\n"
            "frc_v7.txt & ros_v7.txt generated\n"
            "frc_v8.txt & ros_v8.txt generated\n"
            "frc_v25.txt & ros_v25.txt generated\n");
  EXPECT_EQ(reportErr.str(), "");
  EXPECT_TRUE(folder.has("SAVE012.CMT"));
  EXPECT_FALSE(folder.has("SAVE012.DAT"));  // the slot whose saved game is lost
}

TEST(DemoSaves, ReportsShowPagingStatusesAndRanks) {
  TestFolder folder;
  putDemoSaves(folder);
  std::ostringstream out, err;
  runBatchReport(folder.files(), optionsFor(folder, Options::Command::report), out, err);
  size_t longestUnits = 0;
  size_t longestLeaders = 0;
  std::set<std::string> statuses;
  std::set<std::string> ranks;
  for (int slot : {1, 2, 3, 7, 25}) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    auto units = sidesOf(folder.read("frc_v" + std::to_string(slot) + ".txt"));
    auto leaders = sidesOf(folder.read("ros_v" + std::to_string(slot) + ".txt"));
    ASSERT_EQ(units.size(), 2u);
    ASSERT_EQ(leaders.size(), 2u);
    for (int side = 0; side < 2; ++side) {
      EXPECT_GE(units[side].size(), 8u) << "side " << side + 1;
      EXPECT_EQ(leaders[side].size(), units[side].size()) << "a leader for every unit";
      longestUnits = std::max(longestUnits, units[side].size());
      longestLeaders = std::max(longestLeaders, leaders[side].size());
      // After the 11-column experience block and the damage text (no blanks in it).
      for (const std::string& line : units[side]) statuses.insert(line.substr(line.find(' ', 11) + 1, 4));
      for (const std::string& line : leaders[side]) ranks.insert(line.substr(22, 3));
    }
  }
  EXPECT_GT(longestUnits, 20u) << "a side long enough to page";
  EXPECT_GT(longestLeaders, 20u);
  EXPECT_EQ(statuses, (std::set<std::string>{"----", "retr", "rout", "offm", "-AB-", "-KO-", "psgr"}));
  EXPECT_GE(ranks.size(), 6u);
}

TEST(DemoSaves, EnterOnEachDemoSlotWritesTheBatchFiles) {
  TestFolder batchFolder;
  putDemoSaves(batchFolder);
  std::ostringstream out, err;
  runBatchReport(batchFolder.files(), optionsFor(batchFolder, Options::Command::report), out, err);
  for (int slot : {1, 2, 3, 7, 25}) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    SessionHarness s;
    putDemoSaves(s.folder);
    for (int page = 1; page <= (slot - 1) / 20; ++page) s.terminal.press(keys::pageDown);
    for (int row = 1; row <= (slot - 1) % 20; ++row) s.terminal.press(keys::down);
    s.terminal.press(keys::enter);
    s.terminal.press("x");
    EXPECT_FALSE(s.run());
    std::string digits = std::to_string(slot);
    EXPECT_EQ(s.folder.read("frc_v" + digits + ".txt"), batchFolder.read("frc_v" + digits + ".txt"));
    EXPECT_EQ(s.folder.read("ros_v" + digits + ".txt"), batchFolder.read("ros_v" + digits + ".txt"));
  }
}

TEST(DemoSaves, WritingAgainGivesTheSameFolder) {
  TempFolder folder;  // the tool writes the disk
  demo::writeDemoSaves(folder.path());
  auto first = folder.snapshot();
  auto journal = std::filesystem::path(folder.path()) / "kestrelmark-journal";
  std::vector<std::string> snapshots;
  for (const auto& entry : std::filesystem::directory_iterator(journal))
    snapshots.push_back(entry.path().filename().string());
  std::sort(snapshots.begin(), snapshots.end());
  folder.write("SAVE012.DAT", "left from an older set");
  folder.write("SAVE001.DAT", "changed");
  demo::writeDemoSaves(folder.path());
  EXPECT_EQ(folder.snapshot(), first);
  std::vector<std::string> again;
  for (const auto& entry : std::filesystem::directory_iterator(journal))
    again.push_back(entry.path().filename().string());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, snapshots);  // written anew, not added to
  EXPECT_EQ(snapshots.size(), 12u);
}

// The demo journal tells its battles at once: the newest snapshot of
// each slot is the save in the folder, so the journal is up to date with it.
TEST(DemoSaves, TheJournalEndsWithTheFolder) {
  std::vector<demo::DemoSnapshot> journal = demo::demoJournal();
  std::map<int, std::string> newest;
  std::string slots;
  for (size_t s = 0; s < journal.size(); ++s) {
    if (s > 0) {
      EXPECT_LT(journal[s - 1].recorded, journal[s].recorded);
    }
    newest[journal[s].slot] = journal[s].savedGame;
    slots += std::to_string(journal[s].slot);
  }
  EXPECT_EQ(slots, "222234577777");
  auto files = demo::demoSaveFiles();
  for (const auto& [slot, bytes] : newest) {
    std::string name = "SAVE00" + std::to_string(slot) + ".DAT";
    EXPECT_EQ(files[name], std::optional(bytes)) << name;
  }
}

}  // namespace
}  // namespace km::test
