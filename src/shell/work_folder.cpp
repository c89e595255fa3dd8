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
  // permission, which looking up "." inside the folder tries. Only a refusal
  // counts there: a path in the system's literal form (\\?\C:\...) takes no
  // "." step, and the listing has already found the folder.
  error = files.listingError(folder);
  if (error == std::errc::permission_denied) return "no permission to read this folder";
  if (error) return error.message();
  std::error_code search;
  status = fs::status(folder / ".", search);
  if (search == std::errc::permission_denied) return "no permission to read this folder";
  return {};
}

}  // namespace km
