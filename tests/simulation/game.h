// The game: saves written into its slots as a game writes them. A save is
// planned as steps on the timeline: the saved game written in place in
// pieces with pauses (the file closed between them, or held open), or
// written under another name and renamed into the slot; the comment file
// after it, or only a new title; now and then a save cut short, the same
// bytes again, or a slot emptied. Every file goes through the disk's calls,
// so faults and power cuts reach the game as they reach the program; a
// step that fails gives that save up where it stands.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "simulation/slot_history.h"
#include "simulation/world.h"

namespace km::sim {

class Game {
 public:
  Game(World& world, SlotHistory& history);

  // Plans one save of slot from startNs; gives the time of its last step.
  long long planSave(Timeline& timeline, int slot, long long startNs);
  // The slot's files as they are now, made the game's (for a slot the
  // simulation starts with).
  void startWith(int slot);
  // Whether a save of the slot failed part way since the slot's files were
  // last written whole: a file whose flush failed may come back from a
  // power cut as anything, even after the system wrote back the rest.
  bool shaky(int slot) const { return shaky_.count(slot) > 0; }

 private:
  struct Save;
  std::string newSavedGame();
  std::string newComment();
  // Runs one step of a save, unless the save was given up; a failure of
  // the disk gives it up, a power cut goes on up.
  void step(const std::shared_ptr<Save>& save, const std::function<void(Save&)>& action);

  World& world_;
  SlotHistory& history_;
  std::string base_;  // a saved game of the fixture writer's, which each save varies
  int saves_ = 0;     // how many were made: each one's bytes are its own
  std::set<int> shaky_;
};

}  // namespace km::sim
