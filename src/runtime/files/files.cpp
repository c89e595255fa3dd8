// The platform-neutral parts of the file services: name matching, byte reads
// from a file's start, and lines written through with CR LF.
#include "runtime/files/files.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/values.h"

namespace km {

std::string foldCase(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::error_code FileSystem::listingError(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::directory_iterator listing(dir, error);
  return error;
}

const char* specialFileWords(SpecialFile::Kind kind) {
  switch (kind) {
    case SpecialFile::Kind::folder:
      return "a directory";
    case SpecialFile::Kind::namedPipe:
      return "a named pipe (FIFO)";
    case SpecialFile::Kind::device:
      return "a device";
    case SpecialFile::Kind::socket:
      return "a socket";
    case SpecialFile::Kind::danglingLink:
      return "a dangling link";
    case SpecialFile::Kind::linkLoop:
      return "a link loop";
    case SpecialFile::Kind::other:
      break;
  }
  return "not a regular file";
}

const SpecialFile* findSpecialFile(const std::vector<SpecialFile>& specials, const std::string& name) {
  const SpecialFile* found = nullptr;
  std::string folded = foldCase(name);
  for (const SpecialFile& special : specials) {
    if (special.name == name) return &special;
    if (!found && foldCase(special.name) == folded) found = &special;
  }
  return found;
}

std::vector<SpecialFile> FileSystem::specialFiles(const std::filesystem::path& dir) {
  return listSpecialFiles(dir);
}

std::vector<SpecialFile> listSpecialFiles(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::vector<SpecialFile> specials;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::error_code statusError;
    fs::file_status status = it->symlink_status(statusError);
    if (statusError) continue;
    if (fs::is_symlink(status)) {
      status = fs::status(it->path(), statusError);
      if (statusError == std::errc::too_many_symbolic_link_levels) {
        specials.push_back({utf8OfPath(it->path().filename()), SpecialFile::Kind::linkLoop});
        continue;
      }
      if (statusError || status.type() == fs::file_type::not_found) {
        specials.push_back({utf8OfPath(it->path().filename()), SpecialFile::Kind::danglingLink});
        continue;
      }
    }
    SpecialFile::Kind kind;
    switch (status.type()) {
      case fs::file_type::regular:
        continue;
      case fs::file_type::directory:
        kind = SpecialFile::Kind::folder;
        break;
      case fs::file_type::fifo:
        kind = SpecialFile::Kind::namedPipe;
        break;
      case fs::file_type::block:
      case fs::file_type::character:
        kind = SpecialFile::Kind::device;
        break;
      case fs::file_type::socket:
        kind = SpecialFile::Kind::socket;
        break;
      default:
        kind = SpecialFile::Kind::other;
    }
    specials.push_back({utf8OfPath(it->path().filename()), kind});
  }
  return specials;
}

// Hashed, not sorted: start-up indexes a folder of hundreds of slot and
// report files and asks it for 200 names.
FolderIndex::FolderIndex(std::vector<std::string> names) : names_(std::move(names)), listed_(true) {
  std::erase_if(names_,
                [](const std::string& name) { return name.starts_with('.') && isTemporaryFileName(name); });
  byFoldedName_.reserve(names_.size());
  for (size_t i = 0; i < names_.size(); ++i) {
    auto [it, added] = byFoldedName_.try_emplace(foldCase(names_[i]), Matches{i, 1});
    if (added) continue;
    ++it->second.count;
    if (names_[i] < names_[it->second.first]) it->second.first = i;
  }
}

std::optional<std::string> FolderIndex::find(const std::string& name) const {
  if (!listed_) return name;
  auto it = byFoldedName_.find(foldCase(name));
  if (it == byFoldedName_.end()) return std::nullopt;
  const std::string& first = names_[it->second.first];
  // Several names differ only in case (a case-sensitive file system): the
  // exact one wins if it is there.
  if (it->second.count > 1 && first != name && std::find(names_.begin(), names_.end(), name) != names_.end())
    return name;
  return first;
}

size_t FolderIndex::countEndingWith(const std::string& suffix) const {
  if (!listed_) return std::numeric_limits<size_t>::max();
  const std::string folded = foldCase(suffix);
  return static_cast<size_t>(std::count_if(byFoldedName_.begin(), byFoldedName_.end(),
                                           [&](const auto& entry) { return entry.first.ends_with(folded); }));
}

std::string ByteFile::readBytes(long long position, int count) const {
  if (position < 0 || count <= 0 || position >= static_cast<long long>(bytes_.size())) return {};
  return bytes_.substr(static_cast<size_t>(position), static_cast<size_t>(count));
}

std::string firstRecord(const FileStart& file, int recordLength) {
  std::string record = file.bytes.substr(0, static_cast<size_t>(recordLength));
  record.resize(static_cast<size_t>(recordLength), '\0');
  return record;
}

namespace {
constexpr size_t textOutputBlock = 64 * 1024;  // what may wait before it is written
}  // namespace

TextOutput::~TextOutput() {
  try {
    flush();
  } catch (const RuntimeError&) {  // a fault is already on its way, or the caller did not close
  }
}

void TextOutput::writeLine(const std::string& text) {
  if (!file_) raiseError(errBadFileMode, atWriteFile, name_ + ": not open");
  waiting_ += text;
  waiting_ += "\r\n";
  if (waiting_.size() >= textOutputBlock) flush();
}

void TextOutput::flush() {
  if (!file_ || waiting_.empty()) return;
  std::string bytes = std::move(waiting_);
  waiting_.clear();  // written or failed, never written twice
  file_->write(bytes);
}

void TextOutput::close() {
  flush();
  file_.reset();
}

std::vector<TextOutput> replaceTextFiles(FileSystem& files, const std::vector<std::filesystem::path>& paths) {
  std::vector<std::unique_ptr<OutputFile>> opened;
  std::vector<std::filesystem::path> created;  // to delete again should a later one fail
  try {
    for (const std::filesystem::path& path : paths) {
      bool isNew = false;
      opened.push_back(files.openForReplacing(path, isNew));
      if (isNew) created.push_back(path);
    }
  } catch (const RuntimeError&) {
    opened.clear();  // closed before they are deleted (Windows)
    for (const std::filesystem::path& path : created) files.deleteFile(path);
    throw;
  }
  std::vector<TextOutput> outputs;
  for (size_t i = 0; i < paths.size(); ++i) {
    opened[i]->empty();
    outputs.emplace_back(std::move(opened[i]), paths[i].filename().string());
  }
  return outputs;
}

std::filesystem::path finalLinkTarget(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  constexpr int mostLinks = 40;  // as the system follows them
  fs::path place = path;
  for (int links = 0; links <= mostLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(place, error)) || error) return place;
    fs::path target = fs::read_symlink(place, error);
    if (error) return place;
    place = target.is_absolute() ? target : place.parent_path() / target;
  }
  raiseNotWritable(path, specialFileWords(SpecialFile::Kind::linkLoop));
}

void raiseNotWritable(const std::filesystem::path& path, const std::string& what) {
  raiseError(errPathAccess, atCreateFile, utf8OfPath(path.filename()) + ": cannot create: it is " + what);
}

void FileSystem::renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (error)
    raiseError(errPathAccess, atWriteFile,
               to.filename().string() + ": cannot put in place: " + error.message());
}

namespace {

constexpr std::string_view temporaryMark = ".kestrel-";
constexpr size_t temporaryMarkDigits = 16;

}  // namespace

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
  std::random_device random;
  std::string digits;
  for (int i = 0; i < 2; ++i) {
    char word[9];
    std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(random()));
    digits += word;
  }
  // Put together as paths: a name in any script stays as it is on every platform.
  std::filesystem::path name = ".";
  name += path.filename();
  name += std::string(temporaryMark) + digits + ".tmp";
  return path.parent_path() / name;
}

bool isTemporaryFileName(std::string_view name) {
  constexpr std::string_view end = ".tmp";
  if (!name.starts_with('.') || !name.ends_with(end)) return false;
  name.remove_suffix(end.size());
  if (name.size() < temporaryMarkDigits) return false;
  std::string_view digits = name.substr(name.size() - temporaryMarkDigits);
  name.remove_suffix(temporaryMarkDigits);
  return name.size() > 1 + temporaryMark.size() && name.ends_with(temporaryMark) &&
         digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

void FileSystem::removeStaleTemporaryFiles(const std::filesystem::path& dir, std::chrono::seconds age) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_time_type now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (!isTemporaryFileName(utf8OfPath(it->path().filename()))) continue;
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || entryError) continue;
    fs::file_time_type changed = it->last_write_time(entryError);
    if (!entryError && now - changed > age) deleteFile(it->path());
  }
}

TemporaryFile::TemporaryFile(FileSystem& files, std::filesystem::path path)
    : files_(files), path_(std::move(path)), temporary_(temporaryPathFor(path_)) {
  try {
    registration_.emplace(temporary_, TemporaryPath::Kind::file,
                          [&] { asFinalFile([&] { file_ = files_.createFile(temporary_); }); });
  } catch (const RuntimeError&) {
    temporary_.clear();  // nothing made, nothing to delete
    throw;
  }
}

TemporaryFile::~TemporaryFile() { discard(); }

template <typename Step>
void TemporaryFile::asFinalFile(Step step) {
  try {
    step();
  } catch (const RuntimeError& error) {
    std::string detail = error.what();
    std::string temporaryName = utf8OfPath(temporary_.filename());
    if (size_t at = detail.find(temporaryName); at != std::string::npos && !temporaryName.empty())
      detail.replace(at, temporaryName.size(), utf8OfPath(path_.filename()));
    raiseError(error.code, error.counter, detail);
  }
}

void TemporaryFile::write(const std::string& bytes) {
  if (!file_) raiseError(errBadFileMode, atWriteFile, utf8OfPath(path_.filename()) + ": not open");
  asFinalFile([&] { file_->write(bytes); });
}

void TemporaryFile::putInPlace() {
  file_.reset();
  if (temporary_.empty())
    raiseError(errBadFileMode, atWriteFile, utf8OfPath(path_.filename()) + ": not open");
  try {
    registration_->settle([&] { files_.renameFile(temporary_, path_); });
  } catch (const RuntimeError&) {
    discard();
    throw;
  }
  temporary_.clear();
  registration_.reset();
}

void TemporaryFile::discard() {
  file_.reset();
  if (!temporary_.empty()) registration_->settle([&] { files_.deleteFile(temporary_); });
  temporary_.clear();
  registration_.reset();
}

void writeFilesWhole(FileSystem& files,
                     const std::vector<std::pair<std::filesystem::path, std::string>>& contents) {
  std::vector<std::unique_ptr<TemporaryFile>> temporaries;  // deleted when not put in place
  for (const auto& [path, bytes] : contents) {
    temporaries.push_back(std::make_unique<TemporaryFile>(files, path));
    temporaries.back()->write(bytes);
  }
  for (const auto& [path, bytes] : contents) files.checkReplaceable(path);
  for (const std::unique_ptr<TemporaryFile>& temporary : temporaries) temporary->putInPlace();
}

}  // namespace km
