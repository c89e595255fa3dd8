// The work folder check.
#include "shell/work_folder.h"

namespace km {

namespace {

// What the file services tell of a folder the C runtime's look-up did not
// find or could not look at: a device's name (Windows gives NUL and CON in
// every folder) or a failure in the system's words ("no such drive").
std::optional<std::string> filesProblem(FileSystem& files, const std::filesystem::path& folder) {
  try {
    if (files.stat(folder).kind == FileKind::device) return "not a folder";
  } catch (const RuntimeError& error) {
    if (error.file && !error.file->reason.empty()) return error.file->reason;
  }
  return std::nullopt;
}

}  // namespace

std::string workFolderProblem(FileSystem& files, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::file_status status = fs::status(folder, error);
  if (status.type() == fs::file_type::not_found)
    return filesProblem(files, folder).value_or("no such folder");
  if (error && error != std::errc::permission_denied)
    return filesProblem(files, folder).value_or(error.message());
  if (!error && !fs::is_directory(status)) return "not a folder";
  // Listing needs read permission; reaching the files inside needs search
  // permission, which looking up "." inside the folder tries. Only a refusal
  // counts there: a path in the system's literal form (\\?\C:\...) takes no
  // "." step, and the listing has already found the folder.
  std::optional<FileFailure> listing = files.listingFailure(folder);
  if (listing && listing->system == std::errc::permission_denied) return "no permission to read this folder";
  if (listing) return listing->reason;
  std::error_code search;
  status = fs::status(folder / ".", search);
  if (search == std::errc::permission_denied) return "no permission to read this folder";
  return {};
}

}  // namespace km
