// Folder arguments on POSIX: the text is the path, '"' and all.
#include "runtime/files/folder_argument.h"

#include "runtime/files/path_text.h"

namespace km {

std::filesystem::path folderArgumentPath(const std::string& text) { return pathFromUtf8(text); }

}  // namespace km
