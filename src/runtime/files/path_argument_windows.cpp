// Paths on the command line on Windows, read as the system reads them, so
// that every option takes the forms a Windows user types.
#include <string>

#include "runtime/files/long_path_windows.h"
#include "runtime/files/path_argument.h"
#include "runtime/files/path_text.h"

namespace km {

namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "D:": the drive's current folder, as the system keeps it.
bool isDriveAlone(const std::wstring& path) {
  return path.size() == 2 && path[1] == L':' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

// The last name without the blanks and dots after it; "." and "..", and a
// name of nothing else, stay.
void dropTrailingBlanksAndDots(std::wstring& path) {
  std::size_t start = path.size();
  while (start > 0 && !isSeparator(path[start - 1]) && path[start - 1] != L':') --start;
  std::wstring_view name(path.data() + start, path.size() - start);
  if (name == L"." || name == L"..") return;
  std::size_t end = name.find_last_not_of(L" .");
  if (end == std::wstring_view::npos) return;
  path.resize(start + end + 1);
}

}  // namespace

std::filesystem::path argumentPath(const std::string& text) {
  std::wstring path = pathFromUtf8(text).native();
  if (path.size() > 1 && path.back() == L'"') path.back() = L'\\';
  if (path.starts_with(L"\\\\?\\")) return path;
  if (isDriveAlone(path)) return fullPath(path).value_or(path);
  dropTrailingBlanksAndDots(path);
  return path;
}

}  // namespace km
