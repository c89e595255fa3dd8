// The walk over both sides: the order it hands entries over in, the entries
// it passes by, the fields it reads for each kind of sink, and where a sink's
// stop or a field beyond the end of the file ends it.
#include "savedgame/entry_walk.h"

#include <gtest/gtest.h>

#include "runtime/errors/runtime_error.h"
#include "support/report_bench.h"

namespace km::test {
namespace {

// Writes down every call as a word: "[1", "u3:Tiger", "l3:Weber", "]1".
// Answers stop at the word stopAt.
class RecordingSink : public EntrySink {
 public:
  explicit RecordingSink(EntryKinds kinds = {}, std::string stopAt = {})
      : kinds_(kinds), stopAt_(std::move(stopAt)) {}
  EntryKinds kinds() const override { return kinds_; }
  WalkStep beginSide(int side) override { return note("[" + std::to_string(side)); }
  WalkStep endSide(int side) override { return note("]" + std::to_string(side)); }
  WalkStep unit(int side, const ListedUnit& unit) override {
    return note("u" + std::to_string(side) + "." + std::to_string(unit.index) + ":" + unit.name);
  }
  WalkStep leader(int side, const ListedLeader& leader) override {
    return note("l" + std::to_string(side) + "." + std::to_string(leader.index) + ":" + leader.name);
  }

  std::string words;

 private:
  WalkStep note(const std::string& word) {
    words += (words.empty() ? "" : " ") + word;
    return word == stopAt_ ? WalkStep::stop : WalkStep::goOn;
  }
  EntryKinds kinds_;
  std::string stopAt_;
};

SavedGameWriter bothSides() {
  SavedGameWriter w;
  w.setLeader(1, 1, {"Weber"}).setUnit(1, 1, {"Tiger"});
  w.setUnit(1, 2, {"Puma"});
  w.setUnit(1, 3, {"no status", 0}).setLeader(1, 3, {"no rank", 11});
  w.setUnitNameField(1, 4, " ").setLeaderNameField(1, 4, " ");  // a single blank is no name
  w.setLeader(1, 100, {"Kurz"});
  w.setUnit(2, 1, {"T-34", 1, 21}).setLeader(2, 7, {"Ivanov"});
  w.setUnit(2, 100, {"IS-2", 14, 21}).setUnit(2, 99, {"KV-1", 13, 21});
  return w;
}

TEST(EntryWalk, SideOneThenSideTwoTheUnitBeforeTheLeaderOfEachIndex) {
  ReportBench bench;
  bench.load(bothSides());
  RecordingSink sink;
  walkEntries(bench.game, sink);
  EXPECT_EQ(sink.words,
            "[1 u1.1:Tiger l1.1:Weber u1.2:Puma l1.100:Kurz ]1 "
            "[2 u2.1:T-34 l2.7:Ivanov u2.99:KV-1 ]2");
}

TEST(EntryWalk, OnlyTheKindsTheSinkTakes) {
  ReportBench bench;
  bench.load(bothSides());
  RecordingSink units({true, false});
  walkEntries(bench.game, units);
  EXPECT_EQ(units.words, "[1 u1.1:Tiger u1.2:Puma ]1 [2 u2.1:T-34 u2.99:KV-1 ]2");
  RecordingSink leaders({false, true});
  walkEntries(bench.game, leaders);
  EXPECT_EQ(leaders.words, "[1 l1.1:Weber l1.100:Kurz ]1 [2 l2.7:Ivanov ]2");
}

// Every unit field lies beyond the end of a 20000-byte file, no leader field
// does: a sink of leaders alone never reads one.
TEST(EntryWalk, FieldsOfAKindNotTakenAreNeverRead) {
  ReportBench bench;
  bench.load(SavedGameWriter().setUnit(1, 1, {"Tiger"}).setLeader(1, 1, {"Weber"}), 20000);
  RecordingSink leaders({false, true});
  EXPECT_NO_THROW(walkEntries(bench.game, leaders));
  EXPECT_EQ(leaders.words, "[1 l1.1:Weber ]1 [2 ]2");
  RecordingSink both;
  try {
    walkEntries(bench.game, both);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, 5);
    EXPECT_EQ(error.counter, static_cast<int>(SavedGameWriter::statusOffset(1, 1)));
  }
  EXPECT_EQ(both.words, "[1") << "the error comes at the first unit's status";
}

// Side 2's first leader has its kills (offset 13002) beyond the end of a
// 13000-byte file; everything before it can be read.
TEST(EntryWalk, AStopEndsTheReadingThere) {
  SavedGameWriter w;
  w.setLeader(1, 1, {"Weber"}).setLeader(1, 2, {"Kurz"}).setLeader(2, 1, {"Ivanov"});
  ReportBench bench;
  bench.load(w, 13000);
  struct Case {
    std::string stopAt, words;
  } cases[] = {
      {"l1.1:Weber", "[1 l1.1:Weber"},
      {"]1", "[1 l1.1:Weber l1.2:Kurz ]1"},
      {"[1", "[1"},
  };
  for (const Case& c : cases) {
    RecordingSink sink({false, true}, c.stopAt);
    EXPECT_NO_THROW(walkEntries(bench.game, sink)) << c.stopAt;
    EXPECT_EQ(sink.words, c.words);
  }
  RecordingSink unstopped({false, true});
  try {
    walkEntries(bench.game, unstopped);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, 5);
    EXPECT_EQ(error.counter, 13002);
  }
  EXPECT_EQ(unstopped.words, "[1 l1.1:Weber l1.2:Kurz ]1 [2");
}

}  // namespace
}  // namespace km::test
