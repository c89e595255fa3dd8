// Writes the fuzzers' seed corpora from the saved-game fixture writer, so no
// binary file is kept in the repository:
//   kestrel_fuzz_seeds DIR    fills DIR/report, DIR/catalogue, DIR/data_formats and DIR/journal
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "catalogue_input.h"
#include "journal_input.h"
#include "report_input.h"
#include "runtime/terminal/keys.h"
#include "support/saved_game_writer.h"

namespace {

using km::test::fullArmies;
using km::test::LeaderEntry;
using km::test::SavedGameWriter;
using km::test::UnitEntry;

// Both sides with entries at the ends of their tables, entries the run
// skips, and the extreme byte values.
SavedGameWriter twoSides() {
  SavedGameWriter w;
  w.setUnit(1, 1, {"Tiger I", 1, 1, 0, 0, 70, 65});
  w.setUnit(1, 2, {"Dropped", 0, 2, 1, 0, 50, 50});
  w.setUnit(1, 5, {"Panther G      ", 9, 2, 12, 7, 255, 255});
  w.setUnit(1, 100, {"StuG III", 6, 26, 100, 100, 5, 100});
  w.setUnit(2, 1, {"T-34/85", 10, 21, 1, 10, 0, 0});
  w.setUnit(2, 100, {"SU-85", 13, 0, 5, 1, 1, 1});
  w.setLeader(1, 1, {"Weber", 4, 12, 0, 3, 0, 15, 77});
  w.setLeader(1, 100, {"von Kurz       ", 10, 255, 100, 99, 10, 7});
  w.setLeader(2, 2, {"Ivanov", 1, 0, 0, 0, 0, 0});
  w.setLeader(2, 99, {"Z", 9, 1, 2, 3, 4, 5});
  return w;
}

// Names that hold the console's control codes and bytes above 127.
SavedGameWriter oddNames() {
  SavedGameWriter w;
  w.setUnit(1, 1, {"\x07\x09\x0b\x0c\x1c\x1d\x1e\x1f\r\n", 1, 1, 1, 1, 1, 1});
  w.setUnit(1, 2, {"\xdb\xb0\xb1\xb2\xff\x80", 2, 255, 255, 255, 255, 255});
  w.setLeader(1, 1, {"\x0c\x0b\x1e\x1e\x1e", 5, 1, 2, 3, 4, 5});
  w.setLeader(2, 1, {" ", 3, 1, 1, 1, 1, 1});
  return w;
}

std::vector<std::string> repeated(const std::string& key, int count) {
  return std::vector<std::string>(static_cast<size_t>(count), key);
}

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeReportSeeds(const std::filesystem::path& dir) {
  namespace keys = km::keys;
  // Each seed in each of the three modes.
  auto seed = [&](const std::string& name, const std::string& savedGame, const std::vector<std::string>& keys,
                  size_t typedAhead = 0) {
    const char* modeNames[] = {"", "-report", "-commanders", "-units"};
    for (int mode = 1; mode <= 3; ++mode)
      write(dir / (name + modeNames[mode]), km::fuzz::writeReportInput(mode, savedGame, keys, typedAhead));
  };
  const std::string full = twoSides().bytes();
  seed("two-sides", full, repeated(" ", 8));
  seed("full-armies", fullArmies().bytes(), repeated(keys::enter, 30));
  seed("abort-at-second-page", fullArmies().bytes(), {" ", keys::escape, " ", "q", " ", "Q", " "});
  seed("typed-ahead-and-break", fullArmies().bytes(), {keys::down, "x", "", " ", " "}, 2);
  seed("odd-names", oddNames().bytes(), repeated(keys::f1, 8));
  seed("cut-short", full.substr(0, 14000), {" ", " "});
  seed("cut-in-a-name", full.substr(0, 13520), {" "});
  seed("empty", "", {" "});
}

// The data-format target's inputs are saved games as they are.
void writeDataFormatSeeds(const std::filesystem::path& dir) {
  const std::string full = twoSides().bytes();
  write(dir / "two-sides", full);
  write(dir / "full-armies", fullArmies().bytes());
  write(dir / "odd-names", oddNames().bytes());
  write(dir / "cut-short", full.substr(0, 14000));
  write(dir / "empty", "");
}

std::string comment(const std::string& title) {
  std::string record = title;
  record.resize(200, '\0');
  return record;
}

void writeCatalogueSeeds(const std::filesystem::path& dir) {
  using km::fuzz::CatalogueInput;
  using km::fuzz::formFolder;
  using km::fuzz::formSavedGame;
  using km::fuzz::writeCatalogueInput;
  CatalogueInput saves{0,
                       {{1, 0, comment("Arnhem")},
                        {2, 1, comment("lower-case name")},
                        {3, 0, ""},
                        {4, formFolder, ""},
                        {5, 0, "Title ends\x01here"},
                        {6, 3, std::string(40, 'L')},
                        {7, 0, "\x07\x09\x0c\x1e\x1f tab and bell"},
                        {8, formSavedGame, twoSides().bytes(300)},
                        {20, 0, comment("Last on page one")},
                        {21, 2, comment("First on page two")},
                        {200, 0, comment("The last slot")}}};
  write(dir / "saves", writeCatalogueInput(saves));
  CatalogueInput same{0, {{9, 0, comment("Upper")}, {9, 1, ""}, {9, 2, comment("mixed")}}};
  write(dir / "one-slot-three-names", writeCatalogueInput(same));
  CatalogueInput scenarios{1, {}};
  for (int slot = 1; slot <= 40; ++slot)
    scenarios.files.push_back({slot, 0, comment("Scenario " + std::to_string(slot))});
  write(dir / "scenarios", writeCatalogueInput(scenarios));
  CatalogueInput email{2, {{1, 0, comment("First game")}, {2, 1, ""}, {3, 0, comment("none")}}};
  write(dir / "email", writeCatalogueInput(email));
}

// The journal's inputs: whole snapshots of slot 7 (the newest holding the
// save of the folder), and one of about everything a journal may hold that
// is no whole snapshot.
void writeJournalSeeds(const std::filesystem::path& dir) {
  using km::fuzz::JournalEntry;
  using km::fuzz::JournalFile;
  using km::fuzz::JournalInput;
  using km::fuzz::writeJournalInput;
  const std::string facts(7, '\0');  // every choice the first: the folder's slot, its files, right hashes
  const std::string title = std::string(7, '\0') + "\0Winter line";
  auto snapshot = [&](std::string name, int form, std::vector<JournalFile> files) {
    return JournalEntry{form, std::move(name), std::move(files)};
  };
  const JournalFile made{1, facts}, fixture{2, ""}, titled{4, comment("Fuzzed")};
  JournalInput whole{0,
                     {snapshot(std::string("\x05\x07\x01\x00\x00", 5), 0, {fixture, titled, made}),
                      snapshot(std::string("\x06\x00\x01\x02\x00", 5), 0, {fixture, titled, made})}};
  write(dir / "whole", writeJournalInput(whole));
  JournalInput other{9, whole.entries};
  write(dir / "a-new-save", writeJournalInput(other));
  JournalInput odd{
      0,
      {snapshot(std::string("\x05\x07\x04\x00\x01", 5), 4, {JournalFile{2, "\xff\xfe"}, titled, made}),
       snapshot(std::string("\x07\x00\x01\x03\x00", 5), 0,
                {fixture, titled, JournalFile{1, std::string("\x01\x00\x00\x00\x00\x01\x01", 7)}}),
       snapshot(std::string("\x08\x00\x01\x00\x00", 5), 0, {JournalFile{0, "{\"slot\": 7, \"file\": "}}),
       snapshot(std::string("\x09\x00\x01\x00\x00", 5), 0, {JournalFile{1, std::string(4, '\x03') + title}}),
       snapshot(std::string("\x0a\x00\x01\x00\x00", 5), 0, {JournalFile{3, "cut short"}, titled, made}),
       snapshot(".kestrelmark-1234.tmp", 1, {fixture}),
       snapshot("20261225T100000Z_SAVE007\x1b[31m", 1, {fixture, titled, made}),
       snapshot("20261225T100000Z_SAVE007\n", 1, {}),
       snapshot("20261225T100000Z_SAVE007-99999999999", 1, {fixture, made}),
       snapshot("20261225T100001Z_SAVE007", 2, {JournalFile{0, "not a folder"}}),
       snapshot("20261225T100002Z_SAVE007", 3, {}), snapshot(".kestrelmark-lock", 2, {}),
       snapshot("notes", 1, {JournalFile{5, std::string("README\0kept by hand", 19)}})}};
  write(dir / "odd", writeJournalInput(odd));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kestrel_fuzz_seeds DIR\n";
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir / "report");
  std::filesystem::create_directories(dir / "catalogue");
  std::filesystem::create_directories(dir / "data_formats");
  std::filesystem::create_directories(dir / "journal");
  writeReportSeeds(dir / "report");
  writeCatalogueSeeds(dir / "catalogue");
  writeDataFormatSeeds(dir / "data_formats");
  writeJournalSeeds(dir / "journal");
  return 0;
}
