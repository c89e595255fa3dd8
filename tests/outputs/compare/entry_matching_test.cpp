// Pairing the entries of two saved games: each pairing step shown by a case
// that a matching without that step (or without its ambiguity rule) gets
// wrong, the comparison's order, and what counts as unchanged.
#include "outputs/compare/entry_matching.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace km::test {
namespace {

constexpr std::nullopt_t none = std::nullopt;

// A listed unit with the id given as letter and number ("A0", "C12").
ListedUnit unit(int index, const std::string& name, const std::string& id, int experience = 50,
                int status = 1) {
  UnitRecord fields;
  fields.status = status;
  fields.idLetter = id.substr(0, 1);
  fields.idNumber = std::stoi(id.substr(1));
  fields.experience = experience;
  fields.morale = 60;
  return {index, name, fields};
}

ListedLeader leader(int index, const std::string& name, int rank = 3, int kills = 0) {
  LeaderRecord fields;
  fields.rank = rank;
  fields.kills = kills;
  return {index, name, fields};
}

// "(0,1) (1,-) (-,0) ": before and after positions, "-" for none.
std::string shown(const std::vector<EntryPair>& pairs) {
  std::ostringstream text;
  auto position = [&](const std::optional<std::size_t>& at) {
    if (at)
      text << *at;
    else
      text << '-';
  };
  for (const EntryPair& pair : pairs) {
    text << '(';
    position(pair.before);
    text << ',';
    position(pair.after);
    text << ") ";
  }
  return text.str();
}

struct UnitCase {
  const char* what;
  std::vector<ListedUnit> before;
  std::vector<ListedUnit> after;
  std::vector<EntryPair> pairs;  // positions in before and after
};

TEST(MatchUnits, PairsByTheThreeStepsInTheComparisonsOrder) {
  const UnitCase cases[] = {
      {"identical forces: every unit with itself",
       {unit(1, "Pz IVG", "A0"), unit(2, "Pz IVG", "A1"), unit(3, "SdKfz 251", "B0")},
       {unit(1, "Pz IVG", "A0"), unit(2, "Pz IVG", "A1"), unit(3, "SdKfz 251", "B0")},
       {{0, 0}, {1, 1}, {2, 2}}},
      {"one battle: experience gained, a unit knocked out, both still the same units",
       {unit(1, "Pz IVG", "A0", 65), unit(2, "Pz IVG", "A1", 60)},
       {unit(1, "Pz IVG", "A0", 71), unit(2, "Pz IVG", "A1", 60, 10)},
       {{0, 0}, {1, 1}}},
      {"a unit gone and another new at its index; gone ones keep their place, new ones last",
       {unit(1, "Pz IVG", "A0"), unit(2, "Pz IVG", "A1"), unit(3, "SdKfz 251", "B0")},
       {unit(1, "Pz IVG", "A0"), unit(2, "StuG IIIG", "A1"), unit(3, "SdKfz 251", "B0"),
        unit(5, "Tiger I", "C0")},
       {{0, 0}, {1, none}, {2, 2}, {none, 1}, {none, 3}}},
      {"two same-named units swap places with their ids: paired by name and id",
       {unit(1, "Sherman", "A0", 40), unit(2, "Sherman", "A1", 70)},
       {unit(1, "Sherman", "A1", 70), unit(2, "Sherman", "A0", 40)},
       {{0, 1}, {1, 0}}},
      {"a unit moved, another of its name at its old index: the id decides",
       {unit(3, "T-34/85", "A1")},
       {unit(3, "T-34/85", "B5"), unit(9, "T-34/85", "A1")},
       {{0, 1}, {none, 0}}},
      {"an ambiguous name and id in the earlier list is not paired by it",
       {unit(1, "Sherman", "A0"), unit(2, "Sherman", "A0")},
       {unit(5, "Sherman", "A0")},
       {{0, none}, {1, none}, {none, 0}}},
      {"an ambiguous name and id in the later list is not paired by it",
       {unit(1, "Sherman", "A0")},
       {unit(4, "Sherman", "A0"), unit(5, "Sherman", "A0")},
       {{0, none}, {none, 0}, {none, 1}}},
      {"the same index first: what it leaves can be unambiguous",
       {unit(1, "Sherman", "A0"), unit(2, "Sherman", "A0")},
       {unit(1, "Sherman", "A0"), unit(7, "Sherman", "A0")},
       {{0, 0}, {1, 1}}},
      {"a unit whose id changed: paired by index and name",
       {unit(4, "Pz IVG", "B2", 60)},
       {unit(4, "Pz IVG", "C1", 62)},
       {{0, 0}}},
      {"the id letter is compared as well as the number",
       {unit(4, "Pz IVG", "B2"), unit(6, "Pz IVG", "C2")},
       {unit(6, "Pz IVG", "B2"), unit(8, "Pz IVG", "C2")},
       {{0, 0}, {1, 1}}},
      {"names compared byte for byte",
       {unit(1, "Tiger", "A0")},
       {unit(1, "Tiger ", "A0")},
       {{0, none}, {none, 0}}},
      {"an empty earlier list: everything new",
       {},
       {unit(1, "Pz IVG", "A0"), unit(2, "Tiger", "A1")},
       {{none, 0}, {none, 1}}},
      {"an empty later list: everything gone",
       {unit(1, "Pz IVG", "A0"), unit(2, "Tiger", "A1")},
       {},
       {{0, none}, {1, none}}},
  };
  for (const UnitCase& c : cases) EXPECT_EQ(shown(matchUnits(c.before, c.after)), shown(c.pairs)) << c.what;
}

struct LeaderCase {
  const char* what;
  std::vector<ListedLeader> before;
  std::vector<ListedLeader> after;
  std::vector<EntryPair> pairs;
};

TEST(MatchLeaders, PairsByIndexAndNameThenByAnUnambiguousName) {
  const LeaderCase cases[] = {
      {"a promotion and kills: the same leader",
       {leader(1, "Kessler", 6, 2), leader(2, "Brandt")},
       {leader(1, "Kessler", 7, 4), leader(2, "Brandt")},
       {{0, 0}, {1, 1}}},
      {"two leaders swap places: paired by name",
       {leader(1, "Kessler"), leader(2, "Brandt")},
       {leader(1, "Brandt"), leader(2, "Kessler")},
       {{0, 1}, {1, 0}}},
      {"an ambiguous name is not paired by it",
       {leader(1, "Schmidt"), leader(2, "Schmidt")},
       {leader(9, "Schmidt")},
       {{0, none}, {1, none}, {none, 0}}},
      {"the same index first: what it leaves can be unambiguous",
       {leader(1, "Schmidt"), leader(2, "Schmidt")},
       {leader(1, "Schmidt"), leader(9, "Schmidt")},
       {{0, 0}, {1, 1}}},
      {"a new name at the same index: one gone, one new",
       {leader(3, "Kessler")},
       {leader(3, "Vogel")},
       {{0, none}, {none, 0}}},
  };
  for (const LeaderCase& c : cases)
    EXPECT_EQ(shown(matchLeaders(c.before, c.after)), shown(c.pairs)) << c.what;
}

TEST(EntryUnchanged, EveryFieldButTheIndexCounts) {
  const ListedUnit base = unit(4, "Pz IVG", "B2", 60);
  struct UnitEdit {
    const char* field;
    void (*edit)(ListedUnit&);
    bool unchanged;
  };
  const UnitEdit unitEdits[] = {
      {"index", [](ListedUnit& u) { u.index = 9; }, true},
      {"id letter", [](ListedUnit& u) { u.fields.idLetter.assign(1, 'C'); }, false},
      {"id number", [](ListedUnit& u) { u.fields.idNumber = 3; }, false},
      {"experience", [](ListedUnit& u) { u.fields.experience = 61; }, false},
      {"morale", [](ListedUnit& u) { u.fields.morale = 59; }, false},
      {"damage", [](ListedUnit& u) { u.fields.damage = 1; }, false},
      {"status", [](ListedUnit& u) { u.fields.status = 10; }, false},
  };
  for (const UnitEdit& e : unitEdits) {
    ListedUnit edited = base;
    e.edit(edited);
    EXPECT_EQ(entryUnchanged(base, edited), e.unchanged) << e.field;
  }

  const ListedLeader chief = leader(1, "Kessler", 7, 4);
  struct LeaderEdit {
    const char* field;
    void (*edit)(ListedLeader&);
    bool unchanged;
  };
  const LeaderEdit leaderEdits[] = {
      {"index", [](ListedLeader& l) { l.index = 2; }, true},
      {"rank", [](ListedLeader& l) { l.fields.rank = 8; }, false},
      {"inf", [](ListedLeader& l) { l.fields.inf = 1; }, false},
      {"art", [](ListedLeader& l) { l.fields.art = 1; }, false},
      {"amr", [](ListedLeader& l) { l.fields.amr = 1; }, false},
      {"ral", [](ListedLeader& l) { l.fields.ral = 1; }, false},
      {"kills", [](ListedLeader& l) { l.fields.kills = 5; }, false},
  };
  for (const LeaderEdit& e : leaderEdits) {
    ListedLeader edited = chief;
    e.edit(edited);
    EXPECT_EQ(entryUnchanged(chief, edited), e.unchanged) << e.field;
  }
}

}  // namespace
}  // namespace km::test
