// What a snapshot is: the one definition that recording, the history,
// --compare, --restore and --verify read the journal by, so that they
// always count the same folders.
//
// A folder of the journal is a snapshot when
// - its name is a snapshot's (snapshot_name.h) whose stem is the stem of a
//   slot's files, letter case aside ("SAVE007", "scen012", "EMAIL2");
// - it holds snapshot.json, a regular file of at most 64 KiB whose facts
//   read (snapshot_facts.h) and are of that slot and its edition;
// - and a saved game is named there (or, where snapshot.json leaves the
//   names out, found: nameKeptFiles).
// A folder whose name begins as a snapshot's does (a recorded time and
// "_") and that is none is passed over by every reader, and --verify says
// why. Whether the files a snapshot keeps are whole is not part of it:
// that is damage (journal_check.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "journal/snapshot_facts.h"
#include "journal/snapshot_name.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/file_system.h"

namespace km {

struct JournalEntry {
  SnapshotName name;
  SnapshotFacts facts;  // file and commentFile as found in the folder
};

// At most this much snapshot.json is read; a larger one is no snapshot's.
inline constexpr long long maxFactsBytes = 64 << 10;

// Whether a failed read of the journal tells what is there (a file missing,
// or not readable by this user), which every later try meets too, rather
// than that the disk failed this time (an I/O error): the first makes a
// folder no snapshot, the second fails the read.
bool tellsWhatIsThere(const RuntimeError& error);
// Whether a read was refused because another program holds the file open
// without sharing it (on Windows; read-only media, the other cause of this
// error, refuses no read): that tells what is there for now only, and a
// later read may take it.
bool heldByAnotherProgram(const RuntimeError& error);

// A folder named as a snapshot, read: its entry, or why it is none.
struct SnapshotFolder {
  std::optional<JournalEntry> entry;
  std::string whyNot;  // when it is none: "it holds no snapshot.json"
  bool held = false;   // none for now: a file of it held by another program (heldByAnotherProgram)
};

// Reads the folder of the journal named name by the definition above. A
// read the disk fails this time (tellsWhatIsThere) is a RuntimeError.
SnapshotFolder readSnapshotFolder(FileSystem& disk, const std::filesystem::path& journal,
                                  const SnapshotName& name);

// Whether the folder name is a snapshot's name of a slot (the definition's
// first rule), and whether it begins as one does: a recorded time, "_".
bool namesSlotSnapshot(const SnapshotName& name);
bool looksLikeSnapshotName(const std::string& folderName);
// Why a folder name that looks like a snapshot's is not one.
std::string whyNotSnapshotName(const std::string& folderName);

// The names of the files a snapshot keeps where its snapshot.json leaves
// them out (as another program may write it): the folder's <stem>.DAT and
// <stem>.CMT, in any letter case. False when no saved game is named or
// there. A folder that cannot be listed is a RuntimeError.
bool nameKeptFiles(FileSystem& disk, const std::filesystem::path& folder, const SnapshotName& name,
                   SnapshotFacts& facts);

}  // namespace km
