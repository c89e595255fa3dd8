// The in-memory file services. Where the program could tell them apart from
// the real ones (a missing folder, a folder named like a file), they answer
// as the real ones do.
#include "support/memory_file_system.h"

#include <algorithm>

#include "runtime/errors/runtime_error.h"

namespace km::test {

namespace {

std::string key(const std::filesystem::path& dir) { return dir.lexically_normal().generic_string(); }

[[noreturn]] void raiseFailure(int code, int counter, const std::filesystem::path& path,
                               const std::string& what, const std::string& why) {
  raiseError(code, counter, path.filename().string() + ": " + what + ": " + why);
}

}  // namespace

// Bytes written go straight into the file's entry, so a test sees every line
// at once, as it would on disk.
class MemoryFileSystem::MemoryOutputFile : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileSystem& files, std::filesystem::path path)
      : files_(files),
        path_(std::move(path)),
        folder_(key(path_.parent_path())),
        name_(path_.filename().string()) {}

  void write(const std::string& bytes) override {
    if (!files_.failures_.empty())
      if (std::optional<int> code = files_.takeFailure(Operation::write, name_))
        raiseFailure(*code, atWriteFile, path_, "cannot write", "injected failure");
    std::optional<std::string>* entry = files_.entryAt(folder_, name_);
    if (entry && *entry) **entry += bytes;  // a file deleted meanwhile takes the bytes nowhere
  }

  void empty() override {
    std::optional<std::string>* entry = files_.entryAt(folder_, name_);
    if (entry && *entry) (*entry)->clear();
  }

 private:
  MemoryFileSystem& files_;
  std::filesystem::path path_;
  std::string folder_;  // the keys of its entry, worked out once
  std::string name_;
};

void MemoryFileSystem::makeFolder(const std::filesystem::path& dir) {
  std::filesystem::path normal = dir.lexically_normal();
  if (!folders_.try_emplace(normal.generic_string()).second) return;
  std::filesystem::path parent = normal.parent_path();
  if (parent == normal || normal.filename().empty()) return;
  makeFolder(parent);
  folders_[key(parent)][normal.filename().string()] = std::nullopt;
}

void MemoryFileSystem::write(const std::filesystem::path& path, std::string bytes) {
  remove(path);  // a folder there goes, with what it holds
  makeFolder(path.parent_path());
  const Place& place = placeOf(path);
  folders_[place.folder][place.name] = std::move(bytes);
}

std::optional<std::string> MemoryFileSystem::read(const std::filesystem::path& path) const {
  const std::string* bytes = fileAt(path);
  return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
}

bool MemoryFileSystem::has(const std::filesystem::path& path) const {
  const Folder* folder = folderAt(path.parent_path());
  return folder && folder->count(path.filename().string());
}

void MemoryFileSystem::remove(const std::filesystem::path& path) {
  const Place& place = placeOf(path);
  auto folder = folders_.find(place.folder);
  if (folder != folders_.end()) folder->second.erase(place.name);
  // A folder goes with every folder inside it.
  const std::string& gone = place.self;
  const std::string inside = gone + "/";
  for (auto it = folders_.begin(); it != folders_.end();)
    it = it->first == gone || it->first.starts_with(inside) ? folders_.erase(it) : std::next(it);
}

const std::map<std::string, std::optional<std::string>>& MemoryFileSystem::entries(
    const std::filesystem::path& dir) const {
  static const Folder none;
  const Folder* folder = folderAt(dir);
  return folder ? *folder : none;
}

void MemoryFileSystem::failNext(Operation operation, const std::string& name, int code) {
  failures_.push_back({operation, name, code});
}

FolderIndex MemoryFileSystem::indexFolder(const std::filesystem::path& dir) {
  note(Operation::list, dir);
  const Folder* folder = folderAt(dir);
  if (takeFailure(Operation::list, dir.filename().string()) || !folder) return FolderIndex::unlisted();
  std::vector<std::string> names;
  for (const auto& [name, bytes] : *folder)
    if (bytes) names.push_back(name);
  return FolderIndex(names);
}

std::error_code MemoryFileSystem::listingError(const std::filesystem::path& dir) {
  note(Operation::list, dir);
  if (takeFailure(Operation::list, dir.filename().string()))
    return std::make_error_code(std::errc::permission_denied);
  if (!folderAt(dir)) return std::make_error_code(std::errc::no_such_file_or_directory);
  return {};
}

// A folder is the only entry here that is no regular file.
std::vector<SpecialFile> MemoryFileSystem::specialFiles(const std::filesystem::path& dir) {
  note(Operation::list, dir);
  std::vector<SpecialFile> specials;
  if (const Folder* folder = folderAt(dir))
    for (const auto& [name, bytes] : *folder)
      if (!bytes) specials.push_back({name, SpecialFile::Kind::folder});
  return specials;
}

std::optional<std::string> MemoryFileSystem::findFile(const std::filesystem::path& dir,
                                                      const std::string& name) {
  note(Operation::find, dir / name);
  if (fileAt(dir / name)) return name;
  return indexFolder(dir).find(name);
}

FileStart MemoryFileSystem::readFileStart(const std::filesystem::path& path, long long count, int counter) {
  note(Operation::read, path);
  if (std::optional<int> code = takeFailure(Operation::read, placeOf(path).name))
    raiseFailure(*code, counter, path, "cannot open", "injected failure");
  FileStart start;
  const std::string* bytes = fileAt(path);
  if (!bytes) return start;  // missing, or a folder
  start.exists = true;
  start.length = static_cast<long long>(bytes->size());
  start.bytes = bytes->substr(0, static_cast<size_t>(std::max(0LL, count)));
  return start;
}

std::unique_ptr<OutputFile> MemoryFileSystem::createFile(const std::filesystem::path& path) {
  note(Operation::create, path);
  const Place& place = placeOf(path);
  if (std::optional<int> code = takeFailure(Operation::create, place.name))
    raiseFailure(*code, atCreateFile, path, "cannot create", "injected failure");
  auto folder = folders_.find(place.folder);
  if (folder == folders_.end())
    raiseFailure(errFileNotFound, atCreateFile, path, "cannot create", "no such folder");
  std::optional<std::string>& entry = folder->second[place.name];
  if (folders_.count(place.self))
    raiseFailure(errPathAccess, atCreateFile, path, "cannot create", "a folder");
  entry = std::string();
  return std::make_unique<MemoryOutputFile>(*this, path);
}

std::unique_ptr<OutputFile> MemoryFileSystem::openForReplacing(const std::filesystem::path& path,
                                                               bool& created) {
  note(Operation::create, path);
  checkReplaceable(path);
  const Place& place = placeOf(path);
  std::optional<std::string>& entry = folders_.at(place.folder)[place.name];
  created = !entry;
  if (!entry) entry = std::string();
  return std::make_unique<MemoryOutputFile>(*this, path);
}

// Answered as openForReplacing's checks, with its injected failure, but no
// access of its own: it touches nothing.
void MemoryFileSystem::checkReplaceable(const std::filesystem::path& path) {
  const Place& place = placeOf(path);
  if (std::optional<int> code = takeFailure(Operation::create, place.name))
    raiseFailure(*code, atCreateFile, path, "cannot create", "injected failure");
  if (!folders_.count(place.folder))
    raiseFailure(errFileNotFound, atCreateFile, path, "cannot create", "no such folder");
  if (folders_.count(place.self))
    raiseFailure(errPathAccess, atCreateFile, path, "cannot create", "a folder");
}

// No links and no devices here: a folder is the one place that cannot
// take a document.
OutputPlace MemoryFileSystem::outputPlace(const std::filesystem::path& path) {
  if (folders_.count(placeOf(path).self)) raiseNotWritable(path, specialFileWords(SpecialFile::Kind::folder));
  return {OutputPlace::Kind::file, path};
}

std::unique_ptr<OutputFile> MemoryFileSystem::openStream(const std::filesystem::path& path) {
  raiseFailure(errFileNotFound, atCreateFile, path, "cannot open", "no device here");
}

bool MemoryFileSystem::deleteFile(const std::filesystem::path& path) {
  note(Operation::remove, path);
  if (takeFailure(Operation::remove, placeOf(path).name)) return false;
  if (!fileAt(path)) return false;  // missing, or a folder
  remove(path);
  return true;
}

void MemoryFileSystem::renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  note(Operation::rename, to);
  if (std::optional<int> code = takeFailure(Operation::rename, to.filename().string()))
    raiseFailure(*code, atWriteFile, to, "cannot put in place", "injected failure");
  std::optional<std::string> bytes = read(from);
  if (!bytes) raiseFailure(errFileNotFound, atWriteFile, to, "cannot put in place", "no such file");
  if (!folderAt(to.parent_path()))
    raiseFailure(errFileNotFound, atWriteFile, to, "cannot put in place", "no such folder");
  if (folders_.count(key(to)))
    raiseFailure(errPathAccess, atWriteFile, to, "cannot put in place", "a folder");
  remove(from);
  write(to, std::move(*bytes));
}

void MemoryFileSystem::removeStaleTemporaryFiles(const std::filesystem::path& dir, std::chrono::seconds) {
  note(Operation::list, dir);
  const Folder* folder = folderAt(dir);
  if (!folder) return;
  std::vector<std::filesystem::path> gone;
  for (const auto& [name, bytes] : *folder) {
    std::filesystem::path path = (dir / name).lexically_normal();
    if (bytes && isTemporaryFileName(name) && std::find(stale_.begin(), stale_.end(), path) != stale_.end())
      gone.push_back(dir / name);
  }
  for (const std::filesystem::path& path : gone) deleteFile(path);
}

const MemoryFileSystem::Folder* MemoryFileSystem::folderAt(const std::filesystem::path& dir) const {
  auto it = folders_.find(placeOf(dir).self);
  return it == folders_.end() ? nullptr : &it->second;
}

const MemoryFileSystem::Place& MemoryFileSystem::placeOf(const std::filesystem::path& path) const {
  auto [it, added] = places_.try_emplace(path.native());
  if (added) it->second = {key(path.parent_path()), path.filename().string(), key(path)};
  return it->second;
}

const std::string* MemoryFileSystem::fileAt(const std::filesystem::path& path) const {
  const Place& place = placeOf(path);
  auto folder = folders_.find(place.folder);
  if (folder == folders_.end()) return nullptr;
  auto it = folder->second.find(place.name);
  return it == folder->second.end() || !it->second ? nullptr : &*it->second;
}

std::optional<std::string>* MemoryFileSystem::entryAt(const std::string& folderKey, const std::string& name) {
  auto folder = folders_.find(folderKey);
  if (folder == folders_.end()) return nullptr;
  auto it = folder->second.find(name);
  return it == folder->second.end() ? nullptr : &it->second;
}

std::optional<int> MemoryFileSystem::takeFailure(Operation operation, const std::string& name) {
  auto it = std::find_if(failures_.begin(), failures_.end(), [&](const Failure& failure) {
    return failure.operation == operation && failure.name == name;
  });
  if (it == failures_.end()) return std::nullopt;
  int code = it->code;
  failures_.erase(it);
  return code;
}

void MemoryFileSystem::note(Operation operation, const std::filesystem::path& path) {
  accesses_.push_back({operation, placeOf(path).name});
}

}  // namespace km::test
