// The regular files of one folder, looked up by name as the program matches
// names: without regard to letter case, an exact-case match first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace km {

// A file name in the form names are matched in, letter case aside: ASCII
// capitals made small, every other byte as it is.
std::string foldCase(std::string name);
// Whether name ends in ending, letter case aside.
bool endsWithFolded(const std::string& name, std::string_view ending);

// The regular files of one folder, looked up by name without regard to
// letter case; an exact-case match wins, otherwise the first in byte order.
// This program's temporary files are no one's data and are left out.
class FolderIndex {
 public:
  // An index of these regular-file names.
  explicit FolderIndex(std::vector<std::string> names);
  // A folder that cannot be listed (search but no read permission): every
  // name is answered as itself, and the caller's open tells.
  static FolderIndex unlisted() { return FolderIndex(); }

  std::optional<std::string> find(const std::string& name) const;
  // How many different names find can answer that end in suffix, letter
  // case aside (names that differ only in case count once); a folder that
  // cannot be listed may answer any name, so has the most there can be.
  size_t countEndingWith(const std::string& suffix) const;

 private:
  FolderIndex() = default;
  // For each case-folded form, the first of its names in byte order and how
  // many names have it.
  struct Matches {
    size_t first;
    size_t count;
  };
  std::vector<std::string> names_;
  std::unordered_map<std::string, Matches> byFoldedName_;
  bool listed_ = false;
};

}  // namespace km
