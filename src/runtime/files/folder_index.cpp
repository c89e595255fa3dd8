// Names matched as the program matches them.
#include "runtime/files/folder_index.h"

#include <algorithm>
#include <limits>

#include "runtime/files/temporary_names.h"

namespace km {

namespace {
char foldedByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string foldCase(std::string name) {
  for (char& c : name) c = foldedByte(c);
  return name;
}

bool endsWithFolded(const std::string& name, std::string_view ending) {
  return name.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char a, char b) { return foldedByte(a) == foldedByte(b); });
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

}  // namespace km
