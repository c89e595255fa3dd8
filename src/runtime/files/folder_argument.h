// A folder named on the command line (--dir, --journal), as the path the
// user meant.
#pragma once

#include <filesystem>
#include <string>

namespace km {

// The path of the folder text names (UTF-8). On Windows a trailing '"' is
// the backslash before a closing quote at work ("C:\games\" arrives as
// C:\games"), and a '"' cannot be in a Windows name: it is taken as that
// backslash. Elsewhere the text is the path as it is.
std::filesystem::path folderArgumentPath(const std::string& text);

}  // namespace km
