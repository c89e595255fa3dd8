// --report SLOTS: writes the two report files of each chosen slot, the very
// files Enter writes, with no screen and no keyboard, and says on stdout
// which files were written; or the same entries as data (--format csv, json,
// html), each by the writer the table of formats gives
// (outputs/formats/command_formats.h).
#pragma once

#include <ostream>

#include "runtime/files/files.h"
#include "shell/options.h"

namespace km {

// Builds the catalogue of options.folder as the start-up does, deleting
// nothing (an empty comment file or saved game is an empty slot), then, for
// each slot of options.slots in order (every slot when options.allSlots),
// writes its force report and roster files (all through files) and prints
// "frc_v7.txt & ros_v7.txt generated" on out.
//
// An empty slot (no title, or its saved game missing or empty) is passed
// over without a word under allSlots, and with a line on err when it was
// named. A saved game that stops the report (a field beyond its end) leaves
// its files with the lines written before the fault, gets a line on err
// naming the slot and what failed, and the batch goes on with the next slot.
// A saved game shorter than savedGameBytesNeeded that stops nothing still
// has its files written, but gets a line on err (its name, its length, the
// length expected) and fails its slot. A comment file that cannot be read
// gets a line on err (slot, file, reason) and fails its slot.
//
// options.format html prints one web page holding the json document.
// options.format csv writes frc_v7.csv and ros_v7.csv instead, each whole or
// not at all, and says so as for the text files; json prints one document
// on out and writes nothing. Both read a slot completely before giving any
// of it, so a saved game that stops the report, or is shorter than a saved
// game, gives nothing at all: no object in the document, no CSV file, but
// the line on err.
//
// Returns the exit status: 0 when every requested slot was written, 1 when a
// named slot was empty or a slot failed (or the catalogue could not be
// read), 2 when a slot is not one of the edition's (nothing is touched).
int runBatchReport(FileSystem& files, const Options& options, std::ostream& out, std::ostream& err);

// runBatchReport's status, and how many slots it reported (written, or put
// in the document), so that a document of none is known.
struct BatchReportEnd {
  int status;
  int slotsReported;
};
BatchReportEnd reportSlots(FileSystem& files, const Options& options, std::ostream& out, std::ostream& err);

}  // namespace km
