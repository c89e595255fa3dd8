// A path named on the command line (--dir, --journal, --output, the files
// of --compare), read one way for every option: as the path the user meant.
#pragma once

#include <filesystem>
#include <string>

namespace km {

// The path that text (UTF-8) names. On Windows, read as Windows reads a
// path: a trailing '"' is the backslash before a closing quote at work
// ("C:\games\" arrives as C:\games"; a '"' cannot be in a Windows name); a
// drive letter alone ("D:") is that drive's current folder, made whole;
// blanks and dots at the end of the last name are dropped, as Windows drops
// them. A path in the system's literal form (\\?\C:\...) is taken as it is.
// Elsewhere the text is the path as it is.
std::filesystem::path argumentPath(const std::string& text);

}  // namespace km
