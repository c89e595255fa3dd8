// --compare A B: two saved games of a campaign compared entry by entry, as
// text for reading after a battle, as one JSON document or as a web page.
// A and B are each a slot of the edition (a word of digits only), a snapshot
// of the journal (SLOT:N, SLOT:-N or a snapshot's folder name:
// snapshot_reference.h) or the path of a saved-game file (anything else,
// relative to the current folder); A is the earlier.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "runtime/files/files.h"
#include "shell/options.h"

namespace km {

// Reads both saved games of options.compared (the slots from the catalogue
// of options.folder, built as the start-up builds it but deleting nothing),
// then writes their comparison on out in options.format, by the writer the
// table of formats gives (outputs/formats/command_formats.h): text shows names as --list
// shows titles (utf8). Writes nothing else, anywhere.
//
// Returns 0 when both were read; 1, with nothing on out and a line on err
// for each that failed, when either is an empty slot, a missing, empty or
// unreadable file, a folder, a reference that names no snapshot of
// journalFolder(options) that can be read, or a saved game cut short (under
// the bytes a report reads, or one the report stops on); 2 when a slot is
// not one of the edition's.
int runCompare(FileSystem& files, const Options& options, bool utf8, std::ostream& out, std::ostream& err);

}  // namespace km
