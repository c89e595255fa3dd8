// Writes the saved games and comment files the real-terminal tests and the
// whole-program benchmark run on:
//
//   make_fixture game PATH UNITS1 UNITS2 LEADERS1 LEADERS2
//       a full-size saved game with that many named units and leaders on
//       side 1 and side 2 (0..100 each), in entries 1, 2, ...; every entry
//       is listed (status 1..13, rank 1..10), so the counts are the counts
//       of lines the views and the report files show
//   make_fixture comment PATH TITLE
//       a 200-byte comment file: TITLE, a 0 byte, zero padding
//   make_fixture awkward PATH
//       a full-size saved game of names that test the data formats
//       (awkwardNames in the test support)
//   make_fixture formulas PATH
//       a full-size saved game of names a spreadsheet would run as
//       formulas or read as numbers (formulaNames in the test support)
//   make_fixture markdown PATH GAIN [COMMENT_PATH]
//       a full-size saved game of names that are Markdown (markdownNames),
//       experience and kills raised by GAIN, and a comment file whose title
//       is Markdown too
//   make_fixture names markdown
//       those names, one a line
//   make_fixture hostile PATH [COMMENT_PATH]
//       a full-size saved game of names that are markup (hostileNames),
//       and a comment file whose title is markup too
//   make_fixture battles JOURNAL SLOTS TURNS
//       a journal (the folder JOURNAL, made) of SLOTS slots (1, 2, ...),
//       each holding a battle of its own over TURNS snapshots, recorded
//       turn by turn across the slots (every slot's turn 1, then turn 2):
//       50 units and 50 leaders a side named after their battle
//       ("B017 Unit 1-07"), experience and kills growing by the turn, and
//       every other turn a leader fewer on side 1
//   make_fixture battle-case JOURNAL CASE
//       a journal of one of the cases of support/battle_cases.h
//       ("reused-slot", ...), its snapshots an hour apart
//
// Entry k of side s is named "Unit s-kk" / "Leader s-kk" (kk with two
// digits, "Unit 1-07"), so a test can tell every line apart.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <filesystem>
#include <string>

#include "runtime/text/clock_text.h"
#include "support/battle_cases.h"
#include "support/saved_game_writer.h"

namespace {

using km::test::LeaderEntry;
using km::test::SavedGameWriter;
using km::test::UnitEntry;

// 1..100 as "01".."100".
std::string twoDigits(int k) {
  std::string digits = std::to_string(k);
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return digits;
}

UnitEntry unitEntry(int side, int k) {
  UnitEntry unit;
  unit.name = "Unit " + std::to_string(side) + "-" + twoDigits(k);
  unit.status = 1 + (k - 1) % 13;
  unit.idLetter = (side == 1 ? 1 : 21) + (k - 1) / 10;  // side 2's letters start at 21
  unit.idNumber = (k - 1) % 10;
  unit.damage = k % 4;
  unit.experience = 50 + k;
  unit.morale = 40 + k;
  return unit;
}

LeaderEntry leaderEntry(int side, int k) {
  LeaderEntry leader;
  leader.name = "Leader " + std::to_string(side) + "-" + twoDigits(k);
  leader.rank = 1 + (k - 1) % 10;
  leader.inf = k;
  leader.art = k % 3;
  leader.amr = 2 * k;
  leader.ral = k % 5;
  leader.kills = 3 * k % 256;  // one byte
  return leader;
}

bool count(const char* text, int& value) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 0 || n > 100) return false;
  value = static_cast<int>(n);
  return true;
}

// 1..999 as "001".."999".
std::string threeDigits(int k) {
  std::string digits = std::to_string(k);
  return std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}

// Battle b at turn t (both from 1), as battles writes it.
std::string battleBytes(int battle, int turn) {
  const std::string tag = "B" + threeDigits(battle) + " ";
  SavedGameWriter writer;
  for (int side = 1; side <= 2; ++side)
    for (int k = 1; k <= 50; ++k) {
      UnitEntry unit = unitEntry(side, k);
      unit.name = tag + unit.name;
      unit.experience = (unit.experience + turn) % 256;
      writer.setUnit(side, k, unit);
      if (side == 1 && k == 50 && turn % 2 == 0) continue;
      LeaderEntry leader = leaderEntry(side, k);
      leader.name = tag + ("Ldr" + leader.name.substr(6));
      leader.kills = (leader.kills + turn) % 256;
      writer.setLeader(side, k, leader);
    }
  return writer.bytes();
}

// One snapshot folder as the journal keeps it (without the hashes, as the
// journal's oldest do). The title is plain ASCII.
bool writeSnapshot(const std::filesystem::path& journal, km::WallClock::time_point at,
                   const std::string& edition, int slot, const std::string& title, const std::string& bytes) {
  const std::string stem = edition == "email" ? "EMAIL" + std::to_string(slot) : "SAVE" + threeDigits(slot);
  std::filesystem::path folder = journal / (km::compactUtcText(at) + "_" + stem);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / (stem + ".DAT"), std::ios::binary) << bytes;
  std::string iso = km::isoUtcText(at);
  std::ofstream(folder / "snapshot.json")
      << "{\"edition\":\"" << edition << "\",\"slot\":" << slot << ",\"title\":\"" << title
      << "\",\"recorded\":\"" << iso << "\",\"modified\":\"" << iso << "\",\"bytes\":" << bytes.size()
      << ",\"file\":\"" << stem << ".DAT\",\"comment_file\":null}\n";
  if (std::filesystem::exists(folder / "snapshot.json")) return true;
  std::fprintf(stderr, "make_fixture: cannot write %s\n", folder.string().c_str());
  return false;
}

const auto journalStart = std::chrono::sys_days{std::chrono::year{2026} / 12 / 1};

int writeBattles(const std::filesystem::path& journal, int slots, int turns) {
  for (int turn = 1; turn <= turns; ++turn)
    for (int slot = 1; slot <= slots; ++slot)
      if (!writeSnapshot(journal, journalStart + std::chrono::hours(turn) + std::chrono::seconds(slot),
                         "savefile", slot, "Battle " + std::to_string(slot), battleBytes(slot, turn)))
        return 1;
  return 0;
}

// A case of battle_cases.h, its snapshots an hour apart.
int writeBattleCase(const std::filesystem::path& journal, const std::string& name) {
  const km::test::BattleCase& battle = km::test::battleCase(name);
  for (size_t s = 0; s < battle.snapshots.size(); ++s) {
    const km::test::CaseSnapshot& snapshot = battle.snapshots[s];
    if (!writeSnapshot(journal, journalStart + std::chrono::hours(s + 1), battle.edition, snapshot.slot,
                       snapshot.title, snapshot.savedGame))
      return 1;
  }
  return 0;
}

int usage() {
  std::fputs(
      "usage: make_fixture game PATH UNITS1 UNITS2 LEADERS1 LEADERS2   (counts 0..100)\n"
      "       make_fixture comment PATH TITLE\n"
      "       make_fixture awkward PATH\n"
      "       make_fixture formulas PATH\n"
      "       make_fixture hostile PATH [COMMENT_PATH]\n"
      "       make_fixture markdown PATH GAIN [COMMENT_PATH]\n"
      "       make_fixture names markdown\n"
      "       make_fixture battles JOURNAL SLOTS TURNS   (slots 1..200, turns 1..1000)\n"
      "       make_fixture battle-case JOURNAL CASE\n",
      stderr);
  return 2;
}

int writeGame(const std::string& path, const int counts[4]) {
  SavedGameWriter writer;
  for (int side = 1; side <= 2; ++side) {
    for (int k = 1; k <= counts[side - 1]; ++k) writer.setUnit(side, k, unitEntry(side, k));
    for (int k = 1; k <= counts[side + 1]; ++k) writer.setLeader(side, k, leaderEntry(side, k));
  }
  writer.writeTo(path);
  return 0;
}

int writeComment(const std::string& path, const std::string& title) {
  if (title.size() > 199) {
    std::fputs("make_fixture: a title holds at most 199 bytes\n", stderr);
    return 2;
  }
  std::string record = title;
  record.resize(200, '\0');
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(record.data(), static_cast<std::streamsize>(record.size()));
  if (!out) {
    std::fprintf(stderr, "make_fixture: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string what = argv[1];
  try {
    if (what == "game" && argc == 7) {
      int counts[4];
      for (int i = 0; i < 4; ++i)
        if (!count(argv[3 + i], counts[i])) return usage();
      return writeGame(argv[2], counts);
    }
    if (what == "comment" && argc == 4) return writeComment(argv[2], argv[3]);
    if (what == "awkward" && argc == 3) {
      km::test::awkwardNames().writeTo(argv[2]);
      return 0;
    }
    if (what == "formulas" && argc == 3) {
      km::test::formulaNames().writeTo(argv[2]);
      return 0;
    }
    if (what == "markdown" && (argc == 4 || argc == 5)) {
      int gain = 0;
      if (!count(argv[3], gain)) return usage();
      km::test::markdownNames(gain).writeTo(argv[2]);
      return argc == 5 ? writeComment(argv[4], km::test::markdownTitle) : 0;
    }
    if (what == "battles" && argc == 5) {
      int slots = std::atoi(argv[3]), turns = std::atoi(argv[4]);
      if (slots < 1 || slots > 200 || turns < 1 || turns > 1000) return usage();
      return writeBattles(argv[2], slots, turns);
    }
    if (what == "battle-case" && argc == 4) return writeBattleCase(argv[2], argv[3]);
    if (what == "names" && argc == 3 && std::string(argv[2]) == "markdown") {
      for (const std::string& name : km::test::markdownNameList()) std::printf("%s\n", name.c_str());
      return 0;
    }
    if (what == "hostile" && (argc == 3 || argc == 4)) {
      km::test::hostileNames().writeTo(argv[2]);
      return argc == 4 ? writeComment(argv[3], km::test::hostileTitle) : 0;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_fixture: %s\n", error.what());
    return 1;
  }
  return usage();
}
