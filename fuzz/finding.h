// What both fuzz targets share: the stop for a broken promise (a finding,
// unlike a fatal-error stop, which is an expected outcome), and the folder
// contents they compare before and after a run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace km::fuzz {

// Every entry's name, with a regular file's bytes; a folder has none.
using FolderContents = std::map<std::string, std::optional<std::string>>;

// Reports what went wrong and aborts, which libFuzzer records as a crash.
[[noreturn]] inline void finding(const std::string& what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  std::abort();
}

inline void require(bool holds, const std::string& what) {
  if (!holds) finding(what);
}

}  // namespace km::fuzz
