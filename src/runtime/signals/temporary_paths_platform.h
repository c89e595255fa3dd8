// What the register of temporary paths needs of each platform.
#pragma once

#include <filesystem>

namespace km {

// Defers the end requests for its lifetime (POSIX: blocks the end signals;
// Windows: keeps the end handler waiting), so that the register and the
// path it names change together.
class EndRequestsDeferred {
 public:
  EndRequestsDeferred();
  ~EndRequestsDeferred();
  EndRequestsDeferred(const EndRequestsDeferred&) = delete;
  EndRequestsDeferred& operator=(const EndRequestsDeferred&) = delete;

 private:
  unsigned long long saved_[16];  // the platform's saved state (a signal mask)
};

// Removes a file or an empty folder; true when it is gone. Async-signal-safe
// on POSIX.
bool removeFileNow(const std::filesystem::path::value_type* path);
bool removeFolderNow(const std::filesystem::path::value_type* path);

}  // namespace km
