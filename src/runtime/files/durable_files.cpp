// The parts of the durable file services that std::filesystem gives alike
// on every platform.
#include "runtime/files/durable_files.h"

#include <system_error>

#include "runtime/files/path_text.h"
#include "runtime/errors/runtime_error.h"

namespace km {

namespace fs = std::filesystem;

namespace {

// The names in a folder of the entries that `wanted` takes; a missing folder has none.
template <typename Wanted>
std::vector<std::string> namesIn(const fs::path& dir, Wanted wanted) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator listing(dir, error);
  if (error == std::errc::no_such_file_or_directory) return names;
  if (error)
    raiseError(errPathAccess, atOpenSavedGame, utf8OfPath(dir) + ": cannot list: " + error.message());
  for (const fs::directory_entry& entry : listing) {
    std::error_code typeError;
    if (wanted(entry, typeError)) names.push_back(utf8OfPath(entry.path().filename()));
  }
  return names;
}

}  // namespace

std::vector<std::string> DurableFiles::subfolders(const fs::path& dir) {
  return namesIn(dir, [](const fs::directory_entry& entry, std::error_code& error) {
    return entry.is_directory(error) && !entry.is_symlink(error);
  });
}

std::vector<std::string> DurableFiles::fileNames(const fs::path& dir) {
  return namesIn(dir, [](const fs::directory_entry& entry, std::error_code& error) {
    return entry.is_regular_file(error);
  });
}

WholeFile DurableFiles::readUpTo(const fs::path& path, long long maxBytes) {
  WholeFile file = readWhole(path);
  if (static_cast<long long>(file.bytes.size()) > maxBytes) return tooLargeToRead(std::move(file));
  return file;
}

bool DurableFiles::makeFolder(const fs::path& path) {
  const fs::path dir = path.has_filename() ? path : path.parent_path();  // "journal/" is "journal"
  std::error_code error;
  if (fs::is_directory(dir, error)) return false;
  // The folder's own parent must be there: a mistyped path makes no
  // folders anywhere.
  fs::path parent = dir.parent_path();
  if (parent.empty()) parent = ".";
  if (!fs::is_directory(parent, error)) {
    const bool drive = parent == parent.root_path() && parent.has_root_name();
    raiseError(errPathNotFound, atCreateFile,
               utf8OfPath(parent) + (drive ? ": no such drive" : ": no such folder"));
  }
  bool made = fs::create_directory(dir, error);
  if (error)
    raiseError(errPathAccess, atCreateFile,
               utf8OfPath(dir.filename()) + ": cannot create the folder: " + error.message());
  return made;
}

std::unique_ptr<FileLock> DurableFiles::lockFile(const fs::path&) { return nullptr; }

void DurableFiles::replaceFile(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error)
    raiseError(errPathAccess, atWriteFile,
               utf8OfPath(to.filename()) + ": cannot put in place: " + error.message());
}

void DurableFiles::removeOwnFolder(const fs::path& dir) noexcept {
  std::error_code error;
  for (fs::directory_iterator listing(dir, error), end; !error && listing != end; listing.increment(error)) {
    std::error_code ignored;
    fs::remove(listing->path(), ignored);
  }
  std::error_code ignored;
  fs::remove(dir, ignored);
}

void DurableFiles::removeIfStale(const fs::path& dir, std::chrono::seconds age) noexcept {
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(dir, error))) return;
  fs::file_time_type changed = fs::last_write_time(dir, error);
  if (!error && fs::file_time_type::clock::now() - changed > age) removeOwnFolder(dir);
}

}  // namespace km
