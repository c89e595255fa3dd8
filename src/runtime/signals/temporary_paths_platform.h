// What the register of temporary paths needs of each platform.
#pragma once

#include <filesystem>

namespace km {

// Removes a file or an empty folder; true when it is gone. Async-signal-safe
// on POSIX.
bool removeFileNow(const std::filesystem::path::value_type* path);
bool removeFolderNow(const std::filesystem::path::value_type* path);

}  // namespace km
