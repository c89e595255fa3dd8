// Temporary file names made and told apart.
#include "runtime/files/temporary_names.h"

#include <cstdio>
#include <string>

namespace km {

namespace {

constexpr std::string_view temporaryMark = ".kestrel-";
constexpr size_t temporaryMarkDigits = 16;

}  // namespace

std::filesystem::path temporaryPathFor(const std::filesystem::path& path, std::uint64_t number) {
  char digits[temporaryMarkDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(number));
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

}  // namespace km
