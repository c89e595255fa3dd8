// --verify: the journal's snapshots checked against what was kept, the
// damaged ones told, and nothing changed.
#pragma once

#include <filesystem>
#include <ostream>

#include "runtime/files/files.h"

namespace km {

// On out, a line for each damaged snapshot ("20261225T103107Z_SAVE007:
// damaged: SAVE007.DAT is missing"), for each folder that looks like a
// snapshot and is none, and for each temporary folder left, then
// "412 snapshots verified, 1 damaged". Returns 0 when every snapshot is
// whole and every folder that looks like one is one; 1 otherwise, or when
// the journal cannot be read (a line on err, and no summary).
int runVerify(FileSystem& files, const std::filesystem::path& journal, std::ostream& out, std::ostream& err);

}  // namespace km
