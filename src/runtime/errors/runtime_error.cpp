// A file's failure told in words.
#include "runtime/errors/runtime_error.h"

namespace km {

namespace {

std::string utf8Of(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string nameOf(const FileFailure& failure) {
  return utf8Of(failure.wholePath ? failure.path : failure.path.filename());
}

std::string wordsOf(const FileFailure& failure) {
  return failure.reason.empty() ? failure.action : failure.action + ": " + failure.reason;
}

}  // namespace

RuntimeError::RuntimeError(int code, int counter, FileFailure failure)
    : std::runtime_error(nameOf(failure) + ": " + wordsOf(failure)),
      code(code),
      counter(counter),
      file(std::move(failure)) {}

std::string RuntimeError::namedAs(const std::string& named) const {
  return file ? named + ": " + wordsOf(*file) : what();
}

std::string RuntimeError::wordsAfter(const std::filesystem::path& path) const {
  return file && file->path == path ? wordsOf(*file) : what();
}

RuntimeError RuntimeError::about(const std::filesystem::path& path, const std::string& action) const {
  FileFailure failure = file ? *file : FileFailure({}, what());
  if (file && !action.empty()) failure.action = action;
  failure.path = path;
  failure.wholePath = false;
  return RuntimeError(code, counter, std::move(failure));
}

}  // namespace km
