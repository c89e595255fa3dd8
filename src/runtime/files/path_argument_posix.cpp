// Paths on the command line on POSIX: the text is the path, '"' and all.
#include "runtime/files/path_argument.h"

#include "runtime/files/path_text.h"

namespace km {

std::filesystem::path argumentPath(const std::string& text) { return pathFromUtf8(text); }

}  // namespace km
