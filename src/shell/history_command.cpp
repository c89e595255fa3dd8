// The history command: the journal's snapshots of the slots read, threaded
// and written out.
#include "shell/history_command.h"

#include <map>
#include <optional>

#include "outputs/formats/command_formats.h"
#include "outputs/history/campaign_history.h"
#include "outputs/history/history_text.h"
#include "outputs/journal/journal.h"
#include "outputs/slot_files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

}  // namespace

ListedEntries historyEntriesOf(const Journal& journal, const JournalEntry& entry) {
  std::string bytes = journal.savedGameBytesOf(entry);
  FileStart start;
  start.exists = true;
  start.length = static_cast<long long>(bytes.size());
  start.bytes = std::move(bytes);
  return readListedEntries(SavedGame{entry.facts.file, ByteFile(std::move(start))});
}

int runHistory(FileSystem& files, const Options& options, bool utf8, std::ostream& out, std::ostream& err) {
  const std::vector<int> slots = namedSlots(options);
  // A history of one slot names it once; one of several, in each snapshot.
  const std::optional<int> oneSlot = slots.size() == 1 ? std::optional(slots[0]) : std::nullopt;
  Journal journal(files, journalFolder(options),
                  [&](const std::string& words) { err << prefix << shownText(words) << "\n"; });
  const std::string shownJournal = shownText(utf8OfPath(journal.folder()));
  std::map<int, std::string> stemOfSlot;
  for (int slot : slots) {
    std::string savedName = savedGameFileName(options.edition, slot);
    stemOfSlot[slot] = savedName.substr(0, savedName.size() - 4);
  }
  int status = 0;
  std::vector<HistorySnapshot> snapshots;
  try {
    for (const JournalEntry& entry : journal.snapshotsOf(options.edition.optionName, stemOfSlot)) {
      const std::string name = entry.name.folderName();
      try {
        snapshots.push_back({name, entry.facts.slot, entry.facts.recorded, entry.facts.title,
                             historyEntriesOf(journal, entry)});
      } catch (const RuntimeError& error) {
        err << prefix << "snapshot " << shownText(name) << " left out of the history: " << error.what()
            << "\n";
        status = 1;
      }
    }
  } catch (const RuntimeError& error) {
    err << prefix << shownJournal << ": " << detailAfter(utf8OfPath(journal.folder()), error.what()) << "\n";
    return 1;
  }
  if (snapshots.empty()) {
    if (status == 0)
      err << prefix << "the journal " << shownJournal << " holds no snapshot of "
          << (oneSlot ? "slot " : "slots ") << slotsWords(slots) << " (" << options.edition.optionName
          << "); --record or --watch makes them\n";
    return 1;
  }
  CampaignHistory history = buildHistory(std::move(snapshots));
  writerOf<HistoryWriter>(Options::Command::history, options.format)(
      out, {options.edition, oneSlot, history, utf8});
  return status;
}

}  // namespace km
