// File services held in memory, for tests and fuzzing: folders of files kept
// as byte strings, names matched without regard to letter case as the real
// service matches them, failures that a test injects, and a record of every
// access for the tests that ask what the program touched.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/files/files.h"

namespace km::test {

class MemoryFileSystem : public FileSystem {
 public:
  enum class Operation { list, find, read, create, write, remove, rename };

  struct Access {
    Operation operation;
    std::string name;  // the file's (or folder's) name, as the program asked for it
    bool operator==(const Access&) const = default;
  };

  // Makes the folder (and those it lies in). Writing a file makes its folder too.
  void makeFolder(const std::filesystem::path& dir);
  // Puts a file of these bytes at path, replacing what was there.
  void write(const std::filesystem::path& path, std::string bytes);
  // The bytes of the regular file at path, or nothing.
  std::optional<std::string> read(const std::filesystem::path& path) const;
  // Whether anything, file or folder, is at path.
  bool has(const std::filesystem::path& path) const;
  // Removes the file, or the folder with all it holds, at path.
  void remove(const std::filesystem::path& path);
  // Every entry of dir by name: a file's bytes, or nothing for a folder.
  // (The folder itself, not a copy: it changes as the files do.)
  const std::map<std::string, std::optional<std::string>>& entries(const std::filesystem::path& dir) const;

  // The next `operation` on the file named `name` (any folder) fails with the
  // system's error number `code`, as a failing operating system would make
  // it fail: a list as a folder that cannot be listed, a remove as a refused
  // delete, the others as a run-time error. Each injected failure acts once.
  void failNext(Operation operation, const std::string& name, int code);

  // Makes the file at path older than any age removeStaleTemporaryFiles
  // asks about (files here are otherwise new).
  void makeStale(const std::filesystem::path& path) { stale_.push_back(path.lexically_normal()); }

  // Every access from the program, oldest first (not those of the test's own
  // helpers above).
  const std::vector<Access>& accesses() const { return accesses_; }
  void clearAccesses() { accesses_.clear(); }

  FolderIndex indexFolder(const std::filesystem::path& dir) override;
  std::error_code listingError(const std::filesystem::path& dir) override;
  std::vector<SpecialFile> specialFiles(const std::filesystem::path& dir) override;
  std::optional<std::string> findFile(const std::filesystem::path& dir, const std::string& name) override;
  FileStart readFileStart(const std::filesystem::path& path, long long count, int counter) override;
  std::unique_ptr<OutputFile> createFile(const std::filesystem::path& path) override;
  std::unique_ptr<OutputFile> openForReplacing(const std::filesystem::path& path, bool& created) override;
  void checkReplaceable(const std::filesystem::path& path) override;
  OutputPlace outputPlace(const std::filesystem::path& path) override;
  std::unique_ptr<OutputFile> openStream(const std::filesystem::path& path) override;
  bool deleteFile(const std::filesystem::path& path) override;
  void renameFile(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void removeStaleTemporaryFiles(const std::filesystem::path& dir, std::chrono::seconds age) override;

 private:
  class MemoryOutputFile;
  // A folder's entries by exact name: a file's bytes, or nothing for a folder.
  using Folder = std::map<std::string, std::optional<std::string>>;
  struct Failure {
    Operation operation;
    std::string name;
    int code;
  };

  // Where the entry of a path is kept: its folder's key and its name, and
  // its own key as a folder. Worked out once for each path asked about:
  // taking a path apart and normalising it is most of an access's cost.
  struct Place {
    std::string folder;
    std::string name;
    std::string self;
  };
  const Place& placeOf(const std::filesystem::path& path) const;
  const Folder* folderAt(const std::filesystem::path& dir) const;
  // The bytes of the regular file at path, where they are kept; null for
  // none (read() without the copy of a whole saved game).
  const std::string* fileAt(const std::filesystem::path& path) const;
  std::optional<std::string>* entryAt(const std::string& folderKey, const std::string& name);
  std::optional<int> takeFailure(Operation operation, const std::string& name);
  void note(Operation operation, const std::filesystem::path& path);

  std::map<std::string, Folder> folders_;  // by the folder's generic path
  mutable std::unordered_map<std::filesystem::path::string_type, Place> places_;
  std::vector<Failure> failures_;
  std::vector<Access> accesses_;
  std::vector<std::filesystem::path> stale_;
};

}  // namespace km::test
