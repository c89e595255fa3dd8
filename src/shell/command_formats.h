// Which command takes which --format, where what it makes goes, and which
// writer makes it: one row each. The option checks, the usage lines and the
// commands themselves all read this one table, so a format is added to a
// command by one row here and the writer it names.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>

#include "outputs/compare/comparison.h"
#include "outputs/history/history_battles.h"
#include "runtime/files/files.h"
#include "savedgame/edition.h"
#include "savedgame/side_layout.h"
#include "shell/catalogue.h"
#include "shell/options.h"

namespace km {

// What --report hands each slot's saved game to: a writer made once for the
// whole run, before the first slot, and finished after the last.
class SlotReportWriter {
 public:
  virtual ~SlotReportWriter() = default;
  // Writes one slot (what it writes, and says on out, is the format's own).
  // False, with a line on err, when the slot failed; a RuntimeError from the
  // saved game is left to the caller, which says it.
  virtual bool write(int slot, const SavedGame& game) = 0;
  // After the last slot: closes a document.
  virtual void finish() {}
};

// What a report writer works with.
struct ReportPlace {
  FileSystem& files;
  const Catalogue& catalogue;
  std::ostream& out;
  std::ostream& err;
};

// The documents of the other commands, everything their writers may need.
struct ListingDocument {
  const Catalogue& catalogue;
  bool utf8;  // a terminal's titles in UTF-8 (listingTitle)
};
struct ComparisonDocument {
  const Edition& edition;
  const ComparedGame& before;
  const ComparedGame& after;
  const GameComparison& comparison;
  bool utf8;
};
struct HistoryDocument {
  const Edition& edition;
  std::optional<int> slot;  // the one slot told, none when several are
  HistoryBattles& battles;  // each built as it is written
  bool utf8;
};

using ReportWriterMaker = std::unique_ptr<SlotReportWriter> (*)(const ReportPlace& place);
using ListingWriter = void (*)(std::ostream& out, const ListingDocument& document);
using ComparisonWriter = void (*)(std::ostream& out, const ComparisonDocument& document);
using HistoryWriter = void (*)(std::ostream& out, const HistoryDocument& document);

// document: one document on stdout, or the file --output names; slotFiles:
// files beside each slot's saved game, with a line on stdout for each slot.
enum class Destination { document, slotFiles };

struct CommandFormat {
  Options::Command command;
  Options::Format format;
  Destination destination;
  // The alternative of the command's own kind.
  std::variant<ReportWriterMaker, ListingWriter, ComparisonWriter, HistoryWriter> writer;
};

// A command's rows come together, in the order its usage line names them.
std::span<const CommandFormat> commandFormats();

// The row of command and format, or null when the command does not take it.
const CommandFormat* commandFormat(Options::Command command, Options::Format format);

// --format's value: "json", "csv", "html", "text".
const char* formatName(Options::Format format);
std::optional<Options::Format> formatNamed(const std::string& name);
// Every format's name, as a sentence gives them: "json, csv, html or text".
std::string formatNameList();

// A command's option: "--report".
const char* commandOptionName(Options::Command command);

// The writer of command in format. parseOptions lets no other through; a
// caller that does is a fault of the program (std::logic_error).
template <typename Writer>
Writer writerOf(Options::Command command, Options::Format format) {
  const CommandFormat* row = commandFormat(command, format);
  if (!row)
    throw std::logic_error(std::string(commandOptionName(command)) + " has no format " + formatName(format));
  return std::get<Writer>(row->writer);
}

}  // namespace km
