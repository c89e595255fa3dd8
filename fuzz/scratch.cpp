// The scratch folder and the finding stop.
#include "scratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace km::fuzz {

const std::filesystem::path& freshScratchFolder() {
  // Created on first use and removed when the fuzzer exits normally; under
  // the system's temporary directory (TMPDIR), where test.sh points it into
  // the build folder.
  static const km::test::TempFolder scratch;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
    std::filesystem::remove_all(entry.path());
  return scratch.path();
}

FolderContents folderContents(const std::filesystem::path& folder) {
  FolderContents files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_regular_file()) {
      files[name] = std::nullopt;
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[name] = bytes.str();
  }
  return files;
}

void finding(const std::string& what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  std::abort();
}

}  // namespace km::fuzz
