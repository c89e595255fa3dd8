// The batch report: the catalogue, then the report files slot after slot.
#include "reports/batch_report.h"

#include <vector>

#include "reports/report_run.h"
#include "runtime/runtime_error.h"
#include "shell/catalogue.h"
#include "shell/headless_program.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

std::vector<int> requestedSlots(const Options& options, int slotCount) {
  if (!options.allSlots) return options.slots;
  std::vector<int> slots;
  for (int slot = 1; slot <= slotCount; ++slot) slots.push_back(slot);
  return slots;
}

}  // namespace

int runBatchReport(FileSystem& files, const Options& options, std::ostream& out,
                   std::ostream& err) {
  int slotCount = slotCountOf(options.edition);
  std::vector<int> slots = requestedSlots(options, slotCount);
  for (int slot : slots) {
    if (slot < 1 || slot > slotCount) {
      err << prefix << "slot " << slot << " is out of range: this edition has slots 1 to "
          << slotCount << "\n";
      return 2;
    }
  }

  std::unique_ptr<HeadlessProgram> batch = openHeadlessProgram(files, options, err);
  if (!batch) return 1;
  Program& program = batch->program;

  int status = 0;
  for (int slot : slots) {
    bool named = !options.allSlots;
    if (program.slotFileNames[slot] == "empty") {
      if (named) {
        err << prefix << "slot " << slot << " is empty: " << commentFileName(program, slot)
            << " is missing or empty\n";
        status = 1;
      }
      continue;
    }
    try {
      if (writeReportFiles(program, slot)) {
        out << forceReportName(program, slot) << " & " << rosterName(program, slot)
            << " generated\n";
        out.flush();  // keeps the order of the lines when stdout and stderr are one file
      } else if (named) {
        err << prefix << "slot " << slot << " is empty: " << savedGameFileName(program, slot)
            << " is missing or empty\n";
        status = 1;
      }
    } catch (const RuntimeError& error) {
      err << prefix << "slot " << slot << ": " << error.what() << "\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace km
