// The batch report: the catalogue, then the report files (or the data) slot
// after slot.
#include "shell/batch_report.h"

#include <vector>

#include "outputs/data_formats.h"
#include "outputs/pages/html_page.h"
#include "outputs/slot_files.h"
#include "savedgame/listed_entries.h"
#include "shell/report_run.h"
#include "runtime/files/files.h"
#include "runtime/errors/runtime_error.h"
#include "shell/catalogue.h"
#include "shell/batch_catalogue.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

std::vector<int> requestedSlots(const Options& options, int slotCount) {
  if (!options.allSlots) return options.slots;
  std::vector<int> slots;
  for (int slot = 1; slot <= slotCount; ++slot) slots.push_back(slot);
  return slots;
}

// The line of a slot whose files were written, kept in order with stderr's
// lines when both go to one file.
void sayGenerated(std::ostream& out, const std::string& first, const std::string& second) {
  out << first << " & " << second << " generated\n";
  out.flush();
}

// Everything one slot's data output needs, read before anything is written.
// Nothing when its saved game is missing or empty.
std::optional<SlotData> readSlotData(FileSystem& files, Catalogue& catalogue, int slot) {
  std::optional<SavedGame> game = openSlotSavedGame(files, catalogue, slot);
  if (!game) return std::nullopt;
  return SlotData{slot, catalogue.slotTitles[slot], game->name, readListedEntries(*game)};
}

void writeCsvFiles(FileSystem& files, const Catalogue& catalogue, const SlotData& data) {
  const Edition& edition = catalogue.edition;
  writeFilesWhole(files,
                  {{catalogue.folder / forceCsvName(edition, data.slot), unitsCsv(data)},
                   {catalogue.folder / rosterCsvName(edition, data.slot), leadersCsv(data)}});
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

  std::optional<Catalogue> catalogue = readBatchCatalogue(files, options, err);
  if (!catalogue) return 1;
  const Edition& edition = catalogue->edition;
  // The page holds the very JSON document, written into it as it is made.
  std::optional<HtmlPageWriter> page;
  if (options.format == Options::Format::html) page.emplace(out, PageKind::report);
  std::optional<JsonSlotList> json;
  if (options.format == Options::Format::json || page) json.emplace(page ? page->data() : out, edition);

  int status = 0;
  for (int slot : slots) {
    bool named = !options.allSlots;
    if (catalogue->isEmpty(slot)) {
      if (named) {
        err << prefix << "slot " << slot << " is empty: " << commentFileName(edition, slot)
            << " is missing or empty\n";
        status = 1;
      }
      continue;
    }
    try {
      bool written = false;
      if (options.format == Options::Format::text) {
        written = writeReportFiles(files, *catalogue, slot);
        if (written) sayGenerated(out, forceReportName(edition, slot), rosterName(edition, slot));
      } else if (std::optional<SlotData> data = readSlotData(files, *catalogue, slot)) {
        written = true;
        if (json) {
          json->add(slotReportJson(*data));
        } else {
          writeCsvFiles(files, *catalogue, *data);
          sayGenerated(out, forceCsvName(edition, slot), rosterCsvName(edition, slot));
        }
      }
      if (!written && named) {
        err << prefix << "slot " << slot << " is empty: " << savedGameFileName(edition, slot)
            << " is missing or empty\n";
        status = 1;
      }
    } catch (const RuntimeError& error) {
      err << prefix << "slot " << slot << ": " << error.what() << "\n";
      status = 1;
    }
  }
  if (json) json->finish();
  if (page) page->finish();
  return status;
}

}  // namespace km
