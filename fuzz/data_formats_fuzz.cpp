// Fuzz target: a saved game of any length and content through the batch
// report as text, then as JSON and CSV. The data forms must hold the slot
// exactly when the text report ran to its end, the CSV one row for each line
// of the text report, and neither may write anything but the CSV files.
// (That the text batch writes what Enter writes is the report-run target's.)
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "data_format_check.h"
#include "shell/batch_report.h"
#include "support/memory_file_system.h"

namespace {

// The folder the reports are made in, in memory.
const std::filesystem::path folder = "/fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  km::test::MemoryFileSystem files;
  std::string comment = "Fuzzed";
  comment.resize(200, '\0');
  files.write(folder / "SAVE001.CMT", comment);
  files.write(folder / "SAVE001.DAT", std::string(reinterpret_cast<const char*>(data), size));
  km::Options options;
  options.command = km::Options::Command::report;
  options.folder = folder;
  options.slots = {1};
  std::ostringstream out, err;
  int status = km::runBatchReport(files, options, out, err);
  km::fuzz::checkDataFormats(files, folder, status);
  return 0;
}
