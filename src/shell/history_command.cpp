// The history command: the journal's snapshots of the slots numbered,
// limited to the range asked for, read, split into battles and written out.
#include "shell/history_command.h"

#include <algorithm>
#include <optional>

#include "journal/journal.h"
#include "journal/snapshot_entries.h"
#include "journal/snapshot_reference.h"
#include "outputs/formats/command_formats.h"
#include "outputs/history/history_battles.h"
#include "outputs/history/history_text.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

// Stops the command with its line on stderr.
struct Stop {
  std::string line;
};

std::string slotsNamed(const std::vector<int>& slots) {
  return (slots.size() == 1 ? "slot " : "slots ") + slotsWords(slots);
}

// The place in folders of the snapshot bound names.
std::size_t placeOf(const HistoryBound& bound, const std::vector<NumberedFolder>& folders,
                    const Journal& journal, const Options& options, const std::vector<int>& slots) {
  const std::size_t count = folders.size();
  const std::string shown = shownText(bound.text);
  if (!bound.reference) {
    const std::size_t back = static_cast<std::size_t>(bound.number < 0 ? -bound.number : 0);
    if (bound.number > 0 && static_cast<std::size_t>(bound.number) <= count)
      return static_cast<std::size_t>(bound.number) - 1;
    if (bound.number < 0 && back <= count) return count - back;
    throw Stop{"--snapshots " + shown + ": the history of " + slotsNamed(slots) + " has " +
               std::to_string(count) +
               (count == 1 ? " snapshot (1)" : " snapshots (1 to " + std::to_string(count) + ")")};
  }
  std::string problem;
  std::optional<SnapshotName> name = referencedFolder(journal, options.edition, *bound.reference, problem);
  if (!name) throw Stop{"--snapshots: " + problem};
  auto found = std::find_if(folders.begin(), folders.end(), [&](const NumberedFolder& folder) {
    return folder.name.folderName() == name->folderName();
  });
  if (found == folders.end())
    throw Stop{"--snapshots: " + shown + " is not a snapshot of " + slotsNamed(slots) +
               ", the slots of the history"};
  return static_cast<std::size_t>(found - folders.begin());
}

// The folders options.snapshots limits the history to.
std::vector<NumberedFolder> inRange(std::vector<NumberedFolder> folders, const Journal& journal,
                                    const Options& options, const std::vector<int>& slots) {
  if (!options.snapshots) return folders;
  const SnapshotRange& range = *options.snapshots;
  std::size_t first = range.from ? placeOf(*range.from, folders, journal, options, slots) : 0;
  std::size_t last = range.to ? placeOf(*range.to, folders, journal, options, slots) : folders.size() - 1;
  if (first > last)
    throw Stop{"--snapshots " + shownText(range.from->text) + ".." + shownText(range.to->text) +
               " runs backwards: snapshot " + std::to_string(folders[first].number) +
               " comes after snapshot " + std::to_string(folders[last].number)};
  return {folders.begin() + static_cast<std::ptrdiff_t>(first),
          folders.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

}  // namespace

int runHistory(FileSystem& files, const Options& options, bool utf8, std::ostream& out, std::ostream& err) {
  const std::vector<int> slots = namedSlots(options);
  // A history of one slot names it once; one of several, in each snapshot.
  const std::optional<int> oneSlot = slots.size() == 1 ? std::optional(slots[0]) : std::nullopt;
  Journal journal(files, journalFolder(options));
  const std::string shownJournal = shownText(utf8OfPath(journal.folder()));
  int status = 0;
  std::vector<JournalEntry> entries;
  std::vector<SnapshotToTell> snapshots;
  std::vector<std::size_t> numbers;  // of entries
  try {
    std::vector<NumberedFolder> folders = numberedFolders(journal, options.edition, slots);
    if (folders.empty()) {
      err << prefix << "the journal " << shownJournal << " holds no snapshot of " << slotsNamed(slots) << " ("
          << options.edition.optionName << "); "
          << noSnapshotWayForward(journal, options.edition, slots, "--record or --watch makes them") << "\n";
      return 1;
    }
    for (NumberedFolder& folder : inRange(std::move(folders), journal, options, slots)) {
      SnapshotFolder read = journal.readFolder(folder.name);
      if (!read.entry) {  // passed over, its number kept
        err << prefix << "snapshot " << folder.number << " (" << shownText(folder.name.folderName())
            << ") left out of the history: " << shownText(read.whyNot) << "\n";
        continue;
      }
      const SnapshotFacts& facts = read.entry->facts;
      snapshots.push_back({folder.name.folderName(), facts.slot, facts.recorded, facts.title, folder.number});
      entries.push_back(std::move(*read.entry));
      numbers.push_back(folder.number);
    }
  } catch (const Stop& stop) {
    err << prefix << stop.line << "\n";
    return 1;
  } catch (const RuntimeError& error) {
    err << prefix << shownJournal << ": " << shownText(error.wordsAfter(journal.folder())) << "\n";
    return 1;
  }
  // Read once to split the battles, and again as each is told.
  HistoryBattles battles(std::move(snapshots), [&](size_t s) -> std::optional<ListedEntries> {
    try {
      return snapshotEntries(journal, entries[s]);
    } catch (const RuntimeError& error) {
      err << prefix << "snapshot " << numbers[s] << " (" << shownText(entries[s].name.folderName())
          << ") left out of the history: " << shownText(error.what()) << "\n";
      status = 1;
      return std::nullopt;
    }
  });
  if (battles.snapshotCount() == 0) return 1;  // each said why it was left out
  writerOf<HistoryWriter>(Options::Command::history, options.format)(
      out, {options.edition, oneSlot, battles, utf8});
  return status;
}

}  // namespace km
