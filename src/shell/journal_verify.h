// --verify: the journal's snapshots checked against what was kept, the
// damaged ones told, and nothing changed.
#pragma once

#include <filesystem>
#include <ostream>

#include "runtime/files/files.h"

namespace km {

// On out, a line for each damaged snapshot ("20261225T103107Z_SAVE007:
// SAVE007.DAT is missing") and for each temporary folder left, then
// "412 snapshots verified, 1 damaged". Returns 0 when every snapshot is
// whole, 1 when one is damaged or the journal cannot be read (a line on err).
int runVerify(FileSystem& files, const std::filesystem::path& journal, std::ostream& out, std::ostream& err);

}  // namespace km
