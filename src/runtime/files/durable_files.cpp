// The parts of the durable file services that std::filesystem gives alike
// on every platform.
#include "runtime/files/durable_files.h"

#include <system_error>

#include "runtime/files/path_text.h"
#include "runtime/errors/runtime_error.h"

namespace km {

namespace fs = std::filesystem;

std::vector<std::string> DurableFiles::subfolders(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator listing(dir, error);
  if (error == std::errc::no_such_file_or_directory) return names;
  if (error)
    raiseError(errPathAccess, atOpenSavedGame, utf8OfPath(dir) + ": cannot list: " + error.message());
  for (const fs::directory_entry& entry : listing) {
    std::error_code typeError;
    if (entry.is_directory(typeError) && !entry.is_symlink(typeError))
      names.push_back(utf8OfPath(entry.path().filename()));
  }
  return names;
}

std::vector<std::string> DurableFiles::fileNames(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator listing(dir, error);
  if (error == std::errc::no_such_file_or_directory) return names;
  if (error)
    raiseError(errPathAccess, atOpenSavedGame, utf8OfPath(dir) + ": cannot list: " + error.message());
  for (const fs::directory_entry& entry : listing) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError)) names.push_back(utf8OfPath(entry.path().filename()));
  }
  return names;
}

bool DurableFiles::makeFolder(const fs::path& dir) {
  std::error_code error;
  bool made = fs::create_directories(dir, error);
  if (error)
    raiseError(errPathAccess, atCreateFile,
               utf8OfPath(dir.filename()) + ": cannot create the folder: " + error.message());
  return made;
}

void DurableFiles::replaceFile(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error)
    raiseError(errPathAccess, atWriteFile, utf8OfPath(to.filename()) + ": cannot put in place: " + error.message());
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

void DurableFiles::removeStaleFolders(const fs::path& dir,
                                      const std::function<bool(const std::string&)>& isOwnTemporary,
                                      std::chrono::seconds age) noexcept {
  std::error_code error;
  const fs::file_time_type now = fs::file_time_type::clock::now();
  for (fs::directory_iterator listing(dir, error), end; !error && listing != end; listing.increment(error)) {
    std::error_code entryError;
    if (!isOwnTemporary(utf8OfPath(listing->path().filename()))) continue;
    if (!listing->is_directory(entryError) || listing->is_symlink(entryError)) continue;
    fs::file_time_type changed = listing->last_write_time(entryError);
    if (!entryError && now - changed > age) removeOwnFolder(listing->path());
  }
}

}  // namespace km
