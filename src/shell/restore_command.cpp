// A snapshot written back into the save folder, once what it replaces is in
// the journal.
#include "shell/restore_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "journal/slot_recording.h"
#include "journal/slot_restore.h"
#include "journal/snapshot_reference.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"
#include "savedgame/slot_files.h"

namespace km {

namespace fs = std::filesystem;

namespace {

constexpr const char* prefix = "kestrelmark: ";

// A reason the restore stops before it writes anything: the line for err.
struct Refusal {
  std::string line;
};

// The snapshot options name, of options.edition (snapshot_reference.h).
JournalEntry chosenSnapshot(const Journal& journal, const Options& options) {
  ResolvedSnapshot resolved = resolveSnapshot(journal, options.edition, options.restored);
  if (!resolved.entry) throw Refusal{resolved.problem};
  return std::move(*resolved.entry);
}

// The snapshot's files, as it kept them: its sizes and hashes checked.
KeptFiles keptFilesOf(const Journal& journal, const JournalEntry& entry) {
  KeptFiles kept = readKeptFiles(journal, entry);
  if (std::optional<std::string> damaged = fileNotAsKept(entry, kept))
    throw Refusal{"snapshot " + shownText(entry.name.folderName()) + " is damaged: " + shownText(*damaged) +
                  " is not the file that was kept (--verify tells more); nothing restored"};
  return kept;
}

}  // namespace

int runRestore(FileSystem& files, const Options& options, WallClock::time_point now, std::ostream& out,
               std::ostream& err) {
  Journal journal(files, journalFolder(options));
  try {
    const JournalEntry entry = chosenSnapshot(journal, options);
    const std::string snapshotName = entry.name.folderName();
    KeptFiles kept = keptFilesOf(journal, entry);
    const int target = options.restoreTo.value_or(entry.facts.slot);
    const bool ownSlot = target == entry.facts.slot;

    // The slot's files: a comment file only when the snapshot has one.
    std::vector<SlotReplacement> replacements;
    if (kept.comment)
      replacements.push_back(slotReplacement(
          files, options.folder, false,
          ownSlot ? *entry.facts.commentFile : commentFileName(options.edition, target), *kept.comment));
    replacements.push_back(slotReplacement(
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
      case SlotOutcome::Kind::noJournal:
        throw Refusal{outcome.problem};
      case SlotOutcome::Kind::recorded:
        replaced = "the save it replaced recorded as " + outcome.snapshot;
        break;
      case SlotOutcome::Kind::unchanged: {
        std::vector<JournalEntry> recorded =
            journal.snapshotsOf(options.edition.optionName, target,
                                slotFileStemOf(utf8OfPath(replacements.back().path.filename())));
        if (recorded.empty())
          throw Refusal{"the journal lost the snapshot of " + shownFile + "; nothing restored"};
        replaced = "the save it replaced recorded as " + recorded.back().name.folderName();
        break;
      }
      case SlotOutcome::Kind::notListed:
        // Not a slot --record keeps (no title, or no saved game): only
        // files that are missing, empty or already the snapshot's may go.
        for (const SlotReplacement& replacement : replacements)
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
