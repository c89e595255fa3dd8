// The writers of --list: each listed slot a line, slot number, TAB, title;
// or one JSON document of them.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "savedgame/edition.h"

namespace km {

// A slot the listing shows: its number and its title's bytes.
struct ListedSlot {
  int slot;
  std::string title;
};

struct ListingDocument {
  const Edition& edition;
  std::span<const ListedSlot> slots;  // in slot order
  bool utf8;                          // a terminal's titles in UTF-8 (listingTitle)
};

// A title as a listing line shows it. Printable ASCII stays as it is. With
// utf8, every other byte becomes its code page 437 character in UTF-8
// (cp437TextUtf8); without, its ASCII look-alike. Either way no control
// byte reaches the output, so a title can neither end its line early nor
// send the terminal an escape sequence.
std::string listingTitle(const std::string& title, bool utf8);

// One "7\tTitle\n" line for each slot.
std::string slotListing(std::span<const ListedSlot> slots, bool utf8);

// The lines of slotListing.
void writeListingText(std::ostream& out, const ListingDocument& listing);
// {"edition": ..., "slots": [{"slot": 7, "title": ...}, ...]}, titles in
// UTF-8 whatever the terminal.
void writeListingJson(std::ostream& out, const ListingDocument& listing);

}  // namespace km
