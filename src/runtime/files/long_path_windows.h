// Paths of any length for the Windows API, and a folder listed through it.
//
// The API takes a path as it is only up to MAX_PATH (260 UTF-16 units, and
// less for a folder that files are to be made in); a longer one must be in
// its extended form, "\\?\C:\..." or "\\?\UNC\server\share\...", which
// takes no relative path, no "." or ".." and no '/': it is made absolute
// (GetFullPathNameW) first. The C runtime's folder listing, which
// std::filesystem uses here, takes no long path in any form: folders are
// listed with FindFirstFileExW instead.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace km {

// path made whole as the system reads it (GetFullPathNameW); nothing when
// it cannot be.
inline std::optional<std::wstring> fullPath(const std::wstring& given) {
  DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  DWORD length = GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return std::nullopt;
  full.resize(length);
  return full;
}

// path as the Windows API takes it whatever its length.
inline std::wstring apiPath(const std::filesystem::path& path) {
  const std::wstring& given = path.native();
  constexpr std::size_t longFrom = MAX_PATH - 12;  // room for an 8.3 name, as CreateDirectoryW asks
  if (given.size() < longFrom || given.starts_with(L"\\\\?\\")) return given;
  std::optional<std::wstring> whole = fullPath(given);
  if (!whole) return given;
  const std::wstring& full = *whole;
  if (full.starts_with(L"\\\\?\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// The entries of dir but "." and "..", in the order the system gives
// them; false, with GetLastError() telling why, when dir cannot be listed
// (ERROR_FILE_NOT_FOUND for an empty listing is no failure).
inline bool listFolderEntries(const std::filesystem::path& dir, std::vector<WIN32_FIND_DATAW>& entries) {
  WIN32_FIND_DATAW entry;
  HANDLE listing = FindFirstFileExW(apiPath(dir / L"*").c_str(), FindExInfoBasic, &entry,
                                    FindExSearchNameMatch, nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") entries.push_back(entry);
  } while (FindNextFileW(listing, &entry));
  DWORD error = GetLastError();
  FindClose(listing);
  SetLastError(error);
  return error == ERROR_NO_MORE_FILES;
}

// What a listed entry is, a link (reparse point) taken as what it leads to.
enum class EntryKind { regular, folder, device, danglingLink };
inline EntryKind entryKind(const std::filesystem::path& dir, const WIN32_FIND_DATAW& entry) {
  DWORD attributes = entry.dwFileAttributes;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    attributes = GetFileAttributesW(apiPath(dir / entry.cFileName).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::danglingLink;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::device;
  return EntryKind::regular;
}

}  // namespace km
