// What each slot of the save folder held, at every moment the simulation
// could see it change (after each step of the game, each run of the
// program, each restart): a snapshot may keep only bytes a slot file held.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "simulation/world.h"

namespace km::sim {

// A slot's two files as they are: nothing for a file that is not there.
struct SlotFiles {
  std::optional<std::string> savedGame;
  std::optional<std::string> comment;
  bool operator==(const SlotFiles&) const = default;
  // What the catalogue lists and recording keeps: both files there, not
  // empty, the saved game long enough for the reports.
  bool recordable() const;
};

SlotFiles slotFilesOf(World& world, int slot);

class SlotHistory {
 public:
  // Notes what every slot the game plays in holds now.
  void look(World& world);
  void look(World& world, int slot);
  // Whether the slot's saved game (or comment file) ever held these bytes.
  bool held(int slot, bool savedGame, const std::string& bytes) const;

 private:
  std::map<std::pair<int, bool>, std::set<std::size_t>> seen_;  // by slot and file: the hashes of its bytes
};

}  // namespace km::sim
