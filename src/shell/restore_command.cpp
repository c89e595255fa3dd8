// A snapshot written back into the save folder, once what it replaces is in
// the journal.
#include "shell/restore_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outputs/journal/journal.h"
#include "outputs/journal/slot_recording.h"
#include "outputs/slot_files.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/signals/temporary_paths.h"
#include "runtime/text/sha256.h"
#include "runtime/text/shown_text.h"
#include "shell/history_command.h"

namespace km {

namespace fs = std::filesystem;

namespace {

constexpr const char* prefix = "kestrelmark: ";

// A reason the restore stops before it writes anything: the line for err.
struct Refusal {
  std::string line;
};

std::string stemOf(const std::string& fileName) { return pathFromUtf8(fileName).stem().string(); }

// The snapshot options name, of options.edition.
JournalEntry chosenSnapshot(const Journal& journal, const Options& options, const std::string& shownJournal) {
  if (options.restoredSlot == 0) {
    const std::string shownName = shownText(options.restored);
    std::optional<JournalEntry> entry = journal.snapshotNamed(options.restored);
    if (!entry) {
      if (journal.hasFolder(options.restored))
        throw Refusal{shownName + " in the journal " + shownJournal +
                      " is not a snapshot (it holds no readable " + snapshotFactsName + ")"};
      throw Refusal{"the journal " + shownJournal + " holds no snapshot " + shownName};
    }
    if (entry->facts.edition != options.edition.optionName)
      throw Refusal{"snapshot " + shownName + " is of the " + shownText(entry->facts.edition) +
                    " edition, not " + options.edition.optionName + " (--edition " +
                    shownText(entry->facts.edition) + " restores it)"};
    return std::move(*entry);
  }
  // SLOT:N, numbered as --history SLOT numbers the snapshots it tells.
  const int slot = options.restoredSlot;
  int number = 0;
  for (const JournalEntry& entry : journal.snapshotsOf(options.edition.optionName, slot,
                                                       stemOf(savedGameFileName(options.edition, slot)))) {
    try {
      historyEntriesOf(journal, entry);
    } catch (const RuntimeError&) {
      continue;  // left out of the history, and of its numbering
    }
    if (++number == options.restoredNumber) return entry;
  }
  throw Refusal{"the journal " + shownJournal + " holds " + std::to_string(number) +
                (number == 1 ? " snapshot" : " snapshots") + " of slot " + std::to_string(slot) + " (" +
                options.edition.optionName + "), so no " + shownText(options.restored) + " (--history " +
                std::to_string(slot) + " numbers them)"};
}

// The snapshot's files, as it kept them: its sizes and hashes checked.
struct KeptFiles {
  std::string savedGame;
  std::optional<std::string> comment;
};

KeptFiles keptFilesOf(const Journal& journal, const JournalEntry& entry) {
  const std::string shownName = shownText(entry.name.folderName());
  auto damaged = [&](const std::string& file) {
    return Refusal{"snapshot " + shownName + " is damaged: " + shownText(file) +
                   " is not the file that was kept (--verify tells more); nothing restored"};
  };
  KeptFiles kept{journal.savedGameBytesOf(entry), journal.commentOf(entry)};
  const SnapshotFacts& facts = entry.facts;
  if (static_cast<long long>(kept.savedGame.size()) != facts.bytes ||
      (facts.sha256 && sha256Hex(kept.savedGame) != *facts.sha256))
    throw damaged(facts.file);
  if (kept.comment && facts.commentSha256 && sha256Hex(*kept.comment) != *facts.commentSha256)
    throw damaged(*facts.commentFile);
  return kept;
}

// One file of the slot to be replaced.
struct Replacement {
  bool savedGame;  // the saved game, or the comment file
  fs::path path;
  std::string bytes;               // what it is to hold
  std::optional<std::string> old;  // what it holds now; nothing when there is no file
};

// The file of the target slot: the one there, in its letter case, or the
// name it is to have.
Replacement replacementOf(FileSystem& files, const fs::path& folder, bool savedGame, const std::string& name,
                          std::string bytes) {
  std::optional<std::string> found = files.findFile(folder, name);
  Replacement replacement{savedGame, folder / pathFromUtf8(found.value_or(name)), std::move(bytes),
                          std::nullopt};
  if (found) {
    WholeFile file = files.readWhole(replacement.path);
    if (file.exists) replacement.old = std::move(file.bytes);
  }
  return replacement;
}

// A RuntimeError of a temporary file told of the file it stands for.
[[noreturn]] void raiseForFinalFile(const RuntimeError& error, const fs::path& temporary,
                                    const fs::path& path) {
  std::string detail = error.what();
  const std::string temporaryName = utf8OfPath(temporary.filename());
  if (size_t at = detail.find(temporaryName); at != std::string::npos)
    detail.replace(at, temporaryName.size(), utf8OfPath(path.filename()));
  if (detail.find(utf8OfPath(path.filename())) == std::string::npos)
    detail = utf8OfPath(path.filename()) + ": " + detail;
  raiseError(error.code, error.counter, detail);
}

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
    raiseForFinalFile(error, temporary, path);
  }
}

// Replaces each file in order, each checked first; should one fail, those
// replaced before it get their old bytes back (or go, if there was none),
// so the slot is as it was. A failure is a RuntimeError naming the file.
void replaceSlotFiles(FileSystem& files, const fs::path& folder,
                      const std::vector<Replacement>& replacements) {
  for (const Replacement& replacement : replacements) files.checkReplaceable(replacement.path);
  for (size_t r = 0; r < replacements.size(); ++r) {
    try {
      replaceWhole(files, replacements[r].path, replacements[r].bytes);
    } catch (const RuntimeError&) {
      for (size_t back = r; back-- > 0;) {
        const Replacement& done = replacements[back];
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

}  // namespace

int runRestore(FileSystem& files, const Options& options, WallClock::time_point now, std::ostream& out,
               std::ostream& err) {
  Journal journal(files, journalFolder(options));
  const std::string shownJournal = shownText(utf8OfPath(journal.folder()));
  try {
    const JournalEntry entry = chosenSnapshot(journal, options, shownJournal);
    const std::string snapshotName = entry.name.folderName();
    KeptFiles kept = keptFilesOf(journal, entry);
    const int target = options.restoreTo.value_or(entry.facts.slot);
    const bool ownSlot = target == entry.facts.slot;

    // The slot's files: a comment file only when the snapshot has one.
    std::vector<Replacement> replacements;
    if (kept.comment)
      replacements.push_back(replacementOf(
          files, options.folder, false,
          ownSlot ? *entry.facts.commentFile : commentFileName(options.edition, target), *kept.comment));
    replacements.push_back(replacementOf(
        files, options.folder, true, ownSlot ? entry.facts.file : savedGameFileName(options.edition, target),
        kept.savedGame));
    const std::string shownFile = shownText(utf8OfPath(replacements.back().path.filename()));

    // What the slot holds now, into the journal first. The pass holds the
    // journal's lock until the slot is written, so no other recorder keeps
    // the slot between the renames of its two files.
    RecordingPass pass(files, options.folder, options.edition, journal);
    SlotOutcome outcome = pass.record(target, now);
    std::string replaced;
    switch (outcome.kind) {
      case SlotOutcome::Kind::failed:
      case SlotOutcome::Kind::notAFile:  // a folder or a pipe in a slot file's place is never replaced
        throw Refusal{outcome.problem + "; nothing restored"};
      case SlotOutcome::Kind::recorded:
        replaced = "the save it replaced recorded as " + outcome.snapshot;
        break;
      case SlotOutcome::Kind::unchanged: {
        std::vector<JournalEntry> recorded = journal.snapshotsOf(
            options.edition.optionName, target, stemOf(utf8OfPath(replacements.back().path.filename())));
        if (recorded.empty())
          throw Refusal{"the journal lost the snapshot of " + shownFile + "; nothing restored"};
        replaced = "the save it replaced recorded as " + recorded.back().name.folderName();
        break;
      }
      case SlotOutcome::Kind::notListed:
        // Not a slot --record keeps (no title, or no saved game): only
        // files that are missing, empty or already the snapshot's may go.
        for (const Replacement& replacement : replacements)
          if (replacement.old && !replacement.old->empty() && *replacement.old != replacement.bytes)
            throw Refusal{shownText(utf8OfPath(replacement.path.filename())) +
                          " cannot be recorded first (the slot has no " +
                          (replacement.savedGame ? "title" : "saved game") + "); nothing restored"};
        replaced = "the slot held no save";
        break;
    }

    try {
      replaceSlotFiles(files, options.folder, replacements);
    } catch (const RuntimeError& error) {
      err << prefix << error.what() << "; the slot is as it was\n";
      return 1;
    }
    out << shownFile << " restored from " << snapshotName << " (" << replaced << ")\n";
    return 0;
  } catch (const Refusal& refusal) {
    err << prefix << refusal.line << "\n";
  } catch (const RuntimeError& error) {
    err << prefix << error.what() << "\n";
  }
  return 1;
}

}  // namespace km
