/*
 * Keeps hashes of what a slot's two files held at each look, so held can tell later whether given
 * bytes once stood there; contents replaced between two looks stay unknown.
 */
#include "simulation/slot_history.h"

#include <functional>

#include "savedgame/side_layout.h"
#include "savedgame/slot_files.h"

namespace km::sim {

bool SlotFiles::recordable() const {
  // Presence is tested first, since an empty optional must not be dereferenced.
  return savedGame && comment && !comment->empty() &&
         static_cast<long long>(savedGame->size()) >= savedGameBytesNeeded;
}

SlotFiles slotFilesOf(World& world, int slot) {
  return {world.disk.read(world.saves / savedGameFileName(world.edition, slot)),
          world.disk.read(world.saves / commentFileName(world.edition, slot))};
}

void SlotHistory::look(World& world) {
  for (int slot : world.slots) look(world, slot);
}

void SlotHistory::look(World& world, int slot) {
  SlotFiles files = slotFilesOf(world, slot);
  // The key's flag is true for saved games, false for comments; a missing file adds nothing.
  if (files.savedGame) seen_[{slot, true}].insert(std::hash<std::string>()(*files.savedGame));
  if (files.comment) seen_[{slot, false}].insert(std::hash<std::string>()(*files.comment));
}

bool SlotHistory::held(int slot, bool savedGame, const std::string& bytes) const {
  auto found = seen_.find({slot, savedGame});
  // Hashes are compared, not bytes, so a collision would count as held.
  return found != seen_.end() && found->second.count(std::hash<std::string>()(bytes));
}

}  // namespace km::sim
