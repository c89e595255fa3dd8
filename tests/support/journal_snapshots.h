// Snapshots put into a journal as a test needs them, without a save folder.
#pragma once

#include <optional>
#include <string>

#include "journal/journal.h"

namespace km::test {

// A snapshot of slot (savefile edition) holding game, and comment when
// given, recorded at when and titled "Ortona"; its saved game is kept as
// fileName (the slot's own, SAVE007.DAT, when empty), whose stem names the
// snapshot's folder. Gives the folder's name.
std::string addSnapshot(Journal& journal, WallClock::time_point when, int slot, const std::string& game,
                        std::optional<std::string> comment = std::nullopt, std::string fileName = {});

}  // namespace km::test
