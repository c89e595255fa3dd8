// The slot listing.
#include "shell/slot_listing.h"

#include "outputs/formats/command_formats.h"
#include "savedgame/slot_files.h"
#include "shell/batch_catalogue.h"
#include "shell/special_slot_files.h"

namespace km {

std::vector<ListedSlot> listedSlots(const Catalogue& catalogue) {
  std::vector<ListedSlot> slots;
  for (int slot = 1; slot <= catalogue.slotCount(); ++slot)
    if (!catalogue.isEmpty(slot)) slots.push_back({slot, catalogue.slotTitles[slot]});
  return slots;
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
  std::vector<ListedSlot> slots = listedSlots(*catalogue);
  writerOf<ListingWriter>(Options::Command::list, options.format)(out, {catalogue->edition, slots, utf8});
  return status;
}

}  // namespace km
