// Snapshots read for their entries, and numbered as the history tells them.
#include "journal/snapshot_entries.h"

#include "runtime/errors/runtime_error.h"
#include "savedgame/side_layout.h"
#include "savedgame/slot_files.h"

namespace km {

ListedEntries snapshotEntries(const Journal& journal, const JournalEntry& entry) {
  std::string bytes = journal.savedGameBytesOf(entry);
  FileStart start;
  start.exists = true;
  start.length = static_cast<long long>(bytes.size());
  start.bytes = std::move(bytes);
  return readListedEntries(SavedGame{entry.facts.file, ByteFile(std::move(start))});
}

std::optional<JournalEntry> numberedSnapshot(const Journal& journal, const Edition& edition, int slot,
                                             int number, int& count) {
  count = 0;
  for (JournalEntry& entry : journal.snapshotsOf(edition.optionName, slot, slotFileStem(edition, slot))) {
    try {
      snapshotEntries(journal, entry);
    } catch (const RuntimeError&) {
      continue;  // left out of the history, and of its numbering
    }
    if (++count == number) return std::move(entry);
  }
  return std::nullopt;
}

}  // namespace km
