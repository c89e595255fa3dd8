// The comparison as one JSON document, written from two games read as the
// comparison reads them and parsed back: every field, the names as their
// code page 437 characters, the keys in the order of the format.
#include "outputs/compare/comparison_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "outputs/compare/battle_pair.h"

namespace km::test {
namespace {

using Json = nlohmann::json;

TEST(ComparisonJson, ParsedBackFieldByField) {
  BattlePair games;
  std::ostringstream out;
  writeComparisonJson(out, "savefile", games.before, games.after, games.comparison);
  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
  Json document = Json::parse(text);
  EXPECT_EQ(document["edition"], "savefile");
  EXPECT_EQ(document["before"],
            (Json{{"slot", 7}, {"file", "SAVE007.DAT"}, {"title", "Caf\u00e9 \u263b at Ortona"}}));
  EXPECT_EQ(document["after"], (Json{{"slot", nullptr}, {"file", "backup/SAVE007.DAT"}, {"title", nullptr}}));

  const Json& units = document["sides"][0]["units"];
  ASSERT_GE(units.size(), 3u);
  EXPECT_EQ(units[0]["change"], "changed");
  EXPECT_EQ(units[0]["name"], "Pz IVG");
  EXPECT_EQ(units[0]["before"], (Json{{"index", 1},
                                      {"id", "A0"},
                                      {"experience", 65},
                                      {"morale", 62},
                                      {"damage", 0},
                                      {"status", 1},
                                      {"status_text", "----"}}));
  EXPECT_EQ(units[0]["after"], (Json{{"index", 1},
                                     {"id", "A0"},
                                     {"experience", 71},
                                     {"morale", 60},
                                     {"damage", 3},
                                     {"status", 10},
                                     {"status_text", "-KO-"}}));
  EXPECT_EQ(units[1]["change"], "gone");
  EXPECT_EQ(units[1]["name"], "Smith, J.");
  EXPECT_EQ(units[1]["before"]["id"], "B7");
  EXPECT_TRUE(units[1]["after"].is_null());
  // Hostile names come through intact, as their code page 437 characters.
  EXPECT_EQ(units[3]["name"], "Line\u266a\u25d9break");
  EXPECT_EQ(units[4]["name"], "\u263a\u263b\u2190[2J\u2302\u25bc");
  const Json& added = units.back();
  EXPECT_EQ(added["change"], "new");
  EXPECT_EQ(added["name"], "StuG IIIG");
  EXPECT_TRUE(added["before"].is_null());
  EXPECT_EQ(added["after"]["index"], 50);
  EXPECT_EQ(added["after"]["id"], "I4");

  const Json& leaders = document["sides"][0]["leaders"];
  EXPECT_EQ(leaders[0]["change"], "changed");
  EXPECT_EQ(leaders[0]["name"], "Kessler");
  EXPECT_EQ(leaders[0]["before"], (Json{{"index", 1},
                                        {"rank", 7},
                                        {"rank_text", "MAJ"},
                                        {"inf", 51},
                                        {"art", 77},
                                        {"amr", 62},
                                        {"ral", 62},
                                        {"kills", 4}}));
  EXPECT_EQ(leaders[0]["after"]["rank_text"], "LTC");
  EXPECT_EQ(leaders[0]["after"]["kills"], 6);
  EXPECT_EQ(leaders[1]["change"], "unchanged");
  EXPECT_EQ(leaders[1]["name"], "O'Neil, \"Red\"");

  // The keys in the order of the format.
  nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(text);
  auto keys = [](const nlohmann::ordered_json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    return names;
  };
  using Keys = std::vector<std::string>;
  EXPECT_EQ(keys(ordered), (Keys{"edition", "before", "after", "sides"}));
  EXPECT_EQ(keys(ordered["before"]), (Keys{"slot", "file", "title"}));
  EXPECT_EQ(keys(ordered["sides"][0]), (Keys{"side", "units", "leaders"}));
  EXPECT_EQ(keys(ordered["sides"][0]["units"][0]), (Keys{"change", "name", "before", "after"}));
  EXPECT_EQ(keys(ordered["sides"][0]["units"][0]["before"]),
            (Keys{"index", "id", "experience", "morale", "damage", "status", "status_text"}));
  EXPECT_EQ(keys(ordered["sides"][0]["leaders"][0]["after"]),
            (Keys{"index", "rank", "rank_text", "inf", "art", "amr", "ral", "kills"}));
}

// A path is written as given (UTF-8), control characters escaped; one that
// is no UTF-8 has its stray bytes replaced.
TEST(ComparisonJson, PathsAsGivenInUtf8) {
  struct Case {
    std::string file;
    std::string written;
  } cases[] = {
      {"/saves/caf\xc3\xa9 \x1b]0;x\x07.dat", "/saves/caf\u00e9 \\u001b]0;x\\u0007.dat"},
      {"/saves/caf\xe9 \xff.dat", "/saves/caf\ufffd \ufffd.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    BattlePair games;
    games.after.file = c.file;
    std::ostringstream out;
    writeComparisonJson(out, "savefile", games.before, games.after, games.comparison);
    EXPECT_NE(out.str().find("\"file\":\"" + c.written + "\""), std::string::npos)
        << out.str().substr(0, 300);
    EXPECT_EQ(Json::parse(out.str())["after"]["file"], Json::parse("\"" + c.written + "\""));
  }
}

}  // namespace
}  // namespace km::test
