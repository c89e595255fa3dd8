// --list: the non-empty slots of a folder, one line each, slot number, TAB,
// title, for scripts and for a look without starting the screen.
#pragma once

#include <ostream>
#include <vector>

#include "outputs/formats/listing_writers.h"
#include "runtime/files/files.h"
#include "shell/catalogue.h"
#include "shell/options.h"

namespace km {

// Every slot of the catalogue that is not empty, with its title, in order.
std::vector<ListedSlot> listedSlots(const Catalogue& catalogue);

// Builds the catalogue of options.folder as the start-up does, deleting
// nothing, and prints its listing on out: these lines, or with --format json
// {"edition": ..., "slots": [{"slot": 7, "title": ...}, ...]} (titles in
// UTF-8 whatever the locale), by the writers of listing_writers.h. A comment
// file that cannot be read leaves its slot out with a line on err naming the
// slot, the file and the reason; the other slots are listed. Returns the
// exit status: 0, or 1 when a comment file could not be read (or the folder
// could not be read at all).
int runSlotListing(FileSystem& files, const Options& options, bool utf8, std::ostream& out,
                   std::ostream& err);

}  // namespace km
