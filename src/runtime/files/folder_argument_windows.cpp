// Folder arguments on Windows: the quote a trailing backslash let through
// taken back as that backslash.
#include "runtime/files/folder_argument.h"

#include "runtime/files/path_text.h"

namespace km {

std::filesystem::path folderArgumentPath(const std::string& text) {
  if (text.size() > 1 && text.back() == '"') return pathFromUtf8(text.substr(0, text.size() - 1) + "\\");
  return pathFromUtf8(text);
}

}  // namespace km
