#include "support/test_folder.h"

#include <algorithm>
#include <stdexcept>

namespace km::test {

TestFolder::TestFolder(Storage storage)
    : memory_(0, storage == Storage::windowsMemory ? MemoryFileSystem::Durability::windows
                                                   : MemoryFileSystem::Durability::posix) {
  if (storage == Storage::disk) {
    disk_.emplace();
    native_ = makeNativeFileSystem();
    path_ = disk_->path();
  } else {
    path_ = "/in-memory/saves";  // a path no disk access would find
    memory_.addFolder(path_);
  }
}

FileSystem& TestFolder::files() { return native_ ? *native_ : memory_; }

void TestFolder::write(const std::string& name, const std::string& bytes) {
  if (disk_)
    disk_->write(name, bytes);
  else
    memory_.write(path_ / name, bytes);
}

std::string TestFolder::read(const std::string& name) const {
  if (disk_) return disk_->read(name);
  std::optional<std::string> bytes = memory_.read(path_ / name);
  if (!bytes) throw std::runtime_error("cannot read " + name);
  return *bytes;
}

bool TestFolder::has(const std::string& name) const {
  return disk_ ? disk_->has(name) : memory_.has(path_ / name);
}

void TestFolder::makeFolder(const std::string& name) {
  if (disk_)
    std::filesystem::create_directory(path_ / name);
  else
    memory_.addFolder(path_ / name);
}

void TestFolder::remove(const std::string& name) {
  if (disk_)
    std::filesystem::remove(path_ / name);
  else
    memory_.remove(path_ / name);
}

std::vector<std::string> TestFolder::folders(const std::string& name) const {
  std::vector<std::string> names;
  const std::filesystem::path dir = name.empty() ? path_ : path_ / name;
  if (disk_) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
      if (it->is_directory()) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  for (const auto& [entry, bytes] : memory_.entries(dir))
    if (memory_.kindAt(dir / entry) == FileKind::folder) names.push_back(entry);  // in name order already
  return names;
}

std::map<std::string, std::string> TestFolder::snapshot() const {
  if (disk_) return disk_->snapshot();
  std::map<std::string, std::string> files;
  for (const auto& [name, bytes] : memory_.entries(path_)) files[name] = bytes ? *bytes : "<not a file>";
  return files;
}

}  // namespace km::test
