// The compare command: the two saved games read whole, then compared.
#include "shell/compare_command.h"

#include <algorithm>

#include "journal/journal.h"
#include "journal/snapshot_reference.h"
#include "outputs/compare/comparison.h"
#include "outputs/compare/continuation.h"
#include "outputs/formats/command_formats.h"
#include "savedgame/listed_entries.h"
#include "runtime/files/path_argument.h"
#include "runtime/files/path_text.h"
#include "runtime/text/shown_text.h"
#include "runtime/errors/runtime_error.h"
#include "savedgame/slot_files.h"
#include "shell/catalogue.h"
#include "shell/batch_catalogue.h"
#include "shell/slot_numbers.h"
#include "shell/special_slot_files.h"

namespace km {

namespace {

constexpr const char* prefix = "kestrelmark: ";

// The saved game's entries, or a line on err saying why it cannot be
// compared. `which` names it ("before: slot 7", "after: backup/SAVE007.DAT"),
// `named` as the subject of a sentence ("before: slot 7: SAVE007.DAT").
std::optional<ComparedGame> readGame(const SavedGame& game, ComparedGame compared, const std::string& which,
                                     const std::string& named, std::ostream& err) {
  if (game.file.length() < savedGameBytesNeeded) {
    err << prefix << named << " is cut short: " << game.file.length()
        << " bytes, where a saved game has at least " << savedGameBytesNeeded << "\n";
    return std::nullopt;
  }
  try {
    compared.entries = readListedEntries(game);
  } catch (const RuntimeError& error) {
    err << prefix << which << ": " << shownText(error.what()) << "\n";
    return std::nullopt;
  }
  return compared;
}

std::optional<ComparedGame> readSlot(FileSystem& files, Catalogue& catalogue, int slot,
                                     const std::string& label, std::ostream& err) {
  std::string which = label + ": slot " + std::to_string(slot);
  // Missing, empty, or what no slot file can be (a folder, a named pipe).
  SpecialSlotFiles specials(files, catalogue.folder);
  auto sayEmpty = [&](const std::string& name, const char* notWhat) {
    std::optional<std::string> line = specials.line(which, name, notWhat);
    err << (line ? prefix + *line + "\n" : emptySlotLine(which, name));
    return std::nullopt;
  };
  if (catalogue.isEmpty(slot)) return sayEmpty(commentFileName(catalogue.edition, slot), "a comment file");
  try {
    std::optional<SavedGame> game = openSlotSavedGame(files, catalogue, slot);
    if (!game) return sayEmpty(savedGameFileName(catalogue.edition, slot), "a saved game");
    return readGame(*game, {slot, game->name, catalogue.slotTitles[slot], {}}, which,
                    which + ": " + game->name, err);
  } catch (const RuntimeError& error) {
    err << prefix << which << ": " << shownText(error.what()) << "\n";
    return std::nullopt;
  }
}

// Why a path that reads as no file is none: a folder (listed or not), or
// nothing at all, or something that is no regular file (a pipe, a device).
std::string notAFileReason(FileSystem& files, const std::filesystem::path& path) {
  std::optional<FileFailure> listing = files.listingFailure(path);
  if (!listing || listing->system == std::errc::permission_denied) return "is a folder, not a saved game";
  if (listing->system == std::errc::no_such_file_or_directory) return "no such file";
  return "is not a regular file";
}

std::optional<ComparedGame> readFile(FileSystem& files, const std::string& argument, const std::string& label,
                                     std::ostream& err) {
  std::string which = label + ": " + shownText(argument);  // typed text: escaped for stderr
  std::filesystem::path path = argumentPath(argument);
  try {
    FileStart start = files.readFileStart(path, savedGameBytesNeeded, atOpenSavedGame);
    if (!start.exists) {
      err << prefix << which << ": " << notAFileReason(files, path) << "\n";
      return std::nullopt;
    }
    SavedGame game{utf8OfPath(path.filename()), ByteFile(std::move(start))};
    return readGame(game, {std::nullopt, argument, std::nullopt, {}}, which, which, err);
  } catch (const RuntimeError& error) {
    err << prefix << which << ": " << error.wordsAfter(path) << "\n";
    return std::nullopt;
  }
}

// A snapshot of the journal, named by reference.
std::optional<ComparedGame> readSnapshot(const Journal& journal, const Edition& edition,
                                         const SnapshotReference& reference, const std::string& label,
                                         std::ostream& err) {
  const std::string which = label + ": " + shownText(reference.text);
  try {
    ResolvedSnapshot resolved = resolveSnapshot(journal, edition, reference);
    if (!resolved.entry) {
      err << prefix << label << ": " << resolved.problem << "\n";
      return std::nullopt;
    }
    const JournalEntry& entry = *resolved.entry;
    std::string bytes = journal.savedGameBytesOf(entry);
    std::optional<std::string> title;
    if (std::optional<std::string> comment = journal.commentOf(entry))
      title = slotTitleFrom(comment->substr(0, commentRecordLength), slotTitleWidth);
    const long long length = static_cast<long long>(bytes.size());
    SavedGame game{entry.facts.file, ByteFile(FileStart{true, length, std::move(bytes)})};
    ComparedGame compared{entry.facts.slot, entry.facts.file, title, {}, entry.name.folderName()};
    return readGame(game, std::move(compared), which, which + " (" + shownText(entry.name.folderName()) + ")",
                    err);
  } catch (const RuntimeError& error) {
    err << prefix << which << ": " << shownText(error.what()) << "\n";
    return std::nullopt;
  }
}

// Whether a --compare argument names a snapshot rather than a file: SLOT:N,
// SLOT:-N, or a snapshot's folder name (a path through such a folder,
// "20261225T103107Z_SAVE007/SAVE007.DAT", is a file).
std::optional<SnapshotReference> snapshotArgument(const std::string& argument) {
  if (argument.find_first_of("/\\") != std::string::npos) return std::nullopt;
  return parseSnapshotReference(argument);
}

// Whether an argument that is neither a slot nor a snapshot is still meant
// as a snapshot: no path separator, and digits or nothing before a colon
// ("7:", "7:x", ":3"). A drive-relative Windows path ("C:SAVE007.DAT") has
// a letter there.
bool meantAsSnapshot(const std::string& argument) {
  if (argument.find_first_of("/\\") != std::string::npos) return false;
  const size_t colon = argument.find(':');
  return colon != std::string::npos && (colon == 0 || isDigits(std::string_view(argument).substr(0, colon)));
}

// Whether something is at a path, to be read as a file: what cannot be
// looked up is left for the read to name.
bool somethingAt(FileSystem& files, const std::filesystem::path& path) {
  try {
    return files.stat(path).kind != FileKind::missing;
  } catch (const RuntimeError&) {
    return true;
  }
}

}  // namespace

int runCompare(FileSystem& files, const Options& options, bool utf8, std::ostream& out, std::ostream& err) {
  // parseOptions gives two, and only slots of the edition: this guards other callers.
  if (options.compared.size() != 2) {
    err << prefix << "--compare needs two saved games (slot numbers or files)\n";
    return 2;
  }
  const int slotCount = slotCountOf(options.edition);
  bool anySlot = false;
  for (const std::string& argument : options.compared) {
    if (!isDigits(argument)) continue;
    anySlot = true;
    if (slotNumbered(argument, slotCount) == 0) {
      err << slotOutOfRangeLine(argument, slotCount);
      return 2;
    }
  }

  // A snapshot of neither form is the usage error the options give 7:0,
  // unless a file of that name is there: "./7:" always names one.
  for (const std::string& argument : options.compared) {
    if (isDigits(argument) || snapshotArgument(argument) || !meantAsSnapshot(argument) ||
        somethingAt(files, argumentPath(argument)))
      continue;
    std::optional<SnapshotReference> none;
    err << prefix << readSnapshotReference(argument, options.edition, none) << "\n"
        << usageText(formatChoices());
    return 2;
  }

  // The catalogue only when a slot is named: two files compare in any folder.
  std::optional<Catalogue> catalogue;
  if (anySlot) {
    catalogue = readBatchCatalogue(files, options, err);
    if (!catalogue) return 1;
  }

  Journal journal(files, journalFolder(options));
  std::optional<ComparedGame> games[2];
  const char* labels[2] = {"before", "after"};
  for (int i = 0; i < 2; ++i) {
    const std::string& argument = options.compared[i];
    if (isDigits(argument))
      games[i] = readSlot(files, *catalogue, slotNumbered(argument, slotCount), labels[i], err);
    else if (std::optional<SnapshotReference> reference = snapshotArgument(argument))
      games[i] = readSnapshot(journal, options.edition, *reference, labels[i], err);
    else
      games[i] = readFile(files, argument, labels[i], err);
  }
  if (!games[0] || !games[1]) return 1;

  // Two different battles are compared all the same, and said to be.
  if (Continuation continuation = continuationOf(games[0]->entries, games[1]->entries);
      !continuation.continues())
    err << prefix << notContinuedWords(continuation) << "\n";
  GameComparison comparison = compareGames(*games[0], *games[1]);
  writerOf<ComparisonWriter>(Options::Command::compare, options.format)(
      out, {options.edition, *games[0], *games[1], comparison, utf8});
  return 0;
}

}  // namespace km
