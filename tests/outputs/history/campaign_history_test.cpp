// A campaign's history from four battles: the histories the matching
// threads through them, read back from the JSON, and a campaign over
// several slots told as one in every format.
#include "outputs/history/campaign_history.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "outputs/history/battle_history.h"
#include "outputs/history/history_data.h"
#include "outputs/history/history_text.h"

namespace km::test {
namespace {

using Json = nlohmann::json;

std::string historyJson(std::optional<int> oneSlot, HistoryBattles history) {
  std::ostringstream out;
  writeHistoryJson(out, savedGameEdition(), oneSlot, history);
  return out.str();
}

std::string historyCsv(std::optional<int> oneSlot, HistoryBattles history) {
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
  const Expected expected[] = {{"Pz IVG", "65 71 75 80"},
                               {"Pz IVG", "50 52 52 ."},
                               {"Tiger I", "70 . . ."},
                               {"StuG IIIG", ". 40 45 47"},
                               {"Tiger I", ". . 70 72"}};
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
  std::string document = historyJson(std::nullopt, historyOf(campaignBattles(), slots));
  Json json = Json::parse(document);
  Json oneSlot = Json::parse(historyJson(7, historyOf(campaignBattles())));
  EXPECT_EQ(json["sides"], oneSlot["sides"]);
  EXPECT_FALSE(json.contains("slot"));
  EXPECT_EQ(json["slots"], (Json{3, 4, 5}));
  // Beside the snapshot's name and time.
  EXPECT_NE(
      document.find(
          R"({"snapshot":"20261221T100000Z_SAVE004","slot":4,"recorded":"2026-12-21T10:00:00Z","title":"Battle 2"})"),
      std::string::npos);

  std::string csv = historyCsv(std::nullopt, historyOf(campaignBattles(), slots));
  EXPECT_EQ(
      csv.substr(0, csv.find("\r\n")),
      "snapshot,slot,recorded,side,kind,history,name,index,id,experience,morale,damage,status,status_text,"
      "rank,rank_text,inf,art,amr,ral,kills");
  EXPECT_NE(csv.find("\r\n20261223T100000Z_SAVE005,5,2026-12-23T10:00:00Z,1,unit,1,Pz IVG,2,A0,80,"),
            std::string::npos);

  std::ostringstream text;
  HistoryBattles history = historyOf(campaignBattles(), slots);
  writeHistoryText(text, "Savefile", std::nullopt, history, true);
  EXPECT_EQ(text.str().substr(0, text.str().find("\n\n")),
            "Campaign history of slots 3-5 (Savefile), 4 snapshots\n"
            "   1  slot   3  2026-12-20T10:00:00Z  Battle 1\n"
            "   2  slot   4  2026-12-21T10:00:00Z  Battle 2\n"
            "   3  slot   4  2026-12-22T10:00:00Z  Battle 3\n"
            "   4  slot   5  2026-12-23T10:00:00Z  Battle 4");
  std::ostringstream single;
  HistoryBattles oneSlotHistory = historyOf(campaignBattles());
  writeHistoryText(single, "Savefile", 7, oneSlotHistory, true);
  EXPECT_EQ(text.str().substr(text.str().find("\n\n")), single.str().substr(single.str().find("\n\n")));
  EXPECT_EQ(slotsWords({9, 1, 4, 2, 3, 200}), "1-4, 9, 200");
}

}  // namespace
}  // namespace km::test
