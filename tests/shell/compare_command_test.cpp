// --compare: two saved games written with the fixture writer, compared as a
// player's campaign would change them between battles, the JSON parsed back,
// the text read for its lines and its width, and every way a saved game can
// fail to be compared.
#include "shell/compare_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "outputs/formats/command_formats.h"
#include "runtime/files/path_text.h"
#include "support/saved_game_writer.h"
#include "support/session_harness.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

using Json = nlohmann::json;

struct CompareRun {
  int status;
  std::string out;
  std::string err;
};

CompareRun compare(TestFolder& folder, const std::vector<std::string>& arguments, bool utf8 = true) {
  std::vector<std::string> all = {"--dir", folder.path().string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  ParsedOptions parsed = parseOptions(all, formatChoices());
  EXPECT_EQ(parsed.error, "");
  std::ostringstream out, err;
  int status = runCompare(folder.files(), parsed.options, utf8, out, err);
  return {status, out.str(), err.str()};
}

// "changed Pz IVG 1>1", "gone SdKfz 251 3>-", "new StuG IIIG ->3": an entry
// of the JSON by its change, name and the index before and after.
std::string entryShown(const Json& entry) {
  auto index = [](const Json& record) {
    return record.is_null() ? std::string("-") : std::to_string(record["index"].get<int>());
  };
  return entry["change"].get<std::string>() + " " + entry["name"].get<std::string>() + " " +
         index(entry["before"]) + ">" + index(entry["after"]);
}

std::vector<std::string> listShown(const Json& list) {
  std::vector<std::string> shown;
  for (const Json& entry : list) shown.push_back(entryShown(entry));
  return shown;
}

// A small force: three units and two leaders on side 1, one of each on side 2.
SavedGameWriter startingForce() {
  SavedGameWriter w;
  w.setUnit(1, 1, {"Pz IVG", 1, 1, 0, 0, 65, 62});
  w.setUnit(1, 2, {"Tiger I", 1, 2, 0, 0, 50, 70});
  w.setUnit(1, 3, {"SdKfz 251", 1, 3, 0, 0, 40, 55});
  w.setLeader(1, 1, {"Kessler", 6, 51, 77, 62, 62, 4});
  w.setLeader(1, 2, {"Brandt", 3, 40, 40, 40, 40, 0});
  w.setUnit(2, 1, {"Pz IVG", 1, 21, 0, 0, 30, 50});  // same name as side 1's, another side
  w.setLeader(2, 1, {"Orlov", 3, 9, 8, 7, 6, 5});
  return w;
}

struct BattleCase {
  const char* what;
  std::function<void(SavedGameWriter& before, SavedGameWriter& after)> edit;
  std::vector<std::string> units;    // side 1, as entryShown gives them
  std::vector<std::string> leaders;  // side 1
};

const std::vector<std::string> allUnchangedUnits = {"unchanged Pz IVG 1>1", "unchanged Tiger I 2>2",
                                                    "unchanged SdKfz 251 3>3"};
const std::vector<std::string> allUnchangedLeaders = {"unchanged Kessler 1>1", "unchanged Brandt 2>2"};

const BattleCase battleCases[] = {
    {"identical saves", [](SavedGameWriter&, SavedGameWriter&) {}, allUnchangedUnits, allUnchangedLeaders},
    {"one battle: experience and morale, a hit, kills",
     [](SavedGameWriter&, SavedGameWriter& after) {
       after.setUnit(1, 1, {"Pz IVG", 1, 1, 0, 0, 71, 60});
       after.setUnit(1, 2, {"Tiger I", 1, 2, 0, 12, 52, 70});
       after.setLeader(1, 1, {"Kessler", 6, 51, 77, 62, 62, 6});
     },
     {"changed Pz IVG 1>1", "changed Tiger I 2>2", "unchanged SdKfz 251 3>3"},
     {"changed Kessler 1>1", "unchanged Brandt 2>2"}},
    {"a unit knocked out",
     [](SavedGameWriter&, SavedGameWriter& after) {
       after.setUnit(1, 2, {"Tiger I", 10, 2, 0, 100, 50, 70});
     },
     {"unchanged Pz IVG 1>1", "changed Tiger I 2>2", "unchanged SdKfz 251 3>3"},
     allUnchangedLeaders},
    {"a unit gone and another new at its index: the new one last",
     [](SavedGameWriter&, SavedGameWriter& after) {
       after.setUnit(1, 2, {"StuG IIIG", 1, 2, 0, 0, 40, 60});
     },
     {"unchanged Pz IVG 1>1", "gone Tiger I 2>-", "unchanged SdKfz 251 3>3", "new StuG IIIG ->2"},
     allUnchangedLeaders},
    {"two same-named units swap places with their ids",
     [](SavedGameWriter& before, SavedGameWriter& after) {
       before.setUnit(1, 4, {"Sherman", 1, 4, 0, 0, 30, 50});
       before.setUnit(1, 5, {"Sherman", 1, 4, 1, 0, 80, 50});
       after.setUnit(1, 4, {"Sherman", 1, 4, 1, 0, 80, 50});
       after.setUnit(1, 5, {"Sherman", 1, 4, 0, 0, 30, 50});
     },
     {"unchanged Pz IVG 1>1", "unchanged Tiger I 2>2", "unchanged SdKfz 251 3>3", "unchanged Sherman 4>5",
      "unchanged Sherman 5>4"},
     allUnchangedLeaders},
    {"an ambiguous name and id is not paired by it",
     [](SavedGameWriter& before, SavedGameWriter& after) {
       before.setUnit(1, 4, {"Sherman", 1, 4, 0});
       before.setUnit(1, 5, {"Sherman", 1, 4, 0});
       after.setUnit(1, 9, {"Sherman", 1, 4, 0});
     },
     {"unchanged Pz IVG 1>1", "unchanged Tiger I 2>2", "unchanged SdKfz 251 3>3", "gone Sherman 4>-",
      "gone Sherman 5>-", "new Sherman ->9"},
     allUnchangedLeaders},
    {"a unit whose id changed",
     [](SavedGameWriter&, SavedGameWriter& after) {
       after.setUnit(1, 3, {"SdKfz 251", 1, 5, 2, 0, 40, 55});
     },
     {"unchanged Pz IVG 1>1", "unchanged Tiger I 2>2", "changed SdKfz 251 3>3"},
     allUnchangedLeaders},
    {"a promotion, and a leader moved to another index",
     [](SavedGameWriter&, SavedGameWriter& after) {
       after.setLeader(1, 1, {"Kessler", 7, 51, 77, 62, 62, 4});
       after.setLeader(1, 2, {"", 0});
       after.setLeader(1, 7, {"Brandt", 3, 40, 40, 40, 40, 0});
     },
     allUnchangedUnits,
     {"changed Kessler 1>1", "unchanged Brandt 2>7"}},
};

TEST(Compare, BattleCasesPairAndClassifyEveryEntryOnce) {
  for (const BattleCase& c : battleCases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    SavedGameWriter before = startingForce();
    SavedGameWriter after = startingForce();
    c.edit(before, after);
    writeComment(folder, "SAVE001.CMT", "Before");
    writeComment(folder, "SAVE002.CMT", "After");
    folder.write("SAVE001.DAT", before.bytes());
    folder.write("SAVE002.DAT", after.bytes());
    auto files = folder.snapshot();
    CompareRun run = compare(folder, {"--compare", "1", "2", "--format", "json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.snapshot(), files);
    Json document = Json::parse(run.out);
    ASSERT_EQ(document["sides"].size(), 2u);
    EXPECT_EQ(listShown(document["sides"][0]["units"]), c.units);
    EXPECT_EQ(listShown(document["sides"][0]["leaders"]), c.leaders);
    // Side 2 is compared on its own: its Pz IVG is not side 1's.
    EXPECT_EQ(listShown(document["sides"][1]["units"]), std::vector<std::string>{"unchanged Pz IVG 1>1"});
    EXPECT_EQ(listShown(document["sides"][1]["leaders"]), std::vector<std::string>{"unchanged Orlov 1>1"});
  }
}

// Columns of a UTF-8 line: its characters (every one shown is one column).
size_t columnsOf(const std::string& line) {
  size_t columns = 0;
  for (char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A file's path in the heading: its control characters as '?', a long one
// cut at its start; in JSON as given.
TEST(Compare, PathsInTheHeadingAreShownSafelyAndFit) {
  TestFolder folder;
  writeComment(folder, "SAVE001.CMT", "One");
  folder.write("SAVE001.DAT", startingForce().bytes());
  // The path as the command line gives it: UTF-8 text.
  std::string at = utf8OfPath(folder.path()) + "/";
  std::string longName = "\x1b]0;x\x07 map " + std::string(120, 'n') + ".dat";
  folder.write(longName, startingForce().bytes());
  for (bool utf8 : {true, false}) {
    CompareRun run = compare(folder, {"--compare", "1", at + longName}, utf8);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string after = linesOf(run.out)[2];
    EXPECT_EQ(columnsOf(after), 80u) << after;
    EXPECT_EQ(after.rfind("after:  file ...", 0), 0u) << after;
    EXPECT_EQ(after.substr(after.size() - 8), "nnnn.dat");
  }
  std::string name = "\x1b]0;x\x07 map\x7f.dat";
  folder.write(name, startingForce().bytes());
  for (bool utf8 : {true, false}) {
    CompareRun text = compare(folder, {"--compare", "1", at + name}, utf8);
    EXPECT_EQ(linesOf(text.out)[2], "after:  file " + at + "?]0;x? map?.dat");
  }
  CompareRun json = compare(folder, {"--compare", "1", at + name, "--format", "json"});
  EXPECT_EQ(Json::parse(json.out)["after"]["file"], at + name);
}

#ifndef _WIN32
// Characters beyond ASCII as they are in UTF-8, as their ASCII look-alikes
// otherwise (as the listing shows a title); a POSIX
// file name need not be UTF-8 at all (a Windows one always comes as it).
TEST(Compare, APathBeyondAsciiIsShownAsTheLocaleCanAndWrittenAsUtf8) {
  TestFolder folder;
  writeComment(folder, "SAVE001.CMT", "One");
  folder.write("SAVE001.DAT", startingForce().bytes());
  std::string at = utf8OfPath(folder.path()) + "/";
  folder.write("caf\xc3\xa9.dat", startingForce().bytes());
  EXPECT_EQ(linesOf(compare(folder, {"--compare", "1", at + "caf\xc3\xa9.dat"}, true).out)[2],
            "after:  file " + at + "caf\u00e9.dat");
  EXPECT_EQ(linesOf(compare(folder, {"--compare", "1", at + "caf\xc3\xa9.dat"}, false).out)[2],
            "after:  file " + at + "cafe.dat");
  std::string path = at + "caf\xe9 \xff.dat";
  folder.write("caf\xe9 \xff.dat", startingForce().bytes());
  CompareRun text = compare(folder, {"--compare", "1", path});
  EXPECT_EQ(linesOf(text.out)[2], "after:  file " + at + "caf? ?.dat");
  CompareRun json = compare(folder, {"--compare", "1", path, "--format", "json"});
  EXPECT_EQ(Json::parse(json.out)["after"]["file"], utf8OfPath(folder.path()) + "/caf\ufffd \ufffd.dat");
}
#endif

TEST(Compare, EachEditionNamesItsOwnSlotFiles) {
  struct EditionCase {
    const char* edition;
    const char* before;
    const char* after;
    const char* label;
  } cases[] = {{"savefile", "SAVE001", "SAVE200", "Savefile"},
               {"scenario", "SCEN001", "SCEN200", "Scenario"},
               {"email", "EMAIL1", "EMAIL2", "E-mail"}};
  for (const EditionCase& c : cases) {
    SCOPED_TRACE(c.edition);
    TestFolder folder;
    for (const char* stem : {c.before, c.after}) {
      writeComment(folder, std::string(stem) + ".CMT", stem);
      folder.write(std::string(stem) + ".DAT", startingForce().bytes());
    }
    std::string last = std::string(c.after).substr(std::string(c.after).find_first_of("0123456789"));
    last = last.substr(last.find_first_not_of('0'));
    CompareRun json = compare(folder, {"--edition", c.edition, "--compare", "1", last, "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    Json document = Json::parse(json.out);
    EXPECT_EQ(document["edition"], c.edition);
    EXPECT_EQ(document["before"]["file"], std::string(c.before) + ".DAT");
    EXPECT_EQ(document["after"]["file"], std::string(c.after) + ".DAT");
    EXPECT_EQ(document["after"]["title"], c.after);
    CompareRun text = compare(folder, {"--edition", c.edition, "--compare", "1", last});
    EXPECT_EQ(linesOf(text.out)[0], std::string("Comparison of two saved games, ") + c.label + " edition");
    EXPECT_EQ(linesOf(text.out)[2], "after:  slot " + last + ", " + c.after + ".DAT, \"" + c.after + "\"");
  }
}

struct BadCase {
  const char* what;
  std::vector<std::string> arguments;
  int status;
  std::vector<std::string> errLines;
};

// Slots 1 (good), 2 (a comment, no saved game), 3 (an empty saved game), 4
// (cut short by a byte), 5 (an id letter beyond code 255), 6 (exactly long
// enough); a folder and a file outside the slots.
struct CompareBadInputTest : ::testing::Test {
  TestFolder folder;
  void SetUp() override {
    for (int slot = 1; slot <= 6; ++slot)
      writeComment(folder, "SAVE00" + std::to_string(slot) + ".CMT", "Slot");
    folder.write("SAVE001.DAT", startingForce().bytes());
    folder.write("SAVE003.DAT", "");
    folder.write("SAVE004.DAT", startingForce().bytes(SavedGameWriter::fullSize - 1));
    SavedGameWriter badLetter = startingForce();
    badLetter.setUnit(1, 50, {"Bad letter", 1, 200});
    folder.write("SAVE005.DAT", badLetter.bytes());
    folder.write("SAVE006.DAT", startingForce().bytes(SavedGameWriter::fullSize));
    folder.write("games/short.dat", std::string(100, 'x'));
    folder.makeFolder("games/old");
  }
  std::string at(const std::string& name) const { return (folder.path() / name).string(); }
};

TEST_F(CompareBadInputTest, NothingOnStdoutAndEachFailureNamed) {
  const BadCase cases[] = {
      {"a slot compared with itself", {"1", "1"}, 0, {}},
      {"exactly the bytes a report reads", {"6", "1"}, 0, {}},
      {"a slot without a title",
       {"9", "1"},
       1,
       {"kestrelmark: before: slot 9 is empty: SAVE009.CMT is missing or empty"}},
      {"a slot without a saved game",
       {"1", "2"},
       1,
       {"kestrelmark: after: slot 2 is empty: SAVE002.DAT is missing or empty"}},
      {"an empty saved game",
       {"3", "1"},
       1,
       {"kestrelmark: before: slot 3 is empty: SAVE003.DAT is missing or empty"}},
      {"a saved game cut short",
       {"1", "4"},
       1,
       {"kestrelmark: after: slot 4: SAVE004.DAT is cut short: 27300 bytes, where a saved game "
        "has at least 27301"}},
      {"a saved game the report stops on",
       {"5", "1"},
       1,
       {"kestrelmark: before: slot 5: SAVE005.DAT: at offset 17150, the id letter 200 gives "
        "character code 264, beyond 255"}},
      {"both bad, both told",
       {"2", "4"},
       1,
       {"kestrelmark: before: slot 2 is empty: SAVE002.DAT is missing or empty",
        "kestrelmark: after: slot 4: SAVE004.DAT is cut short: 27300 bytes, where a saved game "
        "has at least 27301"}},
  };
  auto files = folder.snapshot();
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"--compare", c.arguments[0], c.arguments[1]};
    CompareRun run = compare(folder, arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(linesOf(run.err), c.errLines);
    if (c.status != 0) {
      EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(folder.snapshot(), files);  // nothing made, nothing deleted
  }
}

TEST_F(CompareBadInputTest, PathsThatAreNoSavedGame) {
  struct PathCase {
    std::string path;
    std::string reason;
  } cases[] = {
      {at("games/old"), "is a folder, not a saved game"},
      {at("games/missing.dat"), "no such file"},
      {at("games/short.dat"), "is cut short: 100 bytes, where a saved game has at least 27301"},
  };
  for (const PathCase& c : cases) {
    CompareRun run = compare(folder, {"--compare", c.path, "1"});
    EXPECT_EQ(run.status, 1) << c.path;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kestrelmark: before: " + c.path + (c.reason.rfind("is cut", 0) == 0 ? " " : ": ") +
                           c.reason + "\n");
  }
  // A name typed (or globbed) with control bytes is told escaped.
  CompareRun hostile = compare(folder, {"--compare", at("games/\x1b[2J\x07.dat"), "1"});
  EXPECT_EQ(hostile.err, "kestrelmark: before: " + at("games/") + "\\x1b[2J\\x07.dat: no such file\n");

  folder.memory().failNext(MemoryFileSystem::Operation::read, "SAVE001.DAT", Fault::accessDenied);
  CompareRun run = compare(folder, {"--compare", at("SAVE001.DAT"), "6"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("kestrelmark: before: " + at("SAVE001.DAT") + ": cannot open", 0), 0u) << run.err;
}

}  // namespace
}  // namespace km::test
