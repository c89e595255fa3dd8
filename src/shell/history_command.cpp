// The history command: the journal's snapshots of the slots read, threaded
// and written out.
#include "shell/history_command.h"

#include <map>
#include <optional>

#include "outputs/formats/command_formats.h"
#include "outputs/history/history_battles.h"
#include "outputs/history/history_text.h"
#include "journal/journal.h"
#include "journal/snapshot_entries.h"
#include "savedgame/slot_files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

}  // namespace

int runHistory(FileSystem& files, const Options& options, bool utf8, std::ostream& out, std::ostream& err) {
  const std::vector<int> slots = namedSlots(options);
  // A history of one slot names it once; one of several, in each snapshot.
  const std::optional<int> oneSlot = slots.size() == 1 ? std::optional(slots[0]) : std::nullopt;
  Journal journal(files, journalFolder(options),
                  [&](const std::string& words) { err << prefix << shownText(words) << "\n"; });
  const std::string shownJournal = shownText(utf8OfPath(journal.folder()));
  std::map<int, std::string> stemOfSlot;
  for (int slot : slots) stemOfSlot[slot] = slotFileStem(options.edition, slot);
  int status = 0;
  std::vector<JournalEntry> entries;
  try {
    entries = journal.snapshotsOf(options.edition.optionName, stemOfSlot);
  } catch (const RuntimeError& error) {
    err << prefix << shownJournal << ": " << error.wordsAfter(journal.folder()) << "\n";
    return 1;
  }
  std::vector<SnapshotToTell> snapshots;
  snapshots.reserve(entries.size());
  for (const JournalEntry& entry : entries)
    snapshots.push_back({entry.name.folderName(), entry.facts.slot, entry.facts.recorded, entry.facts.title});
  // Read once to split the battles, and again as each is told.
  HistoryBattles battles(std::move(snapshots), [&](size_t s) -> std::optional<ListedEntries> {
    try {
      return snapshotEntries(journal, entries[s]);
    } catch (const RuntimeError& error) {
      err << prefix << "snapshot " << shownText(entries[s].name.folderName())
          << " left out of the history: " << error.what() << "\n";
      status = 1;
      return std::nullopt;
    }
  });
  if (battles.snapshotCount() == 0) {
    if (status == 0)
      err << prefix << "the journal " << shownJournal << " holds no snapshot of "
          << (oneSlot ? "slot " : "slots ") << slotsWords(slots) << " (" << options.edition.optionName
          << "); --record or --watch makes them\n";
    return 1;
  }
  writerOf<HistoryWriter>(Options::Command::history, options.format)(
      out, {options.edition, oneSlot, battles, utf8});
  return status;
}

}  // namespace km
