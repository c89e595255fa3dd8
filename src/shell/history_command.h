// --history SLOTS: the campaign history of one slot, or of several slots as
// one campaign, from the journal's snapshots, as text, JSON, CSV or a page.
#pragma once

#include <ostream>

#include "runtime/files/file_system.h"
#include "shell/options.h"

namespace km {

// Reads every snapshot of the slots named (namedSlots, in options.edition)
// from journalFolder(options), in the journal's order, and writes the
// history in options.format on out, by the writer the table of formats
// gives (outputs/formats/command_formats.h).
// A snapshot whose saved game stops the report (cut short) is left out, with
// a line on err naming it. Returns 0; 1 when a snapshot was left out, or the
// slot has no snapshot (nothing on out, a line on err naming the journal) or
// the journal cannot be read.
int runHistory(FileSystem& files, const Options& options, bool utf8, std::ostream& out, std::ostream& err);

}  // namespace km
