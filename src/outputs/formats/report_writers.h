// The writers of --report, one for each format: the two text report files of
// each slot, the two CSV files of each slot, one JSON document of every slot,
// or one web page holding that document.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "runtime/files/files.h"
#include "savedgame/edition.h"
#include "savedgame/side_layout.h"

namespace km {

// What --report hands each slot's saved game to: a writer made once for the
// whole run, before the first slot, and finished after the last.
class SlotReportWriter {
 public:
  virtual ~SlotReportWriter() = default;
  // Writes one slot, title its comment file's bytes (what it writes, and
  // says on out, is the format's own). False, with a line on err, when the
  // slot failed; a RuntimeError from the saved game is left to the caller,
  // which says it.
  virtual bool write(int slot, const std::string& title, const SavedGame& game) = 0;
  // After the last slot: closes a document.
  virtual void finish() {}
};

// What a report writer works with: the save folder, where the files beside
// each slot go, and its edition, which names them.
struct ReportPlace {
  FileSystem& files;
  const std::filesystem::path& folder;
  const Edition& edition;
  std::ostream& out;
  std::ostream& err;
};

// Writes each slot's report files as Enter writes them, short or not (a
// short one is said on err and fails its slot), and says so on out.
std::unique_ptr<SlotReportWriter> makeTextReportWriter(const ReportPlace& place);

// The data forms read a slot whole before giving any of it, and leave out a
// saved game shorter than a saved game (said on err, its slot failed).
// CSV: frc_v7.csv and ros_v7.csv, each whole or not at all, said on out as
// the text files are; the temporaries a killed run left in the folder go
// first, once surely stale.
std::unique_ptr<SlotReportWriter> makeCsvReportWriter(const ReportPlace& place);
// JSON: one document on out, a slot at a time.
std::unique_ptr<SlotReportWriter> makeJsonReportWriter(const ReportPlace& place);
// HTML: one page on out holding the JSON document, written into it as it is made.
std::unique_ptr<SlotReportWriter> makeHtmlReportWriter(const ReportPlace& place);

}  // namespace km
