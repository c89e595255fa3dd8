// The entries of a save folder that stand where a slot file could be but
// are no regular file (a folder, a named pipe, a link loop), and the line
// that says what one is, as every command says it:
// "slot 3: SAVE003.DAT is a directory, not a saved game".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/files.h"

namespace km {

class SpecialSlotFiles {
 public:
  // The folder is listed once, when first asked about.
  SpecialSlotFiles(FileSystem& files, std::filesystem::path folder)
      : files_(files), folder_(std::move(folder)) {}

  // "<which>: <name as in the folder> is <what it is>, not <notWhat>" when
  // the entry name matches (letter case aside) is no regular file; nothing
  // when it is one, or there is none.
  std::optional<std::string> line(const std::string& which, const std::string& name, const char* notWhat);

 private:
  FileSystem& files_;
  std::filesystem::path folder_;
  std::optional<std::vector<FolderEntry>> specials_;
};

}  // namespace km
