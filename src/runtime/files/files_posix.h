// The file system on POSIX systems.
#pragma once

#include "runtime/files/file_system.h"

namespace km {

// Maps an operating-system error (errno) onto the system's error numbers.
int errorCodeFor(int osError);

class PosixFileSystem : public FileSystem {
 public:
  FileStart readFileStart(const std::filesystem::path& path, long long count, int counter) override;
  WholeFile readUpTo(const std::filesystem::path& path, long long maxBytes, Writers writers) override;
  std::optional<std::vector<FolderEntry>> list(const std::filesystem::path& dir) override;
  std::optional<FileFailure> listingFailure(const std::filesystem::path& dir) override;
  FileInfo stat(const std::filesystem::path& path) override;
  std::unique_ptr<OutputFile> openFile(const std::filesystem::path& path, OutputMode mode,
                                       bool* created = nullptr) override;
  std::unique_ptr<OutputFile> openStream(const std::filesystem::path& path) override;
  void checkReplaceable(const std::filesystem::path& path) override;
  OutputPlace outputPlace(const std::filesystem::path& path) override;
  bool createFolder(const std::filesystem::path& dir) override;
  bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void flushFolder(const std::filesystem::path& dir) override;
  bool deleteFile(const std::filesystem::path& path) override;
  bool deleteFolder(const std::filesystem::path& dir) override;
  std::unique_ptr<FileLock> lockFile(const std::filesystem::path& path) override;
  long long nowNs() override;
  std::uint64_t randomNumber() override;
};

}  // namespace km
