// Writing the force report and the roster.
#include "outputs/report_files.h"

#include <exception>

#include "outputs/list_headers.h"
#include "runtime/errors/runtime_error.h"

namespace km {

namespace {

void writeHeader(TextOutput& file, const std::string& text) {
  file.writeLine(headerRule);
  file.writeLine(text);
  file.writeLine(headerRule);
}

}  // namespace

ReportFiles::ReportFiles(FileSystem& files, const std::filesystem::path& forceReport,
                         const std::filesystem::path& roster)
    : files_(replaceTextFiles(files, {forceReport, roster})) {}

void ReportFiles::emitLeaderHeader() { writeHeader(roster(), leaderHeaderText); }

void ReportFiles::emitUnitHeader() { writeHeader(forceReport(), unitHeaderText); }

void ReportFiles::flush() {
  std::exception_ptr failure;
  for (TextOutput& file : files_) {
    try {
      file.flush();
    } catch (const RuntimeError&) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void ReportFiles::close() {
  flush();
  for (TextOutput& file : files_) file.close();
}

WalkStep ReportFiles::emitUnitLine(const std::string& line) {
  forceReport().writeLine(line);
  return WalkStep::goOn;
}

WalkStep ReportFiles::emitLeaderLine(const std::string& line) {
  roster().writeLine(line);
  return WalkStep::goOn;
}

void writeReportFiles(FileSystem& files, const SavedGame& game, const std::filesystem::path& forceReport,
                      const std::filesystem::path& roster) {
  ReportFiles reportFiles(files, forceReport, roster);
  try {
    walkEntries(game, reportFiles);
  } catch (const RuntimeError&) {
    // A fault in the saved game (cut short): the lines before it are kept.
    // A file that cannot take them failed first, so its error is the one told.
    reportFiles.flush();
    throw;
  }
  reportFiles.close();
}

}  // namespace km
