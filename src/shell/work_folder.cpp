// The work folder check.
#include "shell/work_folder.h"

#include <optional>

namespace km {

namespace {

// Whether error tells what the folder is (missing, no folder, not readable,
// a path that leads nowhere) rather than that the disk failed the look.
bool tellsWhatFolderIs(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory ||
         error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
         error == std::errc::too_many_symbolic_link_levels || error == std::errc::filename_too_long;
}

WorkFolderProblem problemOf(const std::error_code& error, std::string words) {
  return {std::move(words), !tellsWhatFolderIs(error)};
}

// What the file services tell of a folder the C runtime's look-up did not
// find or could not look at: a device's name (Windows gives NUL and CON in
// every folder) or a failure in the system's words ("no such drive").
std::optional<WorkFolderProblem> filesProblem(FileSystem& files, const std::filesystem::path& folder) {
  try {
    if (files.stat(folder).kind == FileKind::device) return WorkFolderProblem{"not a folder"};
  } catch (const RuntimeError& error) {
    if (error.file && !error.file->reason.empty()) return problemOf(error.file->system, error.file->reason);
  }
  return std::nullopt;
}

}  // namespace

WorkFolderProblem workFolderProblem(FileSystem& files, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found)
    return filesProblem(files, folder).value_or(WorkFolderProblem{"no such folder"});
  if (error && error != std::errc::permission_denied)
    return filesProblem(files, folder).value_or(problemOf(error, error.message()));
  if (!error && !fs::is_directory(status)) return {"not a folder"};
  // Listing needs read permission; reaching the files inside needs search
  // permission, which looking up "." inside the folder tries. Only a refusal
  // counts there: a path in the system's literal form (\\?\C:\...) takes no
  // "." step, and the listing has already found the folder.
  std::optional<FileFailure> listing = files.listingFailure(folder);
  if (listing && listing->system == std::errc::permission_denied)
    return {"no permission to read this folder"};
  if (listing) return problemOf(listing->system, listing->reason);
  std::error_code search;
  status = fs::status(folder / ".", search);
  if (search == std::errc::permission_denied) return {"no permission to read this folder"};
  return {};
}

}  // namespace km
