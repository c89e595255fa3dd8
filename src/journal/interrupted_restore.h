// A restore stopped part way (killed, a power cut, putting back failed),
// found by the next run through the intent it left in the journal
// (restore_intent.h) and finished or undone before anything else; and the
// temporary files such a restore leaves beside the slot's files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "runtime/files/file_system.h"

namespace km {

// What a run did about a restore that was stopped part way.
struct InterruptedRestore {
  std::vector<std::string> lines;  // what it found and did, each a line for stderr
  bool settled = true;             // false: the intent stays (the lines say why and what is where)
};

// Settles the restore the journal's intent tells of, if any, when it is of
// folder (one into another folder is only told of), under the journal's
// lock: finished when every file is in place, left as it stands when a
// file was written since (by the game), else undone, each file replaced
// getting back the old bytes the journal keeps. Its temporaries go. The
// lock is taken here unless the caller holds it already (lockHeld).
InterruptedRestore settleInterruptedRestore(FileSystem& files, Journal& journal,
                                            const std::filesystem::path& folder, bool lockHeld = false);

// Whether name is a temporary file a restore writes beside a slot's file
// (".SAVE008.DAT.kestrel-0123456789abcdef.tmp").
bool isRestoreTemporary(const std::string& name);

// Deletes those of names (the files of folder, as listed) that are a
// restore's temporaries, left by one stopped part way: for a caller that
// holds the journal's lock, under which every restore writes them, so that
// none is still being written. Gives the names removed.
std::vector<std::string> removeRestoreTemporaries(FileSystem& files, const std::filesystem::path& folder,
                                                  const std::vector<std::string>& names);

}  // namespace km
