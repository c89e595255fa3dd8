// What stands in a slot file's place, said.
#include "shell/special_slot_files.h"

namespace km {

std::optional<std::string> SpecialSlotFiles::line(const std::string& which, const std::string& name,
                                                  const char* notWhat) {
  if (!specials_) specials_ = files_.specialFiles(folder_);
  const SpecialFile* special = findSpecialFile(*specials_, name);
  if (!special) return std::nullopt;
  return which + ": " + special->name + " is " + specialFileWords(special->kind) + ", not " + notWhat;
}

}  // namespace km
