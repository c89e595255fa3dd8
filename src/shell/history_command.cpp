// The history command: the journal's snapshots of a slot read, threaded and
// written out.
#include "shell/history_command.h"

#include "outputs/history/campaign_history.h"
#include "outputs/history/history_data.h"
#include "outputs/history/history_text.h"
#include "outputs/journal/journal.h"
#include "outputs/pages/html_page.h"
#include "outputs/slot_files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

// A snapshot's saved game as the entry walk reads a saved game.
SavedGame savedGameOf(const std::string& name, std::string bytes) {
  FileStart start;
  start.exists = true;
  start.length = static_cast<long long>(bytes.size());
  start.bytes = std::move(bytes);
  return SavedGame{name, ByteFile(std::move(start))};
}

}  // namespace

int runHistory(DurableFiles& disk, const Options& options, bool utf8, std::ostream& out, std::ostream& err) {
  const int slot = options.historySlot;
  Journal journal(disk, journalFolder(options),
                  [&](const std::string& words) { err << prefix << shownText(words) << "\n"; });
  const std::string shownJournal = shownText(utf8OfPath(journal.folder()));
  std::string savedName = savedGameFileName(options.edition, slot);
  int status = 0;
  std::vector<HistorySnapshot> snapshots;
  try {
    for (const JournalEntry& entry :
         journal.snapshotsOf(options.edition.optionName, slot, savedName.substr(0, savedName.size() - 4))) {
      const std::string name = entry.name.folderName();
      try {
        SavedGame game = savedGameOf(entry.facts.file, journal.savedGameOf(entry));
        snapshots.push_back({name, entry.facts.recorded, entry.facts.title, readListedEntries(game)});
      } catch (const RuntimeError& error) {
        err << prefix << "snapshot " << shownText(name) << " left out of the history: " << error.what() << "\n";
        status = 1;
      }
    }
  } catch (const RuntimeError& error) {
    err << prefix << shownJournal << ": " << error.what() << "\n";
    return 1;
  }
  if (snapshots.empty()) {
    if (status == 0)
      err << prefix << "the journal " << shownJournal << " holds no snapshot of slot " << slot << " ("
          << options.edition.optionName << "); --record or --watch makes them\n";
    return 1;
  }
  CampaignHistory history = buildHistory(std::move(snapshots));
  switch (options.format) {
    case Options::Format::json:
      out << historyJson(options.edition, slot, history);
      break;
    case Options::Format::csv:
      out << historyCsv(history);
      break;
    case Options::Format::html:
      writeHtmlPage(out, PageKind::history, historyJson(options.edition, slot, history));
      break;
    default:
      writeHistoryText(out, options.edition.editionLabel, slot, history, utf8);
      break;
  }
  return status;
}

}  // namespace km
