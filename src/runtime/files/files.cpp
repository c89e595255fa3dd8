// Byte reads from a file's start, lines ended by CR LF gathered into large writes,
// and files written whole under a temporary name.
#include "runtime/files/files.h"

#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/values.h"

namespace km {

std::string ByteFile::readBytes(long long position, int count) const {
  if (position < 0 || count <= 0 || position >= static_cast<long long>(bytes_.size())) return {};
  return bytes_.substr(static_cast<size_t>(position), static_cast<size_t>(count));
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
  if (!file_) raiseError(errBadFileMode, atWriteFile, FileFailure{pathFromUtf8(name_), "not open"});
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
      opened.push_back(files.openFile(path, OutputMode::keep, &isNew));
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
  raiseNotWritable(path, fileKindWords(FileKind::linkLoop));
}

void raiseNotWritable(const std::filesystem::path& path, const std::string& what) {
  raiseError(errPathAccess, atCreateFile, FileFailure{path, "cannot create", "it is " + what});
}

TemporaryFile::TemporaryFile(FileSystem& files, std::filesystem::path path)
    : files_(files), path_(std::move(path)), temporary_(temporaryPathFor(path_, files.randomNumber())) {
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
    if (error.file && error.file->path == temporary_) throw error.about(path_);
    throw;
  }
}

void TemporaryFile::write(const std::string& bytes) {
  if (!file_) raiseError(errBadFileMode, atWriteFile, FileFailure{path_, "not open"});
  asFinalFile([&] { file_->write(bytes); });
}

void TemporaryFile::putInPlace() {
  if (temporary_.empty() || !file_) raiseError(errBadFileMode, atWriteFile, FileFailure{path_, "not open"});
  try {
    asFinalFile([&] { file_->close(); });  // a write the close reports failed keeps the old file
    file_.reset();
    registration_->settle([&] { files_.renameReplacing(temporary_, path_); });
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
