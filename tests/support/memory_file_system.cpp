// The in-memory twin of the file system. Where the program could tell it
// from the real ones (a missing folder, a folder named like a file), it
// answers as POSIX does, in POSIX's words.
#include "support/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/files.h"
#include "runtime/files/path_text.h"

namespace km::test {

namespace fs = std::filesystem;

namespace {

// 2026-12-25 10:00:00 UTC: the clock's start.
constexpr long long startOfClock = 1798192800LL * 1000000000LL;

struct FaultFacts {
  int code;
  const char* words;
  std::errc condition;
};

FaultFacts factsOf(Fault fault) {
  switch (fault) {
    case Fault::io:
      return {errDeviceIo, "Input/output error", std::errc::io_error};
    case Fault::noSpace:
      return {errDiskFull, "No space left on device", std::errc::no_space_on_device};
    case Fault::quotaExceeded:
      return {errDiskFull, "Disk quota exceeded", std::errc::no_space_on_device};
    case Fault::accessDenied:
      return {errPathAccess, "Permission denied", std::errc::permission_denied};
    case Fault::readOnly:
      return {errPermissionDenied, "Read-only file system", std::errc::read_only_file_system};
    case Fault::notFound:
      return {errFileNotFound, "No such file or directory", std::errc::no_such_file_or_directory};
    case Fault::tooManyFiles:
      return {errTooManyFiles, "Too many open files", std::errc::too_many_files_open};
    case Fault::fileTooLarge:
      return {errDiskFull, "File too large", std::errc::file_too_large};
    case Fault::sharingViolation:
      return {errPermissionDenied,
              "The process cannot access the file because it is being used by another process",
              std::errc::permission_denied};
    case Fault::lockViolation:
      return {errPermissionDenied,
              "The process cannot access the file because another process has locked a portion of the file",
              std::errc::permission_denied};
    case Fault::dataError:
      return {errDiskMedia, "Data error (cyclic redundancy check)", std::errc::io_error};
    case Fault::isADirectory:
      return {errPathAccess, "Is a directory", std::errc::is_a_directory};
    case Fault::notADirectory:
      return {errPathNotFound, "Not a directory", std::errc::not_a_directory};
    case Fault::exists:
      return {errSystem, "File exists", std::errc::file_exists};
    case Fault::noDevice:
      return {errDiskNotReady, "No such device or address", std::errc::no_such_device_or_address};
  }
  return {errSystem, "Unknown error", std::errc::io_error};
}

std::string nameOf(const fs::path& path) { return utf8OfPath(path.filename()); }

constexpr size_t blockSize = 4096;

}  // namespace

// A file opened for writing: bytes go straight into its node, so a test
// sees every line at once, as it would on disk. One opened before a power
// cut writes nowhere after it.
class MemoryFileSystem::MemoryOutputFile : public OutputFile {
 public:
  MemoryOutputFile(MemoryFileSystem& disk, NodeId node, fs::path path)
      : disk_(disk), node_(node), path_(std::move(path)), generation_(disk.generation_) {
    if (node_ != 0) ++disk_.writers_[node_];
  }
  ~MemoryOutputFile() override { letGo(); }
  MemoryOutputFile(const MemoryOutputFile&) = delete;
  MemoryOutputFile& operator=(const MemoryOutputFile&) = delete;

  void write(const std::string& bytes) override {
    if (!live() || !disk_.begin(Operation::write, path_)) return;
    if (std::optional<Fault> fault = disk_.takeFault(Operation::write, nameOf(path_)))
      disk_.raise(*fault, atWriteFile, path_, "cannot write");
    disk_.writeTo(node_, path_, bytes);
  }
  void empty() override {
    if (!live() || !disk_.begin(Operation::empty, path_)) return;
    if (std::optional<Fault> fault = disk_.takeFault(Operation::empty, nameOf(path_)))
      disk_.raise(*fault, atCreateFile, path_, "cannot create");
    disk_.emptyFile(node_);
  }
  void flush() override {
    if (!live() || !disk_.begin(Operation::flush, path_)) return;
    Node& node = disk_.nodes_.at(node_);
    if (std::optional<Fault> fault = disk_.takeFault(Operation::flush, nameOf(path_))) {
      node.flushFailed = true;  // the pages may be gone, and the next flush say nothing of it
      disk_.raise(*fault, atWriteFile, path_, "cannot flush to the disk");
    }
    if (node.flushFailed) return;
    node.durable = node.bytes;
    node.changed = false;
  }
  void close() override {
    if (closed_ || !live()) return;
    closed_ = true;
    letGo();
    if (!disk_.begin(Operation::close, path_)) return;
    if (std::optional<Fault> fault = disk_.takeFault(Operation::close, nameOf(path_)))
      disk_.raise(*fault, atWriteFile, path_, "cannot close");
  }
  void setAccess(const FileAccess& access) override {
    if (!live() || !disk_.begin(Operation::access, path_)) return;
    if (std::optional<Fault> fault = disk_.takeFault(Operation::access, nameOf(path_)))
      disk_.raise(*fault, atCreateFile, path_, "cannot set its permissions");
    disk_.nodes_.at(node_).access = access;
  }

 private:
  bool live() const { return generation_ == disk_.generation_ && disk_.nodes_.count(node_); }
  // No longer holds the file open for writing.
  void letGo() {
    if (node_ == 0 || released_ || generation_ != disk_.generation_) return;
    released_ = true;
    if (--disk_.writers_[node_] == 0) disk_.writers_.erase(node_);
  }

  MemoryFileSystem& disk_;
  NodeId node_;
  fs::path path_;
  std::uint64_t generation_;
  bool closed_ = false;
  bool released_ = false;
};

class MemoryFileSystem::MemoryLock : public FileLock {
 public:
  MemoryLock(MemoryFileSystem& disk, NodeId node) : disk_(disk), node_(node), generation_(disk.generation_) {}
  ~MemoryLock() override {
    if (generation_ == disk_.generation_) disk_.locked_.erase(node_);
  }

 private:
  MemoryFileSystem& disk_;
  NodeId node_;
  std::uint64_t generation_;
};

MemoryFileSystem::MemoryFileSystem(std::uint64_t seed, Durability durability)
    : durability_(durability), numbers_(seed), clock_(startOfClock) {
  root_ = newNode(FileKind::folder);
}

MemoryFileSystem::~MemoryFileSystem() = default;

// ---- Paths.

const std::vector<std::string>& MemoryFileSystem::partsOf(const fs::path& path) const {
  auto [it, added] = parts_.try_emplace(path.native());
  if (added)
    for (const fs::path& part : path.lexically_normal()) {
      if (part == part.root_directory() && part.has_root_directory()) continue;
      std::string name = utf8OfPath(part);
      if (name.empty() || name == ".") continue;
      if (name == "..") {
        if (!it->second.empty()) it->second.pop_back();
        continue;
      }
      it->second.push_back(std::move(name));
    }
  return it->second;
}

MemoryFileSystem::Node* MemoryFileSystem::folderOf(const std::vector<std::string>& parts, size_t count,
                                                   NodeId* id) {
  NodeId at = root_;
  for (size_t i = 0; i < count; ++i) {
    const Node& folder = nodes_.at(at);
    if (folder.kind != FileKind::folder) return nullptr;
    auto entry = folder.entries.find(parts[i]);
    if (entry == folder.entries.end()) return nullptr;
    at = entry->second;
  }
  Node& folder = nodes_.at(at);
  if (folder.kind != FileKind::folder) return nullptr;
  if (id) *id = at;
  return &folder;
}

MemoryFileSystem::Place MemoryFileSystem::placeOf(const fs::path& path) {
  const std::vector<std::string>& parts = partsOf(path);
  Place place;
  if (parts.empty()) {  // the root itself
    place.node = &nodes_.at(root_);
    place.nodeId = root_;
    return place;
  }
  place.folder = folderOf(parts, parts.size() - 1, &place.folderId);
  place.name = parts.back();
  if (place.folder)
    if (auto entry = place.folder->entries.find(place.name); entry != place.folder->entries.end()) {
      place.nodeId = entry->second;
      place.node = &nodes_.at(entry->second);
    }
  return place;
}

const MemoryFileSystem::Node* MemoryFileSystem::nodeAt(const fs::path& path) const {
  return const_cast<MemoryFileSystem*>(this)->placeOf(path).node;
}

// ---- Changes.

MemoryFileSystem::NodeId MemoryFileSystem::newNode(FileKind kind) {
  NodeId id = nextId_++;
  Node& node = nodes_[id];
  node.kind = kind;
  node.modifiedNs = clock_;
  return id;
}

void MemoryFileSystem::change(Change names, bool durable) {
  for (const NameChange& name : names) {
    Node& folder = nodes_.at(name.folder);
    if (name.node)
      folder.entries[name.name] = *name.node;
    else
      folder.entries.erase(name.name);
    folder.modifiedNs = clock_;
    if (durable) makeDurable(name);
    noteChanged(name.folder, name.name);
  }
  if (!durable) pending_.push_back(std::move(names));
}

void MemoryFileSystem::makeDurable(const NameChange& name) {
  Node& folder = nodes_.at(name.folder);
  if (name.node)
    folder.durableEntries[name.name] = *name.node;
  else
    folder.durableEntries.erase(name.name);
}

void MemoryFileSystem::writeThrough() {
  for (const Change& names : pending_)
    for (const NameChange& name : names) makeDurable(name);
  pending_.clear();
}

void MemoryFileSystem::noteChanged(NodeId folder, const std::string& name) {
  if (auto watched = watched_.find(folder); watched != watched_.end()) watched->second.push_back(name);
}

void MemoryFileSystem::writeTo(NodeId id, const fs::path& path, const std::string& bytes) {
  Node& node = nodes_.at(id);
  std::string part = bytes;
  const bool tooMuch = spaceLimit_ && usedBytes() + static_cast<long long>(bytes.size()) > *spaceLimit_;
  if (tooMuch) part.resize(static_cast<size_t>(std::max(0LL, *spaceLimit_ - usedBytes())));
  if (!node.changed) node.changedFrom = node.bytes.size();
  node.changed = true;
  node.bytes += part;
  node.modifiedNs = clock_;
  const Place place = placeOf(path);
  if (place.nodeId == id) noteChanged(place.folderId, place.name);
  if (tooMuch) raise(Fault::noSpace, atWriteFile, path, "cannot write");
}

void MemoryFileSystem::emptyFile(NodeId id) {
  Node& node = nodes_.at(id);
  node.bytes.clear();
  node.changed = true;
  node.changedFrom = 0;
  node.flushFailed = false;
  node.modifiedNs = clock_;
}

long long MemoryFileSystem::usedBytes() const {
  long long used = 0;
  std::vector<NodeId> folders{root_};
  std::set<NodeId> seen;
  while (!folders.empty()) {
    const Node& folder = nodes_.at(folders.back());
    folders.pop_back();
    for (const auto& [name, id] : folder.entries) {
      if (!seen.insert(id).second) continue;
      const Node& node = nodes_.at(id);
      if (node.kind == FileKind::folder)
        folders.push_back(id);
      else
        used += static_cast<long long>(node.bytes.size());
    }
  }
  return used;
}

// ---- Calls: recorded, failed, cut.

bool MemoryFileSystem::begin(Operation operation, const fs::path& path) {
  if (down_) return false;
  Access access{operation, nameOf(path), path.lexically_normal().generic_string()};
  if (cutAfter_ && (*cutAfter_)-- <= 0) {
    cutAfter_.reset();
    down_ = true;
    cutCall_ = std::move(access);
    if (whenCut_) whenCut_();
    if (cutStops_ == CutStops::byThrowing) throw PowerCut{};
    return false;
  }
  accesses_.push_back(std::move(access));
  if (beforeEachCall_) beforeEachCall_(accesses_.back());
  return true;
}

std::optional<Fault> MemoryFileSystem::takeFault(Operation operation, const std::string& name) {
  for (auto rule = faults_.begin(); rule != faults_.end(); ++rule) {
    if ((rule->operation != Operation::any && rule->operation != operation) ||
        (!rule->name.empty() && rule->name != name))
      continue;
    if (rule->skip > 0) {
      --rule->skip;
      continue;
    }
    Fault fault = rule->fault;
    if (rule->times > 0 && --rule->times == 0) faults_.erase(rule);
    return fault;
  }
  return std::nullopt;
}

void MemoryFileSystem::raise(Fault fault, int counter, const fs::path& path, const std::string& what,
                             bool wholePath) {
  FaultFacts facts = factsOf(fault);
  raiseError(facts.code, counter,
             FileFailure{path, what, facts.words, std::make_error_code(facts.condition), wholePath});
}

void MemoryFileSystem::raiseListing(Fault fault, const fs::path& dir) {
  raise(fault, atOpenSavedGame, dir, "cannot list", true);
}

// ---- The test's helpers.

void MemoryFileSystem::addFolder(const fs::path& dir) {
  const std::vector<std::string> parts = partsOf(dir);
  NodeId at = root_;
  for (const std::string& part : parts) {
    Node& folder = nodes_.at(at);
    auto entry = folder.entries.find(part);
    if (entry != folder.entries.end() && nodes_.at(entry->second).kind == FileKind::folder) {
      at = entry->second;
      continue;
    }
    NodeId made = newNode(FileKind::folder);
    change({{at, part, made}}, true);
    at = made;
  }
}

void MemoryFileSystem::write(const fs::path& path, std::string bytes) {
  addFolder(path.parent_path());
  Place place = placeOf(path);
  if (place.node && place.node->kind == FileKind::regular) {
    place.node->bytes = place.node->durable = std::move(bytes);
    place.node->changed = place.node->flushFailed = false;
    place.node->modifiedNs = clock_;
    noteChanged(place.folderId, place.name);
    return;
  }
  NodeId made = newNode(FileKind::regular);
  nodes_.at(made).bytes = nodes_.at(made).durable = std::move(bytes);
  change({{place.folderId, place.name, made}}, true);
}

void MemoryFileSystem::addSpecial(const fs::path& path, FileKind kind) {
  addFolder(path.parent_path());
  Place place = placeOf(path);
  change({{place.folderId, place.name, newNode(kind)}}, true);
}

std::optional<std::string> MemoryFileSystem::read(const fs::path& path) const {
  const Node* node = nodeAt(path);
  if (!node || node->kind != FileKind::regular) return std::nullopt;
  return node->bytes;
}

bool MemoryFileSystem::has(const fs::path& path) const { return nodeAt(path) != nullptr; }

FileKind MemoryFileSystem::kindAt(const fs::path& path) const {
  const Node* node = nodeAt(path);
  return node ? node->kind : FileKind::missing;
}

void MemoryFileSystem::remove(const fs::path& path) {
  Place place = placeOf(path);
  if (place.node && place.folder) change({{place.folderId, place.name, std::nullopt}}, true);
}

std::map<std::string, std::optional<std::string>> MemoryFileSystem::entries(const fs::path& dir) const {
  std::map<std::string, std::optional<std::string>> found;
  const Node* folder = nodeAt(dir);
  if (folder && folder->kind == FileKind::folder)
    for (const auto& [name, id] : folder->entries) {
      const Node& node = nodes_.at(id);
      found[name] = node.kind == FileKind::regular ? std::optional(node.bytes) : std::nullopt;
    }
  return found;
}

void MemoryFileSystem::setModified(const fs::path& path, long long ns) {
  Place place = placeOf(path);
  if (place.node) place.node->modifiedNs = ns;
}

void MemoryFileSystem::setAccess(const fs::path& path, const FileAccess& access) {
  Place place = placeOf(path);
  if (place.node) place.node->access = access;
}

void MemoryFileSystem::inject(FaultRule rule) { faults_.push_back(std::move(rule)); }

std::vector<std::string> MemoryFileSystem::takeChanges(const fs::path& dir) {
  Place place = placeOf(dir);
  if (!place.node || place.node->kind != FileKind::folder) return {};
  std::vector<std::string> names;
  names.swap(watched_[place.nodeId]);
  return names;
}

// ---- Power cuts.

std::string MemoryFileSystem::afterPowerCut(const Node& file, std::mt19937_64& random) const {
  if (!file.changed) return file.durable;
  const std::string& now = file.bytes;
  const size_t from = std::min(file.changedFrom, now.size());
  switch (random() % 5) {
    case 0:  // all the new bytes there
      return now;
    case 1:  // none of them
      return file.durable;
    case 2:  // cut short in what changed
      return now.substr(0, from + static_cast<size_t>(random() % (now.size() - from + 1)));
    case 3:  // its new size, zeros where the new bytes were
      return now.substr(0, from) + std::string(now.size() - from, '\0');
    default: {  // torn: each block of what changed new or zeros
      std::string torn = now;
      for (size_t block = from - from % blockSize; block < torn.size(); block += blockSize)
        if (random() % 2)
          for (size_t at = std::max(block, from); at < std::min(block + blockSize, torn.size()); ++at)
            torn[at] = '\0';
      return torn;
    }
  }
}

void MemoryFileSystem::restart(std::mt19937_64& random) {
  down_ = true;
  for (const Change& names : pending_)
    if (random() % 2)
      for (const NameChange& name : names) makeDurable(name);
  pending_.clear();
  // What is left is what the durable names reach.
  std::set<NodeId> seen{root_};
  std::vector<NodeId> folders{root_};
  while (!folders.empty()) {
    Node& folder = nodes_.at(folders.back());
    folders.pop_back();
    folder.entries = folder.durableEntries;
    for (const auto& [name, id] : folder.entries) {
      if (!seen.insert(id).second) continue;
      Node& node = nodes_.at(id);
      if (node.kind == FileKind::folder) {
        folders.push_back(id);
      } else if (node.kind == FileKind::regular) {
        node.durable = node.bytes = afterPowerCut(node, random);
        node.changed = node.flushFailed = false;
      }
    }
  }
  std::erase_if(nodes_, [&](const auto& node) { return !seen.count(node.first); });
  std::erase_if(watched_, [&](const auto& folder) { return !seen.count(folder.first); });
  for (auto& [folder, names] : watched_) names.clear();
  locked_.clear();
  writers_.clear();
  ++generation_;
  cutAfter_.reset();
  down_ = false;
}

void MemoryFileSystem::writeBack() {
  writeThrough();
  for (auto& [id, node] : nodes_)
    if (node.kind == FileKind::regular && !node.flushFailed) {
      node.durable = node.bytes;
      node.changed = false;
    }
}

void MemoryFileSystem::revive() {
  locked_.clear();
  writers_.clear();  // a killed process holds no file open
  ++generation_;
  cutAfter_.reset();
  down_ = false;
}

// ---- The file system's calls.

FileStart MemoryFileSystem::readFileStart(const fs::path& path, long long count, int counter) {
  if (!begin(Operation::read, path)) return {};
  if (std::optional<Fault> fault = takeFault(Operation::read, nameOf(path)))
    raise(*fault, counter, path, "cannot open");
  FileStart start;
  const Node* node = nodeAt(path);
  if (!node || node->kind != FileKind::regular) return start;  // missing, a folder, a pipe
  start.exists = true;
  start.length = static_cast<long long>(node->bytes.size());
  start.bytes = node->bytes.substr(0, static_cast<size_t>(std::max(0LL, count)));
  return start;
}

WholeFile MemoryFileSystem::readUpTo(const fs::path& path, long long maxBytes, Writers writers) {
  if (!begin(Operation::read, path)) return {};
  if (std::optional<Fault> fault = takeFault(Operation::read, nameOf(path)))
    raise(*fault, atOpenSavedGame, path, "cannot open");
  WholeFile file;
  Place place = placeOf(path);
  const Node* node = place.node;
  if (!node || node->kind != FileKind::regular) return file;
  file.before = {static_cast<long long>(node->bytes.size()), node->modifiedNs};
  if (file.before.size > maxBytes) return tooLargeToRead(std::move(file));
  if (writers == Writers::refused && durability_ == Durability::windows && writers_.count(place.nodeId)) {
    file.exists = file.inUse = true;
    return file;
  }
  if (whileReading_) whileReading_(path);
  node = nodeAt(path);
  if (!node || node->kind != FileKind::regular) return file;
  if (static_cast<long long>(node->bytes.size()) > maxBytes) return tooLargeToRead(std::move(file));
  file.bytes = node->bytes;
  file.exists = true;
  file.after = {static_cast<long long>(node->bytes.size()), node->modifiedNs};
  return file;
}

std::optional<std::vector<FolderEntry>> MemoryFileSystem::list(const fs::path& dir) {
  if (!begin(Operation::list, dir)) return std::nullopt;
  if (std::optional<Fault> fault = takeFault(Operation::list, nameOf(dir))) raiseListing(*fault, dir);
  const Node* folder = nodeAt(dir);
  if (!folder) return std::nullopt;
  if (folder->kind != FileKind::folder) raiseListing(Fault::notADirectory, dir);
  std::vector<FolderEntry> found;
  for (const auto& [name, id] : folder->entries) {
    FileKind kind = nodes_.at(id).kind;
    found.push_back({name, kind, kind == FileKind::danglingLink || kind == FileKind::linkLoop});
  }
  if (shuffleListings_) std::shuffle(found.begin(), found.end(), numbers_);
  return found;
}

std::optional<FileFailure> MemoryFileSystem::listingFailure(const fs::path& dir) {
  auto failure = [&](const char* words, std::errc condition) {
    return FileFailure{dir, "cannot list", words, std::make_error_code(condition), true};
  };
  if (!begin(Operation::list, dir)) return std::nullopt;
  if (std::optional<Fault> fault = takeFault(Operation::list, nameOf(dir))) {
    FaultFacts facts = factsOf(*fault);
    return failure(facts.words, facts.condition);
  }
  const Node* folder = nodeAt(dir);
  if (!folder) return failure("No such file or directory", std::errc::no_such_file_or_directory);
  if (folder->kind != FileKind::folder) return failure("Not a directory", std::errc::not_a_directory);
  return std::nullopt;
}

FileInfo MemoryFileSystem::stat(const fs::path& path) {
  if (!begin(Operation::stat, path)) return {};
  if (std::optional<Fault> fault = takeFault(Operation::stat, nameOf(path)))
    raise(*fault, atOpenSavedGame, path, "cannot look it up");
  FileInfo info;
  const Node* node = nodeAt(path);
  if (!node) return info;
  info.kind = node->kind;
  info.link = node->kind == FileKind::danglingLink || node->kind == FileKind::linkLoop;
  info.stamp = {static_cast<long long>(node->bytes.size()), node->modifiedNs};
  info.access = node->access;
  return info;
}

std::unique_ptr<OutputFile> MemoryFileSystem::openFile(const fs::path& path, OutputMode mode, bool* created) {
  if (!begin(Operation::create, path)) return std::make_unique<MemoryOutputFile>(*this, 0, path);
  if (std::optional<Fault> fault = takeFault(Operation::create, nameOf(path)))
    raise(*fault, atCreateFile, path, "cannot create");
  Place place = placeOf(path);
  if (!place.folder) raise(Fault::notFound, atCreateFile, path, "cannot create");
  if (place.node) {
    if (place.node->kind == FileKind::folder) raise(Fault::isADirectory, atCreateFile, path, "cannot create");
    if (place.node->kind != FileKind::regular)
      raise(Fault::accessDenied, atCreateFile, path, "cannot create");
    if (mode == OutputMode::createNew) raise(Fault::exists, atCreateFile, path, "cannot create");
    if (created) *created = false;
    if (mode == OutputMode::replace) emptyFile(place.nodeId);
    return std::make_unique<MemoryOutputFile>(*this, place.nodeId, path);
  }
  NodeId made = newNode(FileKind::regular);
  nodes_.at(made).changed = true;  // a file made and never flushed comes back empty, if at all
  change({{place.folderId, place.name, made}});
  if (created) *created = true;
  return std::make_unique<MemoryOutputFile>(*this, made, path);
}

std::unique_ptr<OutputFile> MemoryFileSystem::openStream(const fs::path& path) {
  if (begin(Operation::create, path)) raise(Fault::noDevice, atCreateFile, path, "cannot open");
  return std::make_unique<MemoryOutputFile>(*this, 0, path);
}

// Answered as openFile's checks, with its injected failure, but no record
// of its own: it touches nothing.
void MemoryFileSystem::checkReplaceable(const fs::path& path) {
  if (down_) return;
  if (std::optional<Fault> fault = takeFault(Operation::create, nameOf(path)))
    raise(*fault, atCreateFile, path, "cannot create");
  Place place = placeOf(path);
  if (!place.folder) raise(Fault::notFound, atCreateFile, path, "cannot create");
  if (place.node && place.node->kind == FileKind::folder)
    raise(Fault::isADirectory, atCreateFile, path, "cannot create");
}

// No links and no devices here: a folder is the one place that cannot
// take a document.
OutputPlace MemoryFileSystem::outputPlace(const fs::path& path) {
  const Node* node = nodeAt(path);
  if (node && node->kind == FileKind::folder) raiseNotWritable(path, fileKindWords(FileKind::folder));
  return {OutputPlace::Kind::file, path};
}

bool MemoryFileSystem::createFolder(const fs::path& dir) {
  if (!begin(Operation::makeFolder, dir)) return false;
  if (std::optional<Fault> fault = takeFault(Operation::makeFolder, nameOf(dir)))
    raise(*fault, atCreateFile, dir, "cannot create the folder");
  Place place = placeOf(dir);
  if (place.node) return false;
  if (!place.folder) raise(Fault::notFound, atCreateFile, dir, "cannot create the folder");
  change({{place.folderId, place.name, newNode(FileKind::folder)}});
  return true;
}

bool MemoryFileSystem::renameNoReplace(const fs::path& from, const fs::path& to) {
  if (!begin(Operation::rename, to)) return false;
  if (std::optional<Fault> fault = takeFault(Operation::rename, nameOf(to)))
    raise(*fault, atWriteFile, to, "cannot put in place");
  Place source = placeOf(from);
  Place target = placeOf(to);
  if (!source.node || !target.folder) raise(Fault::notFound, atWriteFile, to, "cannot put in place");
  if (target.node) return false;
  change({{source.folderId, source.name, std::nullopt}, {target.folderId, target.name, source.nodeId}});
  if (durability_ == Durability::windows) writeThrough();
  return true;
}

void MemoryFileSystem::renameReplacing(const fs::path& from, const fs::path& to) {
  if (!begin(Operation::rename, to)) return;
  if (std::optional<Fault> fault = takeFault(Operation::rename, nameOf(to)))
    raise(*fault, atWriteFile, to, "cannot put in place");
  Place source = placeOf(from);
  Place target = placeOf(to);
  if (!source.node || !target.folder) raise(Fault::notFound, atWriteFile, to, "cannot put in place");
  if (target.node && target.node->kind == FileKind::folder)
    raise(Fault::isADirectory, atWriteFile, to, "cannot put in place");
  if (source.nodeId == target.nodeId) return;
  change({{source.folderId, source.name, std::nullopt}, {target.folderId, target.name, source.nodeId}});
  if (durability_ == Durability::windows) writeThrough();
}

void MemoryFileSystem::flushFolder(const fs::path& dir) {
  if (!begin(Operation::flushFolder, dir)) return;
  if (std::optional<Fault> fault = takeFault(Operation::flushFolder, nameOf(dir)))
    raise(*fault, atWriteFile, dir, "cannot flush the folder to the disk");
  Place place = placeOf(dir);
  if (!place.node || place.node->kind != FileKind::folder)
    raise(Fault::notFound, atWriteFile, dir, "cannot open the folder");
  if (durability_ == Durability::windows) return;  // a folder cannot be flushed there
  for (Change& names : pending_)
    std::erase_if(names, [&](const NameChange& name) {
      if (name.folder != place.nodeId) return false;
      makeDurable(name);
      return true;
    });
  std::erase_if(pending_, [](const Change& names) { return names.empty(); });
}

bool MemoryFileSystem::deleteFile(const fs::path& path) {
  if (!begin(Operation::remove, path)) return false;
  if (takeFault(Operation::remove, nameOf(path))) return false;
  Place place = placeOf(path);
  if (!place.node || place.node->kind == FileKind::folder) return false;
  change({{place.folderId, place.name, std::nullopt}});
  return true;
}

bool MemoryFileSystem::deleteFolder(const fs::path& dir) {
  if (!begin(Operation::remove, dir)) return false;
  if (takeFault(Operation::remove, nameOf(dir))) return false;
  Place place = placeOf(dir);
  if (!place.node || !place.folder || place.node->kind != FileKind::folder || !place.node->entries.empty())
    return false;
  change({{place.folderId, place.name, std::nullopt}});
  return true;
}

std::unique_ptr<FileLock> MemoryFileSystem::lockFile(const fs::path& path) {
  if (!begin(Operation::lock, path)) return nullptr;
  if (std::optional<Fault> fault = takeFault(Operation::lock, nameOf(path)))
    raise(*fault, atCreateFile, path, "cannot open the lock");
  Place place = placeOf(path);
  if (!place.folder) raise(Fault::notFound, atCreateFile, path, "cannot open the lock");
  if (!place.node) {
    NodeId made = newNode(FileKind::regular);
    change({{place.folderId, place.name, made}});
    place = placeOf(path);
  }
  // One process, one thread: a second lock would wait for ever.
  if (!locked_.insert(place.nodeId).second)
    throw std::logic_error("the lock " + utf8OfPath(path) +
                           " is taken twice: the program would wait for itself");
  return std::make_unique<MemoryLock>(*this, place.nodeId);
}

}  // namespace km::test
