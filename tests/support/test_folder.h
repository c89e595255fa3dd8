// A folder for one test and the file service the program reaches it
// through: in memory, unless the test is about the operating system's own
// file behaviour (access rights, real error numbers), which needs the disk.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "support/memory_file_system.h"
#include "support/temp_folder.h"

namespace km::test {

class TestFolder {
 public:
  // memory: the in-memory disk as POSIX keeps it; windowsMemory: as
  // Windows does (MemoryFileSystem::Durability::windows).
  enum class Storage { memory, windowsMemory, disk };
  explicit TestFolder(Storage storage = Storage::memory);
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // What the program under test is given.
  FileSystem& files();
  // The in-memory service, for injected failures and the access record
  // (of a folder in memory; a folder on disk does not use it).
  MemoryFileSystem& memory() { return memory_; }

  void write(const std::string& name, const std::string& bytes);
  std::string read(const std::string& name) const;
  bool has(const std::string& name) const;
  void makeFolder(const std::string& name);
  void remove(const std::string& name);
  // Every entry's name and contents ("<not a file>" for a folder): to show
  // that a run touched nothing.
  std::map<std::string, std::string> snapshot() const;
  // The names of the folders inside the folder name (the folder itself
  // when empty), sorted; none when it is not there.
  std::vector<std::string> folders(const std::string& name = "") const;

 private:
  std::optional<TempFolder> disk_;
  std::unique_ptr<FileSystem> native_;
  MemoryFileSystem memory_;
  std::filesystem::path path_;
};

}  // namespace km::test
