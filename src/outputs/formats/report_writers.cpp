// The report writers of --report's formats.
#include "outputs/formats/report_writers.h"

#include <optional>
#include <string>

#include "outputs/data_formats.h"
#include "outputs/pages/html_page.h"
#include "outputs/report_files.h"
#include "runtime/signals/temporary_paths.h"
#include "savedgame/slot_files.h"
#include "savedgame/listed_entries.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

// The line of a slot whose files were written, kept in order with stderr's
// lines when both go to one file.
void sayGenerated(std::ostream& out, const std::string& first, const std::string& second) {
  out << first << " & " << second << " generated\n";
  out.flush();
}

// Says on err, when the saved game is shorter than the fields a report reads
// (a file cut short in the post, say), that what the report gives of it is
// not the whole saved game, even where no field it needed was missing.
bool saidShort(const ReportPlace& place, int slot, const SavedGame& game) {
  long long length = game.file.length();
  if (length >= savedGameBytesNeeded) return false;
  place.err << prefix << "slot " << slot << ": " << game.name << " is shorter than a saved game: " << length
            << (length == 1 ? " byte, " : " bytes, ") << savedGameBytesNeeded << " expected\n";
  return true;
}

class TextReportWriter : public SlotReportWriter {
 public:
  explicit TextReportWriter(const ReportPlace& place) : place_(place) {}
  bool write(int slot, const std::string&, const SavedGame& game) override {
    const Edition& edition = place_.edition;
    {
      // Ctrl+C or a kill meanwhile ends the run once both files are whole.
      EndRequestsDeferred bothWhole;
      writeReportFiles(place_.files, game, place_.folder / forceReportName(edition, slot),
                       place_.folder / rosterName(edition, slot));
    }
    sayGenerated(place_.out, forceReportName(edition, slot), rosterName(edition, slot));
    return !saidShort(place_, slot, game);
  }

 private:
  ReportPlace place_;
};

// A data form: each slot read whole first, and a short one left out whole.
class DataReportWriter : public SlotReportWriter {
 public:
  explicit DataReportWriter(const ReportPlace& place) : place_(place) {}
  bool write(int slot, const std::string& title, const SavedGame& game) final {
    SlotData data{slot, title, game.name, readListedEntries(game)};
    if (saidShort(place_, slot, game)) return false;
    take(data);
    return true;
  }

 protected:
  virtual void take(const SlotData& data) = 0;
  ReportPlace place_;
};

class CsvReportWriter : public DataReportWriter {
 public:
  explicit CsvReportWriter(const ReportPlace& place) : DataReportWriter(place) {
    place.files.removeStaleTemporaryFiles(place.folder, staleTemporaryAge);
  }

 private:
  void take(const SlotData& data) override {
    const Edition& edition = place_.edition;
    {
      // Both files put in place, or neither, whenever Ctrl+C or a kill comes.
      EndRequestsDeferred bothOrNeither;
      writeFilesWhole(place_.files, {{place_.folder / forceCsvName(edition, data.slot), unitsCsv(data)},
                                     {place_.folder / rosterCsvName(edition, data.slot), leadersCsv(data)}});
    }
    sayGenerated(place_.out, forceCsvName(edition, data.slot), rosterCsvName(edition, data.slot));
  }
};

class JsonReportWriter : public DataReportWriter {
 public:
  JsonReportWriter(const ReportPlace& place, std::ostream& out)
      : DataReportWriter(place), json_(out, place.edition) {}
  void finish() override { json_.finish(); }

 private:
  void take(const SlotData& data) override { json_.add(slotReportJson(data)); }
  JsonSlotList json_;
};

// The page is opened before the JSON document that is written into it.
class HtmlReportWriter : public SlotReportWriter {
 public:
  explicit HtmlReportWriter(const ReportPlace& place)
      : page_(place.out, PageKind::report), json_(place, page_.data()) {}
  bool write(int slot, const std::string& title, const SavedGame& game) override {
    return json_.write(slot, title, game);
  }
  void finish() override {
    json_.finish();
    page_.finish();
  }

 private:
  HtmlPageWriter page_;
  JsonReportWriter json_;
};

}  // namespace

std::unique_ptr<SlotReportWriter> makeTextReportWriter(const ReportPlace& place) {
  return std::make_unique<TextReportWriter>(place);
}
std::unique_ptr<SlotReportWriter> makeCsvReportWriter(const ReportPlace& place) {
  return std::make_unique<CsvReportWriter>(place);
}
std::unique_ptr<SlotReportWriter> makeJsonReportWriter(const ReportPlace& place) {
  return std::make_unique<JsonReportWriter>(place, place.out);
}
std::unique_ptr<SlotReportWriter> makeHtmlReportWriter(const ReportPlace& place) {
  return std::make_unique<HtmlReportWriter>(place);
}

}  // namespace km
