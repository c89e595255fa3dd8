// --restore SNAPSHOT [--to SLOT]: a save brought back from the journal into
// the save folder, the one command that writes there. Nothing is lost by
// it: the slot's own saved game and comment file are recorded into the
// journal first (as --record would), and a restore that cannot record them
// writes nothing.
#pragma once

#include <ostream>

#include "runtime/files/files.h"
#include "runtime/text/clock_text.h"
#include "shell/options.h"

namespace km {

// Finds the snapshot options.restored names in journalFolder(options)
// (SLOT:N, SLOT:-N or a folder name: snapshot_reference.h) and checks its files against the sizes and
// hashes it keeps; records the target slot (options.restoreTo, or the
// snapshot's own) at the time now; then writes the snapshot's saved game
// and comment file into that slot, each under a temporary name beside it,
// flushed, and renamed into place over the file there (whose name, in its
// letter case, is kept), the folder flushed after. Says
// "SAVE007.DAT restored from 20261225T103107Z_SAVE007 (the save it
// replaced recorded as 20261226T080000Z_SAVE007)" on out and returns 0.
//
// Returns 1 with one line on err and the slot as it was when the snapshot is
// not there, not a snapshot, of another edition or damaged, when the slot
// cannot be recorded first, or when a file cannot be written or replaced
// (a read-only folder or file; on Windows a file the game holds open).
int runRestore(FileSystem& files, const Options& options, WallClock::time_point now, std::ostream& out,
               std::ostream& err);

// For every command that reads or records the journal, before anything
// else: a restore that was stopped part way, which the journal's intent
// tells of, finished or undone (settleInterruptedRestore), said on err.
// False when it stays as it is (the line says why).
bool settleStoppedRestore(FileSystem& files, const Options& options, std::ostream& err);

}  // namespace km
