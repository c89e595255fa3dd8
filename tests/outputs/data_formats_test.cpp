// The data formats of --report (json, csv) and --list (json): what they hold,
// parsed back and compared with the bytes the fixture writer put in the
// saved game; which slots they leave out; what they write into the folder.
#include "outputs/data_formats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "outputs/formats/command_formats.h"
#include "shell/batch_report.h"
#include "shell/slot_listing.h"
#include "support/saved_game_writer.h"
#include "support/session_harness.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

using Json = nlohmann::json;

struct BatchRun {
  int status;
  std::string out;
  std::string err;
};

BatchRun runReport(TestFolder& folder, const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"--dir", folder.path().string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  ParsedOptions parsed = parseOptions(all, formatChoices());
  EXPECT_EQ(parsed.error, "");
  std::ostringstream out, err;
  int status = runBatchReport(folder.files(), parsed.options, out, err);
  return {status, out.str(), err.str()};
}

// What awkwardNames() lists, texts in UTF-8: the JSON and CSV must say this.
struct Unit {
  int side, index;
  std::string id, name;
  int experience, morale, damage, status;
  std::string statusText;
};
struct Leader {
  int side, index;
  std::string name;
  int rank;
  std::string rankText;
  int inf, art, amr, ral, kills;
};

const std::vector<Unit> awkwardUnits = {
    {1, 1, "A0", "Pz IVG", 65, 62, 0, 1, "----"},
    {1, 2, "B7", "Smith, J.", 10, 20, 3, 12, "psgr"},
    {1, 3, "C12", "\"Tiger\" 131", 0, 0, 99, 9, "-AB-"},
    {1, 4, "D1", "Line\u266a\u25d9break", 0, 0, 100, 6, "retr"},
    {1, 5, "E0", "\u263a\u263b\u2190[2J\u2302\u25bc", 0, 0, 0, 7, "rout"},
    {1, 6, "F0", "K\u00fcbelwagen \u2588\u00a0", 0, 0, 0, 8, "offm"},
    {1, 7, "G9", "Trailing   ", 0, 0, 0, 10, "-KO-"},
    {1, 8, "H10", "ABCDEFGHIJKLMNO", 0, 0, 0, 11, "----"},
    {1, 12,
     "\u00a0"
     "255",
     "Big numbers", 255, 255, 255, 13, "offm"},
    {1, 100, "Z150", "Last, \"one\"", 1, 1, 1, 5, "----"},
    {2, 1, ",5", "Comma id", 0, 0, 0, 1, "----"},
    {2, 2, "A99", "A99", 0, 0, 0, 2, "----"},
    {2, 3,
     "\u00a0"
     "100",
     "Code 255 id", 0, 0, 0, 3, "----"},
};

const std::vector<Leader> awkwardLeaders = {
    {1, 1, "Kessler", 7, "MAJ", 51, 77, 62, 62, 4},
    {1, 2, "O'Neil, \"Red\"", 10, "GEN", 255, 255, 255, 255, 255},
    {1, 5, "\u00df\u00e9\u2320\u00a2", 1, "PVT", 0, 0, 0, 0, 0},
    {1, 6, "Tab\u25cbhere\u266a", 2, "CPL", 0, 0, 0, 0, 0},
    {1, 100, "Trailing  ", 4, "2LT", 1, 2, 3, 4, 5},
    {2, 1, "Orlov", 3, "SGT", 9, 8, 7, 6, 5},
    {2, 99, ",,,", 5, "1LT", 100, 10, 1, 0, 99},
};

struct DataFormatsTest : ::testing::Test {
  TestFolder folder;
  void SetUp() override {
    writeComment(folder, "SAVE007.CMT", "Caf\x82 \x02 at Ortona");
    folder.write("SAVE007.DAT", awkwardNames().bytes());
  }
};

TEST_F(DataFormatsTest, JsonParsedBackHoldsEveryListedEntryAsSaved) {
  auto before = folder.snapshot();
  BatchRun run = runReport(folder, {"--report", "7", "--format", "json"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(folder.snapshot(), before);  // JSON goes to stdout only

  Json document = Json::parse(run.out);
  EXPECT_EQ(document["edition"], "savefile");
  ASSERT_EQ(document["slots"].size(), 1u);
  const Json& slot = document["slots"][0];
  EXPECT_EQ(slot["slot"], 7);
  EXPECT_EQ(slot["title"], "Caf\u00e9 \u263b at Ortona");
  EXPECT_EQ(slot["file"], "SAVE007.DAT");
  ASSERT_EQ(slot["sides"].size(), 2u);

  std::vector<Unit> units;
  std::vector<Leader> leaders;
  for (const Json& side : slot["sides"]) {
    int s = side["side"];
    for (const Json& u : side["units"])
      units.push_back({s, u["index"], u["id"], u["name"], u["experience"], u["morale"], u["damage"],
                       u["status"], u["status_text"]});
    for (const Json& l : side["leaders"])
      leaders.push_back({s, l["index"], l["name"], l["rank"], l["rank_text"], l["inf"], l["art"], l["amr"],
                         l["ral"], l["kills"]});
  }
  ASSERT_EQ(units.size(), awkwardUnits.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const Unit& got = units[i];
    const Unit& want = awkwardUnits[i];
    SCOPED_TRACE("unit " + std::to_string(want.side) + "-" + std::to_string(want.index));
    EXPECT_EQ(std::tie(got.side, got.index, got.id, got.name, got.statusText),
              std::tie(want.side, want.index, want.id, want.name, want.statusText));
    EXPECT_EQ(std::tie(got.experience, got.morale, got.damage, got.status),
              std::tie(want.experience, want.morale, want.damage, want.status));
  }
  ASSERT_EQ(leaders.size(), awkwardLeaders.size());
  for (size_t i = 0; i < leaders.size(); ++i) {
    const Leader& got = leaders[i];
    const Leader& want = awkwardLeaders[i];
    SCOPED_TRACE("leader " + std::to_string(want.side) + "-" + std::to_string(want.index));
    EXPECT_EQ(std::tie(got.side, got.index, got.name, got.rank, got.rankText),
              std::tie(want.side, want.index, want.name, want.rank, want.rankText));
    EXPECT_EQ(std::tie(got.inf, got.art, got.amr, got.ral, got.kills),
              std::tie(want.inf, want.art, want.amr, want.ral, want.kills));
  }
}

TEST_F(DataFormatsTest, CsvFilesQuoteWhatNeedsItAndEndLinesWithCrLf) {
  BatchRun run = runReport(folder, {"--report", "7", "--format", "csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "frc_v7.csv & ros_v7.csv generated\n");
  std::string units = folder.read("frc_v7.csv");
  std::string leaders = folder.read("ros_v7.csv");
  for (const char* line : {
           "side,index,id,name,experience,morale,damage,status,status_text\r\n"
           "1,1,A0,Pz IVG,65,62,0,1,----\r\n"
           "1,2,B7,\"Smith, J.\",10,20,3,12,psgr\r\n"
           "1,3,C12,\"\"\"Tiger\"\" 131\",0,0,99,9,-AB-\r\n",
           "\r\n1,7,G9,Trailing   ,0,0,0,10,-KO-\r\n",
           "\r\n1,100,Z150,\"Last, \"\"one\"\"\",1,1,1,5,----\r\n"
           "2,1,\",5\",Comma id,0,0,0,1,----\r\n",
       })
    EXPECT_NE(units.find(line), std::string::npos) << line;
  EXPECT_EQ(units.rfind("side,", 0), 0u);
  EXPECT_EQ(leaders.rfind("side,index,name,rank,rank_text,inf,art,amr,ral,kills\r\n"
                          "1,1,Kessler,7,MAJ,51,77,62,62,4\r\n"
                          "1,2,\"O'Neil, \"\"Red\"\"\",10,GEN,255,255,255,255,255\r\n",
                          0),
            0u);
  EXPECT_NE(leaders.find("\r\n2,99,\",,,\",5,1LT,100,10,1,0,99\r\n"), std::string::npos);
  // One row per listed entry, every line ended by CR LF, no other line end.
  auto count = [](const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(units, "\r\n"), awkwardUnits.size() + 1);
  EXPECT_EQ(count(units, "\n"), awkwardUnits.size() + 1);
  EXPECT_EQ(count(leaders, "\r\n"), awkwardLeaders.size() + 1);
  EXPECT_EQ(count(leaders, "\r"), awkwardLeaders.size() + 1);
  EXPECT_NE(units.substr(0, 3), "\xef\xbb\xbf");  // no byte order mark
}

TEST_F(DataFormatsTest, TextIsTheDefaultAndWritesTheSameFilesAsBefore) {
  runReport(folder, {"--report", "7"});
  auto plain = folder.snapshot();
  folder.remove("frc_v7.txt");
  folder.remove("ros_v7.txt");
  BatchRun run = runReport(folder, {"--report", "7", "--format", "text"});
  EXPECT_EQ(run.out, "frc_v7.txt & ros_v7.txt generated\n");
  EXPECT_EQ(folder.snapshot(), plain);
}

// Good slots around bad ones: a saved game cut short, an id letter beyond
// code 255, an empty slot, a title without a saved game.
struct BadInputTest : ::testing::Test {
  TestFolder folder;
  void SetUp() override {
    for (int slot : {1, 2, 3, 4, 5}) writeComment(folder, "SAVE00" + std::to_string(slot) + ".CMT", "Slot");
    folder.write("SAVE001.DAT", awkwardNames().bytes());
    folder.write("SAVE002.DAT", awkwardNames().bytes(27150));  // side 1's last damage is cut off
    SavedGameWriter badLetter = awkwardNames();
    badLetter.setUnit(1, 50, {"Bad letter", 1, 200});
    folder.write("SAVE003.DAT", badLetter.bytes());
    folder.write("SAVE004.DAT", awkwardNames().bytes());
    folder.write("SAVE006.CMT", "");  // an empty slot, and it stays
    folder.write("SAVE006.DAT", awkwardNames().bytes());
  }
};

const std::string cutLine =
    "kestrelmark: slot 2: SAVE002.DAT: the field at offset 27200 lies beyond the end of the "
    "27150-byte saved game\n";
const std::string letterLine =
    "kestrelmark: slot 3: SAVE003.DAT: at offset 17150, the id letter 200 gives character code "
    "264, beyond 255\n";

TEST_F(BadInputTest, JsonLeavesABadSlotOutWholeAndStaysValid) {
  auto before = folder.snapshot();
  struct Case {
    std::string slots;
    std::vector<int> listed;
    std::string err;
  } cases[] = {
      {"all", {1, 4}, cutLine + letterLine},
      {"4,2,1", {4, 1}, cutLine},
      {"5,6,3",
       {},
       "kestrelmark: slot 5 is empty: SAVE005.DAT is missing or empty\n"
       "kestrelmark: slot 6 is empty: SAVE006.CMT is missing or empty\n" +
           letterLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    BatchRun run = runReport(folder, {"--report", c.slots, "--format", "json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    Json document = Json::parse(run.out);  // throws when not one valid document
    std::vector<int> listed;
    for (const Json& slot : document["slots"]) {
      listed.push_back(slot["slot"]);
      EXPECT_EQ(slot["sides"][1]["units"].size(), 3u);  // complete to the last entry
    }
    EXPECT_EQ(listed, c.listed);
  }
  EXPECT_EQ(folder.snapshot(), before);
}

TEST_F(BadInputTest, CsvWritesNoFileForABadSlot) {
  auto expected = folder.snapshot();
  BatchRun run = runReport(folder, {"--report", "all", "--format", "csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "frc_v1.csv & ros_v1.csv generated\nfrc_v4.csv & ros_v4.csv generated\n");
  EXPECT_EQ(run.err, cutLine + letterLine);
  for (const char* name : {"frc_v1.csv", "ros_v1.csv", "frc_v4.csv", "ros_v4.csv"})
    expected[name] = folder.read(name);
  EXPECT_EQ(folder.snapshot(), expected);  // those four and nothing else: no temporary left
}

TEST(DataFormats, EachEditionNamesItsFilesAndItself) {
  struct Case {
    const char* edition;
    const char* comment;
    const char* game;
    int slot;
    const char* files;
  } cases[] = {
      {"scenario", "scen042.cmt", "scen042.dat", 42, "frc_s42.csv & ros_s42.csv generated\n"},
      {"email", "EMAIL1.CMT", "Email1.Dat", 1, "frc_e1.csv & ros_e1.csv generated\n"},
      {"savefile", "SAVE200.CMT", "SAVE200.DAT", 200, "frc_v200.csv & ros_v200.csv generated\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    TestFolder folder;
    writeComment(folder, c.comment, "Title");
    folder.write(c.game, awkwardNames().bytes());
    std::string slot = std::to_string(c.slot);
    BatchRun csv = runReport(folder, {"--edition", c.edition, "--report", slot, "--format", "csv"});
    EXPECT_EQ(csv.out, c.files);
    BatchRun json = runReport(folder, {"--edition", c.edition, "--report", slot, "--format", "json"});
    Json document = Json::parse(json.out);
    EXPECT_EQ(document["edition"], c.edition);
    EXPECT_EQ(document["slots"][0]["slot"], c.slot);
    EXPECT_EQ(document["slots"][0]["file"], c.game);  // the name as found in the folder
  }
}

TEST(DataFormats, ListingAsJsonHasTheSlotsOfTheListing) {
  TestFolder folder;
  writeComment(folder, "SAVE001.CMT", "Kharkov, \"43\"");
  folder.write("SAVE011.CMT", std::string("\0untitled", 9));
  writeComment(folder, "SAVE012.CMT", "T\x82te \xff\x1b");
  folder.write("SAVE013.CMT", "");
  Options options;
  options.folder = folder.path();
  options.format = Options::Format::json;
  std::ostringstream out, err;
  EXPECT_EQ(runSlotListing(folder.files(), options, false, out, err), 0);
  EXPECT_EQ(Json::parse(out.str()), Json::parse(R"({"edition": "savefile", "slots": [
                {"slot": 1, "title": "Kharkov, \"43\""}, {"slot": 11, "title": ""},
                {"slot": 12, "title": "T\u00e9te \u00a0\u2190"}]})"));
  options.edition = emailEdition();
  std::ostringstream none;
  runSlotListing(folder.files(), options, false, none, err);
  EXPECT_EQ(none.str(), "{\"edition\":\"email\",\"slots\":[\n]}\n");
}

}  // namespace
}  // namespace km::test
