// The command line: which edition, which folder, and whether to run the
// interactive program or one of the batch commands.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "journal/snapshot_reference.h"
#include "outputs/formats/format_choice.h"
#include "savedgame/edition.h"

namespace km {

// One end of --snapshots FROM..TO: a snapshot's reference, or a number of
// the history's own numbering (N from its first snapshot, -N from its last).
struct HistoryBound {
  std::string text;  // as given
  std::optional<SnapshotReference> reference;
  int number = 0;  // when there is no reference
};

// --snapshots FROM..TO; an end left out is the history's first or last
// snapshot, and one snapshot alone is from and to.
struct SnapshotRange {
  std::optional<HistoryBound> from;
  std::optional<HistoryBound> to;
};

struct Options {
  // The commands and formats the table of formats names too (format_choice.h).
  using Command = km::Command;
  using Format = km::Format;
  Command command = Command::interactive;
  Edition edition = savedGameEdition();
  std::filesystem::path folder = ".";
  // --format: one of those its command takes, text when none is given.
  Format format = Format::text;
  bool allSlots = false;   // --report all, --history all
  std::vector<int> slots;  // --report 1-20,42 or --history 3-5, in the order given, without repeats
  // --output: the file that gets the document the command would print on
  // stdout, put in place whole (writeDocument); nothing for stdout.
  std::optional<std::filesystem::path> output;
  // --journal: the campaign journal's folder; empty for the default,
  // kestrelmark-journal inside the save folder.
  std::filesystem::path journal;
  // --history SLOTS --snapshots FROM..TO: the history limited to a range.
  std::optional<SnapshotRange> snapshots;
  // --compare A B: each a slot number (digits only), a snapshot's reference
  // (snapshot_reference.h) or a saved game's path.
  std::vector<std::string> compared;
  // --restore SNAPSHOT: SLOT:N, SLOT:-N or a snapshot's folder name.
  SnapshotReference restored;
  std::optional<int> restoreTo;  // --to SLOT; nothing for the snapshot's own slot
};

// The slots --report or --history names: options.slots, or every slot of
// the edition under allSlots.
std::vector<int> namedSlots(const Options& options);

// Where the journal is: options.journal, or its default in the save folder.
std::filesystem::path journalFolder(const Options& options);

struct ParsedOptions {
  Options options;
  std::string error;  // non-empty: a usage error, to be shown with the usage
};

// Reads the whole command line before anything acts on it: an unknown
// option, an option given twice, a missing or wrong value, or options that
// do not go together is a usage error wherever it stands, and only a line
// without one can ask for --help or --version. Options act by what they
// are, not by their order (--edition decides the range of --report's slots
// wherever each stands). Errors show argument text escaped (shownText).
// formats are what --format and --output are checked against: the formats
// each command takes, in the order its usage line names them (the table of
// formats gives them: formatChoices()).
ParsedOptions parseOptions(const std::vector<std::string>& arguments, std::span<const FormatChoice> formats);

// A snapshot: SLOT:N ("7:3"), SLOT:-N ("7:-1") or a folder name
// ("20261225T103107Z_SAVE007"), of a slot of the edition, in reference;
// else the usage error that says why it is none ("no slot 201 ...", "'7:x'
// is not a snapshot (SLOT:N such as 7:3, ...)").
std::string readSnapshotReference(const std::string& text, const Edition& edition,
                                  std::optional<SnapshotReference>& reference);

// The words that differ between the builds in what the program says:
// where the manual is read, and what its screen is shown in.
struct PlatformWords {
  std::string manual;    // "man kestrelmark"
  std::string terminal;  // "terminal"
};
inline const PlatformWords posixWords{"man kestrelmark", "terminal"};
inline const PlatformWords windowsWords{"kestrelmark-manual.txt, beside kestrelmark.exe", "console window"};

// The short usage shown on errors and the full text of --help, each
// command's formats from formats.
std::string usageText(std::span<const FormatChoice> formats);
std::string helpText(const PlatformWords& words, std::span<const FormatChoice> formats);

}  // namespace km
