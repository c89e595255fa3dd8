#include "support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace km::test {

TempFolder::TempFolder() {
  // A name nobody has: create_directory fails on one that exists.
  static std::mt19937_64 names{std::random_device{}()};
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int tries = 0; tries < 100; ++tries) {
    std::filesystem::path candidate = base / ("kestrelmark-test-" + std::to_string(names()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

namespace {

// Gives the owner every right to folder and each folder below it (links
// are not followed): a test may leave one read-only or locked, and an
// ordinary user cannot remove what is in a folder without those rights.
void openToOwner(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error))
    if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) openToOwner(entry->path());
}

}  // namespace

TempFolder::~TempFolder() {
  std::error_code ignored;
  openToOwner(path_);
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempFolder::has(const std::string& name) const { return std::filesystem::exists(path_ / name); }

std::map<std::string, std::string> TempFolder::snapshot() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? read(entry.path().filename().string()) : "<not a file>";
  return files;
}

}  // namespace km::test
