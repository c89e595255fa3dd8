// A program state on the scripted back end with the lookup tables filled, a
// folder in memory, and a saved game opened from a fixture: to drive one
// line, header or field read of a report run without the command loop.
#pragma once

#include <string>

#include "outputs/run_state.h"
#include "savedgame/side_layout.h"
#include "runtime/screen/console.h"
#include "runtime/files/files.h"
#include "support/scripted_terminal.h"
#include "shell/program.h"
#include "support/saved_game_writer.h"
#include "support/test_folder.h"

namespace km::test {

struct ReportBench {
  ReportBench()
      : console(terminal), program(console, folder.files(), folder.path(), savedGameEdition()) {
    const char* words[] = {" ---- ", " ---- ", " ---- ", " ---- ", " ---- ", " retr ", " rout ",
                           " offm ", " -AB- ", " -KO- ", " ---- ", " psgr ", " offm "};
    for (int entry = 1; entry <= 13; ++entry) program.statusWords[entry] = words[entry - 1];
    const char* ranks[] = {"PVT", "CPL", "SGT", "2LT", "1LT", "CPT", "MAJ", "LTC", "COL", "GEN"};
    for (int entry = 1; entry <= 10; ++entry) program.rankAbbreviations[entry] = ranks[entry - 1];
  }

  // Writes the fixture as SAVE001.DAT and opens it as the run does.
  void load(const SavedGameWriter& writer, size_t size = SavedGameWriter::fullSize) {
    folder.write("SAVE001.DAT", writer.bytes(size));
    game = openSavedGame(folder.files(), folder.path() / "SAVE001.DAT");
    run.savedGame = &game;
  }

  void at(int side, int index) {
    run.side = side;
    run.unitIndex = index;
    run.layout = &sideLayout(side);
  }

  // Runs `emit` in report mode with both report files open, then returns what
  // the one file it is about received ("frc" or "ros").
  template <typename Emit>
  std::string reportOutput(const std::string& which, Emit emit) {
    program.reportMode = 1;
    {
      TextOutput force = createTextOutput(folder.files(), folder.path() / "frc.txt");
      TextOutput roster = createTextOutput(folder.files(), folder.path() / "ros.txt");
      run.forceReport = &force;
      run.roster = &roster;
      emit();
      run.forceReport = nullptr;
      run.roster = nullptr;
    }
    return folder.read(which + ".txt");
  }

  TestFolder folder;
  ScriptedTerminal terminal;
  Console console;
  Program program;
  SavedGame game;
  RunState run;
};

// Lines joined with CR LF after each, as the report files hold them.
inline std::string fileLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace km::test
