// The work folder check.
#include "shell/work_folder.h"

namespace km {

namespace {

// Whether error tells what the folder is (missing, no folder, not readable,
// a path that leads nowhere) rather than that the disk failed the look.
bool tellsWhatFolderIs(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory ||
         error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
         error == std::errc::too_many_symbolic_link_levels || error == std::errc::filename_too_long;
}

WorkFolderProblem problemOf(const std::error_code& error) {
  return {error.message(), !tellsWhatFolderIs(error)};
}

}  // namespace

WorkFolderProblem workFolderProblem(FileSystem& files, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found) return {"no such folder"};
  if (error && error != std::errc::permission_denied) return problemOf(error);
  if (!error && !fs::is_directory(status)) return {"not a folder"};
  // Listing needs read permission; reaching the files inside needs search
  // permission, which looking up "." inside the folder tries. Only a refusal
  // counts there: a path in the system's literal form (\\?\C:\...) takes no
  // "." step, and the listing has already found the folder.
  error = files.listingError(folder);
  if (error == std::errc::permission_denied) return {"no permission to read this folder"};
  if (error) return problemOf(error);
  std::error_code search;
  status = fs::status(folder / ".", search);
  if (search == std::errc::permission_denied) return {"no permission to read this folder"};
  return {};
}

}  // namespace km
