// Snapshots read for their entries.
#include "journal/snapshot_entries.h"

#include "runtime/errors/runtime_error.h"
#include "savedgame/side_layout.h"

namespace km {

ListedEntries snapshotEntries(const Journal& journal, const JournalEntry& entry) {
  std::string bytes = journal.savedGameBytesOf(entry);
  FileStart start;
  start.exists = true;
  // Must be taken before the next line moves the bytes away. Existence, length and bytes together
  // present the snapshot as a file already read whole.
  start.length = static_cast<long long>(bytes.size());
  start.bytes = std::move(bytes);
  return readListedEntries(SavedGame{entry.facts.file, ByteFile(std::move(start))});
}

}  // namespace km
