// The slot listing.
#include "shell/slot_listing.h"

#include "outputs/data_formats.h"
#include "runtime/screen/cp437.h"
#include "runtime/errors/runtime_error.h"
#include "shell/headless_program.h"

namespace km {

std::string listingTitle(const std::string& title, bool utf8) {
  if (utf8) return cp437TextUtf8(title);
  std::string shown;
  for (char c : title) shown += cp437Ascii(static_cast<unsigned char>(c));
  return shown;
}

std::string slotListing(const Program& program, bool utf8) {
  std::string listing;
  for (int slot = 1; slot <= program.slotCount(); ++slot) {
    if (program.slotFileNames[slot] == "empty") continue;
    listing += std::to_string(slot) + "\t" + listingTitle(program.slotTitles[slot], utf8) + "\n";
  }
  return listing;
}

int runSlotListing(FileSystem& files, const Options& options, bool utf8, std::ostream& out,
                   std::ostream& err) {
  std::unique_ptr<HeadlessProgram> batch = openHeadlessProgram(files, options, err);
  if (!batch) return 1;
  const Program& program = batch->program;
  for (const UnreadableComment& comment : batch->unreadableComments)
    err << *batch->unreadableCommentLine(comment.slot);
  int status = batch->unreadableComments.empty() ? 0 : 1;
  if (options.format != Options::Format::json) {
    out << slotListing(program, utf8);
    return status;
  }
  JsonSlotList json(out, program.edition);
  for (int slot = 1; slot <= program.slotCount(); ++slot)
    if (program.slotFileNames[slot] != "empty") json.add(slotListingJson(slot, program.slotTitles[slot]));
  json.finish();
  return status;
}

}  // namespace km
