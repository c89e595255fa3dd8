// What stands in a slot file's place, said.
#include "shell/special_slot_files.h"

#include "runtime/errors/runtime_error.h"

namespace km {

std::optional<std::string> SpecialSlotFiles::line(const std::string& which, const std::string& name,
                                                  const char* notWhat) {
  if (!specials_) {
    try {
      specials_ = files_.specialFiles(folder_);
    } catch (const RuntimeError&) {
      specials_.emplace();  // a folder that cannot be listed tells nothing more of the slot
    }
  }
  const FolderEntry* special = findEntry(*specials_, name);
  if (!special) return std::nullopt;
  return which + ": " + special->name + " is " + fileKindWords(special->kind) + ", not " + notWhat;
}

}  // namespace km
