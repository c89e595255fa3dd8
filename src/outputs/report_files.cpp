// Writing the force report and the roster.
#include "outputs/report_files.h"

#include "outputs/list_headers.h"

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
  walkEntries(game, reportFiles);
}

}  // namespace km
