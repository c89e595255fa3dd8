// The work folder check.
#include "shell/work_folder.h"

namespace km {

std::string workFolderProblem(FileSystem& files, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found) return "no such folder";
  if (error && error != std::errc::permission_denied) return error.message();
  if (!error && !fs::is_directory(status)) return "not a folder";
  // Listing needs read permission; reaching the files inside needs search
  // permission, which looking up "." inside the folder tries.
  error = files.listingError(folder);
  if (!error) status = fs::status(folder / ".", error);
  if (error == std::errc::permission_denied) return "no permission to read this folder";
  if (error) return error.message();
  return {};
}

}  // namespace km
