// The batch report: the catalogue, then each slot handed to the writer of
// the format (outputs/formats/report_writers.h), made once before the first.
#include "shell/batch_report.h"

#include <memory>
#include <vector>

#include "outputs/formats/command_formats.h"
#include "savedgame/slot_files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/files.h"
#include "shell/batch_catalogue.h"
#include "shell/catalogue.h"
#include "shell/slot_numbers.h"
#include "shell/special_slot_files.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

}  // namespace

int runBatchReport(FileSystem& files, const Options& options, std::ostream& out, std::ostream& err) {
  return reportSlots(files, options, out, err).status;
}

BatchReportEnd reportSlots(FileSystem& files, const Options& options, std::ostream& out, std::ostream& err) {
  int slotCount = slotCountOf(options.edition);
  std::vector<int> slots = namedSlots(options);
  for (int slot : slots) {
    if (slot < 1 || slot > slotCount) {
      err << slotOutOfRangeLine(std::to_string(slot), slotCount);
      return {2, 0};
    }
  }

  std::optional<Catalogue> catalogue = readBatchCatalogue(files, options, err);
  if (!catalogue) return {1, 0};
  const Edition& edition = catalogue->edition;
  std::unique_ptr<SlotReportWriter> writer = writerOf<ReportWriterMaker>(
      Options::Command::report, options.format)({files, catalogue->folder, edition, out, err});

  // A slot file that is no regular file (a folder, a named pipe, a dangling
  // link) is said to be what it is: a line when its slot is named, a note
  // under all.
  SpecialSlotFiles specials(files, catalogue->folder);
  auto sayIfSpecial = [&](int slot, const std::string& name, const char* notWhat) {
    std::optional<std::string> line = specials.line("slot " + std::to_string(slot), name, notWhat);
    if (line) err << prefix << *line << "\n";
    return line.has_value();
  };

  int status = 0;
  int reported = 0;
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
        err << emptySlotLine("slot " + std::to_string(slot), commentFileName(edition, slot));
        status = 1;
      }
      continue;
    }
    try {
      std::optional<SavedGame> game = openSlotSavedGame(files, *catalogue, slot);
      if (game) {
        if (writer->write(slot, catalogue->slotTitles[slot], *game))
          ++reported;
        else
          status = 1;
      } else if (sayIfSpecial(slot, savedGameFileName(edition, slot), "a saved game")) {
        if (named) status = 1;
      } else if (named) {
        err << emptySlotLine("slot " + std::to_string(slot), savedGameFileName(edition, slot));
        status = 1;
      }
    } catch (const RuntimeError& error) {
      err << prefix << "slot " << slot << ": " << error.what() << "\n";
      status = 1;
    }
  }
  writer->finish();
  return {status, reported};
}

}  // namespace km
