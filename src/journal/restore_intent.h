// What a restore is about to do to a slot, written into the journal before
// its first rename and removed once the slot is whole, so that a restore
// stopped part way (killed, a power cut) is finished or undone by the next
// run (slot_restore.h): the file .kestrelmark-restore.json in the journal,
// one line of JSON:
//   {"snapshot": "20261225T103107Z_SAVE007", "folder": "/home/p/sp/SAVE",
//    "files": [{"file": "SAVE008.CMT", "temporary": ".SAVE008.CMT.kestrel-….tmp",
//               "new": {"bytes": 200, "sha256": "…"},
//               "old": {"bytes": 200, "sha256": "…", "kept": "20270101T103107Z_SAVE008/SAVE008.CMT",
//                       "mode": 420, "owner": 1000, "group": 1000, "attributes": 0}}, ...]}
// "new" is null for a file the restore removes, "old" null where there was
// no file; "kept" is where the journal keeps the old bytes (a snapshot's
// file, or a damaged save's).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/file_system.h"

namespace km {

inline constexpr const char* restoreIntentName = ".kestrelmark-restore.json";

// A file's bytes as a restore knows them again: their length and SHA-256.
struct FileDigest {
  long long bytes = 0;
  std::string sha256;
  bool operator==(const FileDigest&) const = default;
};
FileDigest digestOf(const std::string& bytes);

struct IntendedFile {
  std::string file;       // its name in the save folder, in the letter case found there
  std::string temporary;  // the name its new bytes (or, put back, its old) are written under beside it
  bool savedGame = false;
  std::optional<FileDigest> target;  // what it is to hold; nothing: it goes
  std::optional<FileDigest> old;     // what it held; nothing: no file was there
  std::string oldKept;               // old: its copy's path in the journal
  FileAccess oldAccess;              // old: its permissions, owner and group, or attributes
};

struct RestoreIntent {
  std::string snapshot;             // the folder name of the snapshot restored
  std::string folder;               // the save folder, as an absolute path in UTF-8
  std::vector<IntendedFile> files;  // in the order they are replaced
};

std::string intentJson(const RestoreIntent& intent);
// Nothing when the text is not such a record, or a name in it is not a
// plain name in its folder (or, for a temporary, not one of ours), or a
// kept path leads out of the journal.
std::optional<RestoreIntent> parseIntentJson(const std::string& text);

// The save folder as an intent names it: absolute, in its normal form.
std::string intentFolderOf(const std::filesystem::path& saveFolder);

// Writes the intent into the journal whole and durable (a temporary file
// flushed, renamed into place, the journal folder flushed). An intent
// there already (of a restore not settled) is a RuntimeError, as is any
// failure, which leaves no trace.
void writeIntent(FileSystem& disk, const std::filesystem::path& journal, const RestoreIntent& intent);

// The intent in the journal: nothing when there is none. `unreadable` is
// set when a file of that name is there but is no intent.
std::optional<RestoreIntent> readIntent(FileSystem& disk, const std::filesystem::path& journal,
                                        bool* unreadable = nullptr);

// Removes it, the journal folder flushed after; false when it is still there.
bool removeIntent(FileSystem& disk, const std::filesystem::path& journal);

}  // namespace km
