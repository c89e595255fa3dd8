// The two text report files of a saved game: the force report (every listed
// unit) and the roster (every listed leader), each side's list under its
// header block. Each file is written in one go at its end; a run-time error
// in the walk still leaves the lines composed up to there in the files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "outputs/report_lines.h"
#include "runtime/files/files.h"

namespace km {

class ReportFiles : public ReportLines {
 public:
  // Opens both files, the force report first, and empties them only once
  // both are open (replaceTextFiles): a roster that cannot be written leaves
  // the old force report as it was.
  ReportFiles(FileSystem& files, const std::filesystem::path& forceReport,
              const std::filesystem::path& roster);

  // Rule, header, rule into the roster (leaders) or the force report (units).
  void emitLeaderHeader() override;
  void emitUnitHeader() override;
  WalkStep emitUnitLine(const std::string& line) override;
  WalkStep emitLeaderLine(const std::string& line) override;
  // Writes what waits, the force report first; the first failure is raised
  // once both were tried.
  void flush();
  // Flushes and closes both.
  void close();

 private:
  TextOutput& forceReport() { return files_[0]; }
  TextOutput& roster() { return files_[1]; }

  std::vector<TextOutput> files_;  // the force report, the roster
};

// Writes both report files of game.
void writeReportFiles(FileSystem& files, const SavedGame& game, const std::filesystem::path& forceReport,
                      const std::filesystem::path& roster);

}  // namespace km
