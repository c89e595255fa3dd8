// What both fuzz targets share: one scratch folder for the process, emptied
// before every input so the runs neither leak disk nor see each other's
// files, and the stop for a broken promise (a finding, unlike a fatal-error
// stop, which is an expected outcome).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace km::fuzz {

// The process's scratch folder, emptied: every file and folder in it removed.
const std::filesystem::path& freshScratchFolder();

// Every entry's name, with a regular file's bytes; a folder has none.
using FolderContents = std::map<std::string, std::optional<std::string>>;
FolderContents folderContents(const std::filesystem::path& folder);

// Reports what went wrong and aborts, which libFuzzer records as a crash.
[[noreturn]] void finding(const std::string& what);
inline void require(bool holds, const std::string& what) {
  if (!holds) finding(what);
}

}  // namespace km::fuzz
