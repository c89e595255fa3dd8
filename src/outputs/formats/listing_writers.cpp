// The slot listing's lines and its JSON document.
#include "outputs/formats/listing_writers.h"

#include "outputs/data_formats.h"
#include "runtime/screen/cp437.h"

namespace km {

std::string listingTitle(const std::string& title, bool utf8) { return cp437TextShown(title, utf8); }

std::string slotListing(std::span<const ListedSlot> slots, bool utf8) {
  std::string listing;
  for (const ListedSlot& listed : slots)
    listing += std::to_string(listed.slot) + "\t" + listingTitle(listed.title, utf8) + "\n";
  return listing;
}

void writeListingText(std::ostream& out, const ListingDocument& listing) {
  out << slotListing(listing.slots, listing.utf8);
}

void writeListingJson(std::ostream& out, const ListingDocument& listing) {
  JsonSlotList json(out, listing.edition);
  for (const ListedSlot& listed : listing.slots) json.add(slotListingJson(listed.slot, listed.title));
  json.finish();
}

}  // namespace km
