// One snapshot named the same way in --compare, --restore and --history, on
// the in-memory disk: SLOT:N, SLOT:-N and folder names; the numbering that an
// unreadable earlier snapshot never shifts, however it is unreadable; and a
// reference that names nothing, said with what there is.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "journal/journal.h"
#include "outputs/formats/command_formats.h"
#include "runtime/files/path_text.h"
#include "shell/compare_command.h"
#include "shell/history_command.h"
#include "shell/options.h"
#include "shell/restore_command.h"
#include "support/campaign_battles.h"
#include "support/journal_snapshots.h"
#include "support/session_harness.h"
#include "support/test_folder.h"

namespace km::test {
namespace {

const WallClock::time_point christmas = WallClock::from_time_t(1798194667);  // 2026-12-25 10:31:07 UTC
const std::string journalName = "kestrelmark-journal";

// Slot 7 recorded at battles 1, 2, 3 and 4 a day apart (7:1 to 7:4), slot 8
// once between them, and slot 7's folder holding battle 4. The first
// snapshot of slot 7 keeps its saved game as save007.dat, in small letters
// (as a slot whose file had that name records it), so that a fault can be
// aimed at its file alone.
struct ReferencedCampaign {
  TestFolder folder;
  std::vector<std::string> battles = campaignBattles();
  std::vector<std::string> names;  // slot 7's snapshots, oldest first

  ReferencedCampaign() {
    Journal journal(folder.files(), folder.path() / journalName);
    const std::string comment = "Ortona" + std::string(194, '\0');
    for (int b = 0; b < 4; ++b) {
      names.push_back(addSnapshot(journal, christmas + std::chrono::hours(24 * b), 7,
                                  battles[static_cast<size_t>(b)], comment, b == 0 ? "save007.dat" : ""));
      if (b == 1) addSnapshot(journal, christmas + std::chrono::hours(30), 8, battles[0], comment);
    }
    writeComment(folder, "SAVE007.CMT", "Ortona");
    folder.write("SAVE007.DAT", battles[3]);
  }

  std::string kept(size_t snapshot, const std::string& file) const {
    return journalName + "/" + names[snapshot] + "/" + file;
  }

  struct Run {
    int status;
    std::string out, err;
  };
  Run run(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--dir", folder.path().string()});
    ParsedOptions parsed = parseOptions(arguments, formatChoices());
    if (!parsed.error.empty()) return {2, "", parsed.error};
    std::ostringstream out, err;
    int status = 0;
    switch (parsed.options.command) {
      case Options::Command::compare:
        status = runCompare(folder.files(), parsed.options, true, out, err);
        break;
      case Options::Command::history:
        status = runHistory(folder.files(), parsed.options, true, out, err);
        break;
      case Options::Command::restore:
        status = runRestore(folder.files(), parsed.options, christmas + std::chrono::hours(24 * 7), out, err);
        break;
      default:
        ADD_FAILURE() << "not a command of references";
    }
    return {status, out.str(), err.str()};
  }
};

// The snapshots a --compare --format json compared: "before after".
std::string comparedSnapshots(const std::string& json) {
  nlohmann::json document = nlohmann::json::parse(json);
  auto named = [](const nlohmann::json& game) {
    return game.contains("snapshot") ? game["snapshot"].get<std::string>()
                                     : "slot " + std::to_string(game["slot"].get<int>());
  };
  return named(document["before"]) + " " + named(document["after"]);
}

// The numbers of the snapshots a text history lists, in its order: the
// lines "   2  2026-12-26T10:31:07Z  Ortona" (of several slots
// "   2  slot   7  2026-...").
std::string historyNumbers(const std::string& text) {
  static const std::regex snapshotLine(R"(^ *(\d+)  (slot +\d+  )?\d{4}-\d\d-\d\dT.*)");
  std::string numbers;
  std::istringstream lines(text);
  std::smatch match;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_match(line, match, snapshotLine)) numbers += match[1].str() + " ";
  return numbers;
}

TEST(SnapshotReferences, OneFormNamesASnapshotInEveryCommand) {
  ReferencedCampaign c;
  const std::vector<std::string>& n = c.names;
  struct Case {
    std::vector<std::string> arguments;
    std::string compared;  // the --compare's before and after
  } compares[] = {
      {{"7:-1", "7"}, n[3] + " slot 7"},  // what changed since the last snapshot
      {{"7:3", "7:4"}, n[2] + " " + n[3]},  {{"7:1", "7:-1"}, n[0] + " " + n[3]},
      {{"007:2", n[2]}, n[1] + " " + n[2]}, {{"8:1", "7:-3"}, "20261226T163107Z_SAVE008 " + n[1]},
  };
  for (const Case& compare : compares) {
    std::vector<std::string> arguments{"--compare"};
    arguments.insert(arguments.end(), compare.arguments.begin(), compare.arguments.end());
    arguments.insert(arguments.end(), {"--format", "json"});
    ReferencedCampaign::Run run = c.run(arguments);
    EXPECT_EQ(run.status, 0) << arguments[1] << " " << arguments[2] << ": " << run.err;
    EXPECT_EQ(comparedSnapshots(run.out), compare.compared) << arguments[1] << " " << arguments[2];
  }
  // The text names a snapshot by its folder and title.
  ReferencedCampaign::Run text = c.run({"--compare", "7:-2", "7:-1"});
  EXPECT_EQ(text.out.substr(text.out.find('\n') + 1, text.out.find("\n\n") - text.out.find('\n') - 1),
            "before: snapshot " + n[2] + ", \"Ortona\"\nafter:  snapshot " + n[3] + ", \"Ortona\"");

  struct Range {
    const char* snapshots;
    std::string numbers;  // those the history lists
  } ranges[] = {
      {"2..4", "2 3 4 "}, {"7:2..7:-2", "2 3 "}, {"..2", "1 2 "},       {"7:-2..", "3 4 "},
      {"3", "3 "},        {"-1", "4 "},          {nullptr, "1 2 3 4 "},
  };
  for (const Range& range : ranges) {
    std::vector<std::string> arguments{"--history", "7"};
    if (range.snapshots) arguments.insert(arguments.end(), {"--snapshots", range.snapshots});
    ReferencedCampaign::Run run = c.run(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(historyNumbers(run.out), range.numbers) << (range.snapshots ? range.snapshots : "all");
  }
  // Of several slots, the history's own numbers, and references of either slot.
  ReferencedCampaign::Run both = c.run({"--history", "7-8", "--snapshots", "7:2..8:1"});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(historyNumbers(both.out), "2 3 ");
  ReferencedCampaign::Run folders = c.run({"--history", "7-8", "--snapshots", n[1] + ".." + n[2]});
  EXPECT_EQ(historyNumbers(folders.out), "2 3 4 ");
}

TEST(SnapshotReferences, AReferenceThatNamesNothingSaysWhatThereIs) {
  ReferencedCampaign c;
  const std::string journal = utf8OfPath(c.folder.path() / journalName);
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--compare", "7:9", "7"},
       "kestrelmark: before: 7:9 names no snapshot: the journal " + journal +
           " holds 4 snapshots of slot 7 (savefile), 7:1 to 7:4 (7:-1 the newest; --history 7 lists them)\n"},
      {{"--compare", "7", "7:-5"},
       "kestrelmark: after: 7:-5 names no snapshot: the journal " + journal +
           " holds 4 snapshots of slot 7 (savefile), 7:1 to 7:4 (7:-1 the newest; --history 7 lists them)\n"},
      {{"--restore", "9:1"},
       "kestrelmark: 9:1 names no snapshot: the journal " + journal +
           " holds none of slot 9 (savefile); --history all lists the snapshots it holds\n"},
      {{"--restore", "7:1", "--edition", "scenario"},
       "kestrelmark: 7:1 names no snapshot: the journal " + journal +
           " holds none of slot 7 (scenario); --edition savefile names those it holds\n"},
      {{"--restore", "20261231T000000Z_SAVE007"},
       "kestrelmark: the journal " + journal +
           " holds no snapshot 20261231T000000Z_SAVE007 (4 folders of slot 7 of the savefile edition; "
           "--history 7 lists them)\n"},
      {{"--compare", "20261225T103107Z_SAVE007-0", "7"},
       "kestrelmark: before: 20261225T103107Z_SAVE007-0 is not a snapshot: its name is no slot's snapshot "
       "(SAVE007-0 is no slot's saved game; a second snapshot in one second ends in -2, -3, ...)\n"},
      {{"--history", "7", "--snapshots", "2..9"},
       "kestrelmark: --snapshots 9: the history of slot 7 has 4 snapshots (1 to 4)\n"},
      {{"--history", "7", "--snapshots", "7:4..7:2"},
       "kestrelmark: --snapshots 7:4..7:2 runs backwards: snapshot 4 comes after snapshot 2\n"},
      {{"--history", "7", "--snapshots", "8:1.."},
       "kestrelmark: --snapshots: 8:1 is not a snapshot of slot 7, the slots of the history\n"},
      {{"--history", "7", "--snapshots", "7:5.."},
       "kestrelmark: --snapshots: 7:5 names no snapshot: the journal " + journal +
           " holds 4 snapshots of slot 7 (savefile), 7:1 to 7:4 (7:-1 the newest; --history 7 lists them)\n"},
  };
  for (const Case& one : cases) {
    const auto before = c.folder.snapshot();
    ReferencedCampaign::Run run = c.run(one.arguments);
    EXPECT_EQ(run.status, 1) << one.arguments[1];
    EXPECT_EQ(run.out, "") << one.arguments[1];
    EXPECT_EQ(run.err, one.err) << one.arguments[1];
    EXPECT_EQ(c.folder.snapshot(), before) << one.arguments[1];
  }
}

// However the first of slot 7's snapshots cannot be read, 7:2 is still the
// second: --restore brings back the second, --compare compares it, and
// --history numbers it 2, naming the first as left out; 7:1 is an error
// that names the first.
TEST(SnapshotReferences, AnUnreadableEarlierSnapshotShiftsNoNumber) {
  struct Spoil {
    const char* what;
    std::function<void(ReferencedCampaign&)> apply;
  } spoils[] = {
      {"its saved game failing with an I/O error",
       [](ReferencedCampaign& c) {
         c.folder.memory().inject({MemoryFileSystem::Operation::read, "save007.dat", Fault::io, 0, -1});
       }},
      {"its saved game cut short",
       [](ReferencedCampaign& c) {
         c.folder.write(c.kept(0, "save007.dat"), c.battles[0].substr(0, 20000));
       }},
      {"its snapshot.json empty",
       [](ReferencedCampaign& c) { c.folder.write(c.kept(0, "snapshot.json"), ""); }},
      {"its snapshot.json over 64 KiB",
       [](ReferencedCampaign& c) {
         std::string facts = c.folder.read(c.kept(0, "snapshot.json"));
         facts.insert(facts.size() - 2, ",\"notes\":\"" + std::string(70 << 10, 'x') + "\"");
         c.folder.write(c.kept(0, "snapshot.json"), facts);
       }},
      {"its snapshot.json no snapshot's",
       [](ReferencedCampaign& c) { c.folder.write(c.kept(0, "snapshot.json"), "[]"); }},
      {"its snapshot.json missing",
       [](ReferencedCampaign& c) { c.folder.remove(c.kept(0, "snapshot.json")); }},
  };
  for (const Spoil& spoil : spoils) {
    SCOPED_TRACE(spoil.what);
    ReferencedCampaign c;
    spoil.apply(c);

    ReferencedCampaign::Run restored = c.run({"--restore", "7:2", "--to", "9"});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(restored.out, "SAVE009.DAT restored from " + c.names[1] + " (the slot held no save)\n");
    EXPECT_TRUE(c.folder.read("SAVE009.DAT") == c.battles[1]) << "not the second snapshot's saved game";

    ReferencedCampaign::Run compared = c.run({"--compare", "7:2", "7:3", "--format", "json"});
    EXPECT_EQ(compared.status, 0) << compared.err;
    EXPECT_EQ(comparedSnapshots(compared.out), c.names[1] + " " + c.names[2]);

    ReferencedCampaign::Run history = c.run({"--history", "7"});
    EXPECT_EQ(historyNumbers(history.out), "2 3 4 ");
    EXPECT_EQ(history.err.rfind("kestrelmark: snapshot 1 (" + c.names[0] + ") left out of the history: ", 0),
              0u)
        << history.err;

    ReferencedCampaign::Run first = c.run({"--restore", "7:1", "--to", "10"});
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(first.err.find(c.names[0]), std::string::npos) << first.err;
    EXPECT_FALSE(c.folder.has("SAVE010.DAT"));
  }
}

}  // namespace
}  // namespace km::test
