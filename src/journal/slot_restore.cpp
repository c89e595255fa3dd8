// A snapshot's files read back and written into its slot.
#include "journal/slot_restore.h"

#include "runtime/errors/runtime_error.h"
#include "runtime/files/files.h"
#include "runtime/files/path_text.h"
#include "runtime/signals/temporary_paths.h"
#include "runtime/text/sha256.h"

namespace km {

namespace fs = std::filesystem;

namespace {

// Puts bytes at path: written flushed under a temporary name beside it,
// then renamed over what is there. The temporary is gone on any failure
// (and on an end request meanwhile).
void replaceWhole(FileSystem& files, const fs::path& path, const std::string& bytes) {
  const fs::path temporary = temporaryPathFor(path, files.randomNumber());
  std::optional<TemporaryPath> registration;
  try {
    registration.emplace(temporary, TemporaryPath::Kind::file, [&] { files.writeFlushed(temporary, bytes); });
    registration->settle([&] { files.renameReplacing(temporary, path); });
  } catch (const RuntimeError& error) {
    if (registration) files.deleteFile(temporary);
    throw error.about(path);  // told of the file the temporary stands for
  }
}

}  // namespace

KeptFiles readKeptFiles(const Journal& journal, const JournalEntry& entry) {
  return {journal.savedGameBytesOf(entry), journal.commentOf(entry)};
}

std::optional<std::string> fileNotAsKept(const JournalEntry& entry, const KeptFiles& kept) {
  const SnapshotFacts& facts = entry.facts;
  if (static_cast<long long>(kept.savedGame.size()) != facts.bytes ||
      (facts.sha256 && sha256Hex(kept.savedGame) != *facts.sha256))
    return facts.file;
  if (kept.comment && facts.commentSha256 && sha256Hex(*kept.comment) != *facts.commentSha256)
    return facts.commentFile;
  return std::nullopt;
}

SlotReplacement slotReplacement(FileSystem& files, const fs::path& folder, bool savedGame,
                                const std::string& name, std::string bytes) {
  std::optional<std::string> found = files.findFile(folder, name);
  SlotReplacement replacement{savedGame, folder / pathFromUtf8(found.value_or(name)), std::move(bytes),
                              std::nullopt};
  if (found) {
    WholeFile file = files.readWhole(replacement.path);
    if (file.exists) replacement.old = std::move(file.bytes);
  }
  return replacement;
}

void replaceSlotFiles(FileSystem& files, const fs::path& folder,
                      const std::vector<SlotReplacement>& replacements) {
  for (const SlotReplacement& replacement : replacements) files.checkReplaceable(replacement.path);
  for (size_t r = 0; r < replacements.size(); ++r) {
    try {
      replaceWhole(files, replacements[r].path, replacements[r].bytes);
    } catch (const RuntimeError&) {
      for (size_t back = r; back-- > 0;) {
        const SlotReplacement& done = replacements[back];
        try {
          if (done.old)
            replaceWhole(files, done.path, *done.old);
          else
            files.deleteFile(done.path);
        } catch (const RuntimeError&) {
          // Its old bytes are in the journal, recorded first.
        }
      }
      throw;
    }
  }
  files.flushFolder(folder);
}

}  // namespace km
