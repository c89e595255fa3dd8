// A campaign's history from four battles: the histories the matching
// threads through them, the JSON and the CSV field by field, and the text's
// lines and width.
#include "outputs/history/campaign_history.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "outputs/history/history_data.h"
#include "outputs/history/history_text.h"
#include "support/campaign_battles.h"

namespace km::test {
namespace {

using Json = nlohmann::json;

// The battles as snapshots of slot 7, or each of the slot slots[b].
CampaignHistory historyOf(const std::vector<std::string>& battles, const std::vector<int>& slots = {}) {
  std::vector<HistorySnapshot> snapshots;
  for (size_t b = 0; b < battles.size(); ++b) {
    FileStart start{true, static_cast<long long>(battles[b].size()), battles[b]};
    int slot = slots.empty() ? 7 : slots[b];
    std::string name = "2026122" + std::to_string(b) + "T100000Z_SAVE00" + std::to_string(slot);
    snapshots.push_back({name, slot, "2026-12-2" + std::to_string(b) + "T10:00:00Z", "Battle " + std::to_string(b + 1),
                         readListedEntries(SavedGame{"SAVE007.DAT", ByteFile(start)})});
  }
  return buildHistory(std::move(snapshots));
}

std::string historyJson(std::optional<int> oneSlot, const CampaignHistory& history) {
  std::ostringstream out;
  writeHistoryJson(out, savedGameEdition(), oneSlot, history);
  return out.str();
}

std::string historyCsv(std::optional<int> oneSlot, const CampaignHistory& history) {
  std::ostringstream out;
  writeHistoryCsv(out, oneSlot, history);
  return out.str();
}

// A timeline as "65 71 . 80": experience (units) or kills (leaders) where
// the entry is, "." where it is not.
std::string shownTimeline(const Json& timeline, const char* field) {
  std::string shown;
  for (const Json& element : timeline) {
    if (!shown.empty()) shown += ' ';
    shown += element.is_null() ? "." : std::to_string(element[field].get<int>());
  }
  return shown;
}

TEST(CampaignHistory, JsonThreadsEachEntryThroughTheBattles) {
  Json json = Json::parse(historyJson(7, historyOf(campaignBattles())));
  EXPECT_EQ(json["edition"], "savefile");
  EXPECT_EQ(json["slot"], 7);
  ASSERT_EQ(json["snapshots"].size(), 4u);
  EXPECT_EQ(json["snapshots"][2], (Json{{"snapshot", "20261222T100000Z_SAVE007"},
                                        {"recorded", "2026-12-22T10:00:00Z"},
                                        {"title", "Battle 3"}}));
  const Json& units = json["sides"][0]["units"];
  // In the order they start: snapshot, then index. The Tiger gone in
  // battle 2 and back in battle 3 is a history of its own.
  struct Expected {
    const char* name;
    const char* experience;
  };
  const Expected expected[] = {{"Pz IVG", "65 71 75 80"},  {"Pz IVG", "50 52 52 ."}, {"Tiger I", "70 . . ."},
                               {"StuG IIIG", ". 40 45 47"}, {"Tiger I", ". . 70 72"}};
  ASSERT_EQ(units.size(), std::size(expected));
  for (size_t h = 0; h < units.size(); ++h) {
    EXPECT_EQ(units[h]["name"], expected[h].name) << h;
    EXPECT_EQ(shownTimeline(units[h]["timeline"], "experience"), expected[h].experience) << h;
  }
  // The swap of battle 3 is followed by id: A0 moves to index 2.
  EXPECT_EQ(units[0]["timeline"][2], (Json{{"index", 2},
                                           {"id", "A0"},
                                           {"experience", 75},
                                           {"morale", 60},
                                           {"damage", 0},
                                           {"status", 1},
                                           {"status_text", "----"}}));
  EXPECT_EQ(units[1]["timeline"][1]["status_text"], "-KO-");
  EXPECT_EQ(units[3]["timeline"][3]["status_text"], "retr");

  const Json& leaders = json["sides"][0]["leaders"];
  ASSERT_EQ(leaders.size(), 3u);
  EXPECT_EQ(leaders[0]["name"], "Kessler");
  EXPECT_EQ(shownTimeline(leaders[0]["timeline"], "kills"), "4 6 9 11");
  EXPECT_EQ(leaders[0]["timeline"][1], (Json{{"index", 1},
                                             {"rank", 8},
                                             {"rank_text", "LTC"},
                                             {"inf", 50},
                                             {"art", 60},
                                             {"amr", 70},
                                             {"ral", 80},
                                             {"kills", 6}}));
  EXPECT_EQ(shownTimeline(leaders[1]["timeline"], "kills"), "1 2 . .");
  EXPECT_EQ(shownTimeline(leaders[2]["timeline"], "kills"), ". . . 3");

  const Json& sideTwo = json["sides"][1];
  EXPECT_EQ(sideTwo["side"], 2);
  ASSERT_EQ(sideTwo["units"].size(), 1u);
  EXPECT_EQ(shownTimeline(sideTwo["units"][0]["timeline"], "experience"), "30 31 33 36");
  EXPECT_EQ(sideTwo["units"][0]["timeline"][0]["id"], "A0");  // side 2's letters start at 21
  EXPECT_TRUE(sideTwo["leaders"].empty());
}

// A campaign saved in slots 3, 4 and 5 is one history, matched across the
// slots as within one; each snapshot says its slot in every format.
TEST(CampaignHistory, SeveralSlotsAreOneCampaign) {
  const std::vector<int> slots = {3, 4, 4, 5};
  CampaignHistory history = historyOf(campaignBattles(), slots);
  std::string document = historyJson(std::nullopt, history);
  Json json = Json::parse(document);
  Json oneSlot = Json::parse(historyJson(7, historyOf(campaignBattles())));
  EXPECT_EQ(json["sides"], oneSlot["sides"]);
  EXPECT_FALSE(json.contains("slot"));
  EXPECT_EQ(json["slots"], (Json{3, 4, 5}));
  // Beside the snapshot's name and time.
  EXPECT_NE(document.find(
                R"({"snapshot":"20261221T100000Z_SAVE004","slot":4,"recorded":"2026-12-21T10:00:00Z","title":"Battle 2"})"),
            std::string::npos);

  std::string csv = historyCsv(std::nullopt, history);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "snapshot,slot,recorded,side,kind,history,name,index,id,experience,morale,damage,status,status_text,"
            "rank,rank_text,inf,art,amr,ral,kills");
  EXPECT_NE(csv.find("\r\n20261223T100000Z_SAVE005,5,2026-12-23T10:00:00Z,1,unit,1,Pz IVG,2,A0,80,"),
            std::string::npos);

  std::ostringstream text;
  writeHistoryText(text, "Savefile", std::nullopt, history, true);
  EXPECT_EQ(text.str().substr(0, text.str().find("\n\n")),
            "Campaign history of slots 3-5 (Savefile), 4 snapshots\n"
            "   1  slot   3  2026-12-20T10:00:00Z  Battle 1\n"
            "   2  slot   4  2026-12-21T10:00:00Z  Battle 2\n"
            "   3  slot   4  2026-12-22T10:00:00Z  Battle 3\n"
            "   4  slot   5  2026-12-23T10:00:00Z  Battle 4");
  std::ostringstream single;
  writeHistoryText(single, "Savefile", 7, historyOf(campaignBattles()), true);
  EXPECT_EQ(text.str().substr(text.str().find("\n\n")), single.str().substr(single.str().find("\n\n")));
  EXPECT_EQ(slotsWords({9, 1, 4, 2, 3, 200}), "1-4, 9, 200");
}

std::vector<std::vector<std::string>> csvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  size_t at = 0;
  while (at < csv.size()) {
    size_t end = csv.find("\r\n", at);
    std::vector<std::string> fields;
    std::string line = csv.substr(at, end - at);
    for (size_t start = 0;;) {
      size_t comma = line.find(',', start);
      fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    rows.push_back(fields);
    at = end + 2;
  }
  return rows;
}

TEST(CampaignHistory, CsvHasARowPerEntryPerSnapshotInOrder) {
  std::string csv = historyCsv(7, historyOf(campaignBattles()));
  EXPECT_EQ(csv.find('\n'), csv.find("\r\n") + 1);  // CR LF
  std::vector<std::vector<std::string>> rows = csvRows(csv);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"snapshot", "recorded", "side", "kind", "history", "name", "index", "id",
                                               "experience", "morale", "damage", "status", "status_text", "rank",
                                               "rank_text", "inf", "art", "amr", "ral", "kills"}));
  // Battle 1: 3 units and 2 leaders of side 1, 1 unit of side 2; battle 2:
  // 3 + 2 + 1; battle 3: 4 + 1 + 1; battle 4: 3 + 2 + 1.
  ASSERT_EQ(rows.size(), 1u + 6 + 6 + 6 + 6);
  // Snapshot, then side, units before leaders, then history number.
  std::string order;
  for (size_t r = 1; r < rows.size(); ++r) order += rows[r][2] + rows[r][3].substr(0, 1) + rows[r][4] + " ";
  EXPECT_EQ(order,
            "1u1 1u2 1u3 1l1 1l2 2u1 "
            "1u1 1u2 1u4 1l1 1l2 2u1 "
            "1u1 1u2 1u4 1u5 1l1 2u1 "
            "1u1 1u4 1u5 1l1 1l3 2u1 ");
  EXPECT_EQ(rows[13], (std::vector<std::string>{"20261222T100000Z_SAVE007", "2026-12-22T10:00:00Z", "1", "unit", "1",
                                                "Pz IVG", "2", "A0", "75", "60", "0", "1", "----", "", "", "", "", "",
                                                "", ""}));
  EXPECT_EQ(rows[23], (std::vector<std::string>{"20261223T100000Z_SAVE007", "2026-12-23T10:00:00Z", "1", "leader", "3",
                                                "Vogt", "2", "", "", "", "", "", "", "2", "CPL", "50", "60", "70",
                                                "80", "3"}));
}

size_t columnsOf(const std::string& line) {
  size_t columns = 0;
  for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

TEST(CampaignHistory, TextShowsEachHistoryWithinEightyColumns) {
  std::ostringstream text;
  writeHistoryText(text, "Savefile", 7, historyOf(campaignBattles()), true);
  const std::string lines[] = {
      "Campaign history of slot 7 (Savefile), 4 snapshots",
      "   3  2026-12-22T10:00:00Z  Battle 3",
      "Side 1 units: experience in snapshots 1 to 4",
      "  Unit            Id     1   2   3   4  Change  End",
      "  Pz IVG          A0    65  71  75  80     +15  ----",
      "  Pz IVG          A1    50  52  52   .      +2  -KO- gone",
      "  Tiger I         B0    70   .   .   .       0  ---- gone",
      "  StuG IIIG       C0     .  40  45  47      +7  retr",
      "  Tiger I         B0     .   .  70  72      +2  ----",
      "Side 1 leaders: rank and kills in snapshots 1 to 4",
      "  Leader                 1       2       3       4  Change",
      "  Kessler          MAJ   4 LTC   6 LTC   9 LTC  11      +7",
      "  Vogt             CPL   1 CPL   2       .       .      +1  gone",
      "  Vogt                   .       .       . CPL   3       0",
      "Side 2 leaders: rank and kills in snapshots 1 to 4\n  (none)",
  };
  for (const std::string& line : lines) EXPECT_NE(text.str().find(line + "\n"), std::string::npos) << line;

  // Twelve battles: the most recent that fit, and said so.
  std::vector<std::string> battles;
  for (int round = 0; round < 3; ++round)
    for (const std::string& battle : campaignBattles()) battles.push_back(battle);
  std::ostringstream many;
  writeHistoryText(many, "Savefile", 7, historyOf(battles), false);
  EXPECT_NE(many.str().find("Side 1 units: experience in snapshots 4 to 12 (the last 9 of 12)\n"), std::string::npos);
  EXPECT_NE(many.str().find("Side 1 leaders: rank and kills in snapshots 7 to 12 (the last 6 of 12)\n"),
            std::string::npos);
  // A thousand and more: the snapshot numbers of the heading stay apart.
  std::vector<std::string> thousand;
  for (int round = 0; round < 251; ++round)
    for (const std::string& battle : campaignBattles()) thousand.push_back(battle);
  std::ostringstream thousands;
  writeHistoryText(thousands, "Savefile", 7, historyOf(thousand), false);
  EXPECT_NE(thousands.str().find("  Unit            Id    998  999 1000 1001 1002 1003 1004  Change  End\n"),
            std::string::npos)
      << thousands.str();
  EXPECT_NE(thousands.str().find("  Pz IVG          A0     71   75   80   65   71   75   80     +15  ----\n"),
            std::string::npos);
  for (const std::string& output : {text.str(), many.str(), thousands.str()}) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) EXPECT_LE(columnsOf(line), 80u) << line;
  }
}

}  // namespace
}  // namespace km::test
