// A moment of the campaign, named the same way by --compare, --restore and
// --history --snapshots:
//   SLOT:N   the Nth snapshot of the slot, as --history SLOT numbers them (7:3)
//   SLOT:-N  the Nth counted back from the newest (7:-1 is the newest)
//   a snapshot's folder name (20261225T103107Z_SAVE007)
// A slot's snapshots are numbered over every folder named as one of its
// snapshots (snapshot_folder.h), readable or not, in the journal's order:
// a folder that cannot be read as a snapshot keeps its number, so that it
// never shifts the others, and a reference to it is an error naming it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "savedgame/edition.h"

namespace km {

struct SnapshotReference {
  std::string text;  // as given
  int slot = 0;      // SLOT of SLOT:N and SLOT:-N; 0 for a folder name
  int number = 0;    // N: 1, 2, ... from the oldest, or -1, -2, ... from the newest
};

// The reference that text is; nothing when it is of neither form. The slot
// is not checked against an edition's slots here.
std::optional<SnapshotReference> parseSnapshotReference(const std::string& text);

// A folder named as a snapshot of one of a history's slots, and its number.
struct NumberedFolder {
  SnapshotName name;
  int slot = 0;
  std::size_t number = 0;  // from 1, in the journal's order among the slots numbered together
};

// The folders named as snapshots of these slots of edition, in the journal's
// order, numbered together from 1 (for one slot, as SLOT:N counts them). The
// journal that cannot be listed is a RuntimeError.
std::vector<NumberedFolder> numberedFolders(const Journal& journal, const Edition& edition,
                                            const std::vector<int>& slots);

// The end of a line saying the journal holds no snapshot of these slots of
// edition: "--edition email names those it holds" when it holds some of
// another edition's slots of those numbers (recorded with --edition, which
// this command lacks), otherwise otherwise. The journal that cannot be
// listed is a RuntimeError.
std::string noSnapshotWayForward(const Journal& journal, const Edition& edition,
                                 const std::vector<int>& slots, const std::string& otherwise);

// The folder a reference names, not yet read: one named as a snapshot of a
// slot. Nothing, with problem saying what there is, when it names none.
std::optional<SnapshotName> referencedFolder(const Journal& journal, const Edition& edition,
                                             const SnapshotReference& reference, std::string& problem);

// The snapshot a reference names, read: what --compare and --restore take.
struct ResolvedSnapshot {
  std::optional<JournalEntry> entry;
  // When there is none, for a line on stderr: the reference named and what
  // there is ("7:9 names no snapshot: the journal ... holds 5 snapshots of
  // slot 7 (savefile), 7:1 to 7:5"), or why the folder it names is no
  // snapshot, or that it is of another edition than edition.
  std::string problem;
};
// A journal that cannot be read (listed, or a read the disk fails) is a
// RuntimeError.
ResolvedSnapshot resolveSnapshot(const Journal& journal, const Edition& edition,
                                 const SnapshotReference& reference);

}  // namespace km
