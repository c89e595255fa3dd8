/*
 * Fills in a whole snapshot in memory, its facts drawn from the same arguments as its bytes, and
 * hands it to the journal.
 */
#include "support/journal_snapshots.h"

#include "savedgame/slot_files.h"

namespace km::test {

std::string addSnapshot(Journal& journal, WallClock::time_point when, int slot, const std::string& game,
                        std::optional<std::string> comment, std::string fileName) {
  if (fileName.empty()) fileName = savedGameFileName(savedGameEdition(), slot);
  NewSnapshot snapshot;
  snapshot.recorded = when;
  snapshot.stem = slotFileStemOf(fileName);
  // The size is counted from game itself, and a comment file is named, from the same stem, only
  // when a comment was given.
  snapshot.facts = {"savefile",
                    slot,
                    "Ortona",
                    "",
                    "2026-12-25T10:00:00Z",
                    static_cast<long long>(game.size()),
                    fileName,
                    comment ? std::optional(commentFileNameOf(snapshot.stem)) : std::nullopt};
  snapshot.savedGame = game;
  snapshot.comment = std::move(comment);
  return journal.add(std::move(snapshot));
}

}  // namespace km::test
