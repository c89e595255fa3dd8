// The slot listing.
#include "shell/slot_listing.h"


#include "runtime/cp437.h"
#include "runtime/runtime_error.h"
#include "shell/headless_program.h"

namespace km {

std::string listingTitle(const std::string& title, bool utf8) {
  std::string shown;
  for (char c : title) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127)
      shown += c;
    else if (utf8)
      shown += cp437Utf8(byte);
    else
      shown += cp437Ascii(byte);
  }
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
  out << slotListing(batch->program, utf8);
  return 0;
}

}  // namespace km
