// Runs the whole interactive program on the scripted back end in a folder of
// its own (in memory unless asked for on disk): script the keys, run until
// the program ends or waits for a key the script does not hold, then inspect
// the screen and the folder.
#pragma once

#include <optional>
#include <string>

#include "runtime/console/console.h"
#include "support/scripted_terminal.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/test_folder.h"

namespace km::test {

struct SessionHarness {
  explicit SessionHarness(Edition edition = savedGameEdition(),
                          TestFolder::Storage storage = TestFolder::Storage::memory)
      : folder(storage),
        console(terminal),
        program(console, folder.files(), folder.path(), std::move(edition)) {}

  // Runs the whole program once, from start-up, on the scripted keys: the
  // session's end, or nothing when it waits for a key the script does not
  // hold. To look at the screen between keys, script terminal.checkpoint(...).
  std::optional<SessionEnd> run();

  // Screen row (1..25) as text, and its attribute bytes.
  std::string row(int r) const { return console.screen().rowText(r - 1); }
  int attributeAt(int r, int c) const { return console.screen().at(r - 1, c - 1).attribute; }
  // 1-based cursor.
  int cursorRow() const { return console.screen().cursorRow + 1; }
  int cursorColumn() const { return console.screen().cursorColumn + 1; }

  TestFolder folder;
  ScriptedTerminal terminal;
  Console console;
  Program program;
};

// Writes a comment file holding title followed by a 0 byte, padded to 200 bytes.
void writeComment(TestFolder& folder, const std::string& name, const std::string& title);

}  // namespace km::test
