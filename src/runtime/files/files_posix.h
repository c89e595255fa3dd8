// The file services on POSIX systems.
#pragma once

#include "runtime/files/files.h"

namespace km {

// Maps an operating-system error (errno) onto the system's error numbers.
int errorCodeFor(int osError);

class PosixFileSystem : public FileSystem {
 public:
  FolderIndex indexFolder(const std::filesystem::path& dir) override;
  std::error_code listingError(const std::filesystem::path& dir) override;
  std::optional<std::string> findFile(const std::filesystem::path& dir, const std::string& name) override;
  FileStart readFileStart(const std::filesystem::path& path, long long count, int counter) override;
  std::unique_ptr<OutputFile> createFile(const std::filesystem::path& path) override;
  std::unique_ptr<OutputFile> openForReplacing(const std::filesystem::path& path, bool& created) override;
  void checkReplaceable(const std::filesystem::path& path) override;
  OutputPlace outputPlace(const std::filesystem::path& path) override;
  std::unique_ptr<OutputFile> openStream(const std::filesystem::path& path) override;
  bool deleteFile(const std::filesystem::path& path) override;
};

}  // namespace km
