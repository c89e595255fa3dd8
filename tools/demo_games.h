// The bundled demo saves: a handful of invented games, each a titled slot
// with both sides populated (units in lettered formations, a leader for
// every unit), to try the program on without the game's own folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/saved_game_writer.h"

namespace km::demo {

// Units of one type in one formation: formation letters go A, B, C ... in
// order; the first formation is the force's headquarters.
struct Formation {
  std::string unitName;  // at most 15 bytes
  int count = 1;
};

// A unit whose status is not "in action": formation letter, number within
// the formation, status byte (6 retreating, 7 routed, 8 or 13 off map,
// 9 abandoned, 10 knocked out, 12 passenger).
struct Mark {
  char letter;
  int number;
  int status;
};

struct Force {
  std::vector<Formation> formations;
  std::vector<std::string> leaderNames;  // one for each unit, in unit order
  std::vector<Mark> marks;
};

struct DemoGame {
  int slot;
  std::string title;  // comment-file bytes, code page 437
  bool hasSavedGame = true;
  Force side1;
  Force side2;
  unsigned seed = 1;  // for the experience, morale and tally values
};

// The demo set: about six slots, one of them with a title but no saved game.
std::vector<DemoGame> demoGames();

// The saved game of one demo game.
test::SavedGameWriter savedGameOf(const DemoGame& game);

// The set's SAVEnnn.CMT and SAVEnnn.DAT files by name, each with its bytes,
// or with nothing for the .DAT of a slot without a saved game.
std::map<std::string, std::optional<std::string>> demoSaveFiles();

// Writes the set into folder (created when missing), replacing earlier
// files; a slot without a saved game has its .DAT removed. Throws
// std::runtime_error on a failed write.
void writeDemoSaves(const std::filesystem::path& folder);

}  // namespace km::demo
