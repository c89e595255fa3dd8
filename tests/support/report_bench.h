// A program state on the scripted back end, a folder in memory, and a saved
// game opened from a fixture: to drive the report files, a paged view or one
// field read of a report run without the command loop.
#pragma once

#include <string>

#include "outputs/report_files.h"
#include "runtime/files/files.h"
#include "runtime/console/console.h"
#include "savedgame/side_layout.h"
#include "shell/pager.h"
#include "shell/program.h"
#include "support/saved_game_writer.h"
#include "support/scripted_terminal.h"
#include "support/test_folder.h"

namespace km::test {

struct ReportBench {
  ReportBench() : console(terminal), program(console, folder.files(), folder.path(), savedGameEdition()) {}

  // Writes the fixture as SAVE001.DAT and opens it as the run does.
  void load(const SavedGameWriter& writer, size_t size = SavedGameWriter::fullSize) {
    folder.write("SAVE001.DAT", writer.bytes(size));
    game = openSavedGame(folder.files(), folder.path() / "SAVE001.DAT");
  }

  // Runs `emit` with both report files (frc.txt, ros.txt) open, then returns
  // what the one file it is about received ("frc" or "ros").
  template <typename Emit>
  std::string reportOutput(const std::string& which, Emit emit) {
    {
      ReportFiles files(folder.files(), folder.path() / "frc.txt", folder.path() / "ros.txt");
      emit(files);
    }
    return folder.read(which + ".txt");
  }

  // A paged view of one list on this console.
  PagedView view(ListKind list) { return PagedView(console, program.navigation.lastKey, list); }

  TestFolder folder;
  ScriptedTerminal terminal;
  Console console;
  Program program;
  SavedGame game;
};

// Lines joined with CR LF after each, as the report files hold them.
inline std::string fileLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace km::test
