// The bundled demo saves: a handful of invented games, each a titled slot
// with both sides populated (units in lettered formations, a leader for
// every unit), to try the program on without the game's own folder; and
// a journal beside them, for the comparison and the history: slot 2 reused
// for a second battle, a campaign saved battle by battle in slots 3, 4 and
// 5, and slot 7's battle over five turns (and a sixth saved in slot 8).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/text/clock_text.h"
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
// or with nothing for the .DAT of a slot without a saved game: the games
// above, and the campaigns' saves in slots 4, 5 and 8.
std::map<std::string, std::optional<std::string>> demoSaveFiles();

// A snapshot of the demo journal: what a slot held when it was recorded.
struct DemoSnapshot {
  int slot;
  WallClock::time_point recorded;
  std::string title;  // code page 437
  std::string savedGame;
};

// The demo journal's snapshots, in the journal's order: slot 2 four times
// (two turns of a battle at Carentan, then two of the one at Saint-L\x93
// saved over it), slots 3, 4 and 5, then slot 7 five times, a few days
// apart. The last of each slot holds that slot's saved game in the set.
std::vector<DemoSnapshot> demoJournal();

// Writes the set into folder (created when missing), replacing earlier
// files; a slot without a saved game has its .DAT removed. The journal
// (kestrelmark-journal in folder) is written anew, through the program's
// own journal. Throws std::runtime_error (or the journal's RuntimeError)
// on a failed write.
void writeDemoSaves(const std::filesystem::path& folder);

}  // namespace km::demo
