// The slot listing.
#include "shell/slot_listing.h"

#include "runtime/screen/cp437.h"
#include "runtime/errors/runtime_error.h"
#include "shell/batch_catalogue.h"
#include "outputs/slot_files.h"
#include "shell/command_formats.h"
#include "shell/special_slot_files.h"

namespace km {

std::string listingTitle(const std::string& title, bool utf8) { return cp437TextShown(title, utf8); }

std::string slotListing(const Catalogue& catalogue, bool utf8) {
  std::string listing;
  for (int slot = 1; slot <= catalogue.slotCount(); ++slot) {
    if (catalogue.isEmpty(slot)) continue;
    listing += std::to_string(slot) + "\t" + listingTitle(catalogue.slotTitles[slot], utf8) + "\n";
  }
  return listing;
}

int runSlotListing(FileSystem& files, const Options& options, bool utf8, std::ostream& out,
                   std::ostream& err) {
  std::optional<Catalogue> catalogue = readBatchCatalogue(files, options, err);
  if (!catalogue) return 1;
  for (const UnreadableComment& comment : catalogue->unreadableComments)
    err << unreadableCommentLine(comment);
  // A comment file's place that holds a folder, a named pipe or a link
  // loop: said, as --report all says it, the slot left out as empty.
  SpecialSlotFiles specials(files, catalogue->folder);
  for (int slot = 1; slot <= catalogue->slotCount(); ++slot)
    if (catalogue->isEmpty(slot) && !catalogue->unreadableComment(slot))
      if (std::optional<std::string> line = specials.line(
              "slot " + std::to_string(slot), commentFileName(catalogue->edition, slot), "a comment file"))
        err << "kestrelmark: " << *line << "\n";
  int status = catalogue->unreadableComments.empty() ? 0 : 1;
  writerOf<ListingWriter>(Options::Command::list, options.format)(out, {*catalogue, utf8});
  return status;
}

}  // namespace km
