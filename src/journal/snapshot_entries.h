// A snapshot's saved game read for its entries, and the snapshots of a slot
// as the history numbers them: the one rule --history and --restore SLOT:N
// share.
#pragma once

#include <optional>

#include "journal/journal.h"
#include "savedgame/edition.h"
#include "savedgame/listed_entries.h"

namespace km {

// A snapshot's entries, read from the saved game it keeps: a RuntimeError
// when that saved game would stop the report (cut short) or cannot be read.
// The history leaves such a snapshot out, and its numbering passes over it.
ListedEntries snapshotEntries(const Journal& journal, const JournalEntry& entry);

// The snapshot of slot numbered `number` (from 1) in the journal's order,
// counting only those whose entries can be read; nothing when there are
// fewer, and count then says how many there are. A journal that cannot be
// read is a RuntimeError.
std::optional<JournalEntry> numberedSnapshot(const Journal& journal, const Edition& edition, int slot,
                                             int number, int& count);

}  // namespace km
