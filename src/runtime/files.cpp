// The platform-neutral parts of the file services: name matching, byte reads
// from a file's start, and lines written through with CR LF.
#include "runtime/files.h"

#include <algorithm>

#include "runtime/runtime_error.h"

namespace km {

namespace {

std::string foldCase(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

FolderIndex::FolderIndex(const std::vector<std::string>& names) : listed_(true) {
  for (const std::string& name : names) byFoldedName_[foldCase(name)].push_back(name);
  for (auto& [folded, sameNames] : byFoldedName_) std::sort(sameNames.begin(), sameNames.end());
}

std::optional<std::string> FolderIndex::find(const std::string& name) const {
  if (!listed_) return name;
  auto it = byFoldedName_.find(foldCase(name));
  if (it == byFoldedName_.end()) return std::nullopt;
  const std::vector<std::string>& names = it->second;
  if (std::find(names.begin(), names.end(), name) != names.end()) return name;
  return names.front();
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

void TextOutput::writeLine(const std::string& text) {
  if (!file_) raiseError(errBadFileMode, atWriteReport, name_ + ": not open");
  file_->write(text + "\r\n");
}

TextOutput createTextOutput(FileSystem& files, const std::filesystem::path& path) {
  return TextOutput(files.createFile(path), path.filename().string());
}

}  // namespace km
