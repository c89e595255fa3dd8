// --list: the non-empty slots of a folder, one line each, slot number, TAB,
// title, for scripts and for a look without starting the screen.
#pragma once

#include <ostream>
#include <string>

#include "shell/options.h"
#include "runtime/files/files.h"
#include "shell/catalogue.h"

namespace km {

// A title as a listing line shows it. Printable ASCII stays as it is. With
// utf8, every other byte becomes its code page 437 character in UTF-8
// (cp437TextUtf8); without, its ASCII look-alike. Either way no control
// byte reaches the output, so a title can neither end its line early nor
// send the terminal an escape sequence.
std::string listingTitle(const std::string& title, bool utf8);

// One "7\tTitle\n" line for every slot of the catalogue that is not empty.
std::string slotListing(const Catalogue& catalogue, bool utf8);

// Builds the catalogue of options.folder as the start-up does, deleting
// nothing, and prints its listing on out: these lines, or with --format json
// {"edition": ..., "slots": [{"slot": 7, "title": ...}, ...]} (titles in
// UTF-8 whatever the locale). A comment file that cannot be read leaves its
// slot out with a line on err naming the slot, the file and the reason; the
// other slots are listed. Returns the exit status: 0, or 1 when a comment
// file could not be read (or the folder could not be read at all).
int runSlotListing(FileSystem& files, const Options& options, bool utf8, std::ostream& out,
                   std::ostream& err);

}  // namespace km
