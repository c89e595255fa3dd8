// The file services on Windows.
#pragma once

#include <cstdint>

#include "runtime/files/files.h"

namespace km {

// Maps a Windows error code (GetLastError) onto the system's error numbers.
int errorCodeFor(std::uint32_t windowsError);

class WinFileSystem : public FileSystem {
 public:
  FolderIndex indexFolder(const std::filesystem::path& dir) override;
  std::optional<std::string> findFile(const std::filesystem::path& dir, const std::string& name) override;
  FileStart readFileStart(const std::filesystem::path& path, long long count, int counter) override;
  std::unique_ptr<OutputFile> createFile(const std::filesystem::path& path) override;
  std::unique_ptr<OutputFile> openForReplacing(const std::filesystem::path& path, bool& created) override;
  void checkReplaceable(const std::filesystem::path& path) override;
  OutputPlace outputPlace(const std::filesystem::path& path) override;
  std::unique_ptr<OutputFile> openStream(const std::filesystem::path& path) override;
  bool deleteFile(const std::filesystem::path& path) override;
  // Listed with FindFirstFileExW, which takes long paths (the C runtime's
  // listing under std::filesystem does not).
  std::error_code listingError(const std::filesystem::path& dir) override;
  std::vector<SpecialFile> specialFiles(const std::filesystem::path& dir) override;
  void removeStaleTemporaryFiles(const std::filesystem::path& dir, std::chrono::seconds age) override;
};

}  // namespace km
