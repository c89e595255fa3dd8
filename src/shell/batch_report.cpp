// The batch report: the catalogue, then the report files (or the data) slot
// after slot.
#include "shell/batch_report.h"

#include <vector>

#include "outputs/data_formats.h"
#include "outputs/pages/html_page.h"
#include "outputs/slot_files.h"
#include "outputs/report_files.h"
#include "savedgame/listed_entries.h"
#include "savedgame/side_layout.h"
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
SlotData readSlotData(const Catalogue& catalogue, int slot, const SavedGame& game) {
  return SlotData{slot, catalogue.slotTitles[slot], game.name, readListedEntries(game)};
}

// The stderr line of a saved game shorter than the fields a report reads
// (a file cut short in the post, say): what the report gives of it is not
// the whole saved game, even where no field it needed was missing.
std::optional<std::string> shortSavedGameLine(int slot, const SavedGame& game) {
  long long length = game.file.length();
  if (length >= savedGameBytesNeeded) return std::nullopt;
  return prefix + ("slot " + std::to_string(slot) + ": ") + game.name + " is shorter than a saved game: " +
         std::to_string(length) + (length == 1 ? " byte, " : " bytes, ") + std::to_string(savedGameBytesNeeded) +
         " expected\n";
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

  // A slot file that is no regular file (a folder, a named pipe, a dangling
  // link) is said to be what it is: a line when its slot is named, a note
  // under all. The folder's such entries are listed once, when first needed.
  std::optional<std::vector<SpecialFile>> specials;
  auto sayIfSpecial = [&](int slot, const std::string& name, const char* notWhat) {
    if (!specials) specials = files.specialFiles(catalogue->folder);
    const SpecialFile* special = findSpecialFile(*specials, name);
    if (!special) return false;
    err << prefix << "slot " << slot << ": " << special->name << " is " << specialFileWords(special->kind)
        << ", not " << notWhat << "\n";
    return true;
  };

  // The CSV files' temporaries a killed run left here go, once surely stale.
  if (options.format == Options::Format::csv) files.removeStaleTemporaryFiles(catalogue->folder, staleTemporaryAge);

  int status = 0;
  for (int slot : slots) {
    bool named = !options.allSlots;
    if (const UnreadableComment* unreadable = catalogue->unreadableComment(slot)) {
      err << unreadableCommentLine(*unreadable);
      status = 1;
      continue;
    }
    if (catalogue->isEmpty(slot)) {
      if (sayIfSpecial(slot, commentFileName(edition, slot), "a comment file")) {
        if (named) status = 1;
      } else if (named) {
        err << prefix << "slot " << slot << " is empty: " << commentFileName(edition, slot)
            << " is missing or empty\n";
        status = 1;
      }
      continue;
    }
    try {
      std::optional<SavedGame> game = openSlotSavedGame(files, *catalogue, slot);
      if (game && options.format == Options::Format::text) {
        // Written as Enter writes it, short or not; a short one is said.
        writeReportFiles(files, *game, catalogue->folder / forceReportName(edition, slot),
                         catalogue->folder / rosterName(edition, slot));
        sayGenerated(out, forceReportName(edition, slot), rosterName(edition, slot));
        if (std::optional<std::string> line = shortSavedGameLine(slot, *game)) {
          err << *line;
          status = 1;
        }
      } else if (game) {
        // The data forms leave a short one out whole.
        SlotData data = readSlotData(*catalogue, slot, *game);
        if (std::optional<std::string> line = shortSavedGameLine(slot, *game)) {
          err << *line;
          status = 1;
        } else if (json) {
          json->add(slotReportJson(data));
        } else {
          writeCsvFiles(files, *catalogue, data);
          sayGenerated(out, forceCsvName(edition, slot), rosterCsvName(edition, slot));
        }
      }
      if (!game && sayIfSpecial(slot, savedGameFileName(edition, slot), "a saved game")) {
        if (named) status = 1;
      } else if (!game && named) {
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
