// Which command takes which --format, where what it makes goes, and which
// writer makes it: one row each. The commands and the option checks, the
// usage lines and the help (handed the rows as FormatChoices) all read this
// one table, so a format is added to a command by one row here and the
// writer it names.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "outputs/compare/comparison.h"
#include "outputs/formats/format_choice.h"
#include "outputs/formats/listing_writers.h"
#include "outputs/formats/report_writers.h"
#include "outputs/history/history_battles.h"
#include "savedgame/edition.h"

namespace km {

// The documents of --compare and --history, everything their writers need.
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

struct CommandFormat : FormatChoice {
  // The alternative of the command's own kind.
  std::variant<ReportWriterMaker, ListingWriter, ComparisonWriter, HistoryWriter> writer;
};

// A command's rows come together, in the order its usage line names them.
std::span<const CommandFormat> commandFormats();
// The same rows without their writers, for the command line's checks.
std::vector<FormatChoice> formatChoices();

// The row of command and format, or null when the command does not take it.
const CommandFormat* commandFormat(Command command, Format format);

// The writer of command in format. The command line lets no other through;
// a caller that does is a fault of the program (std::logic_error).
template <typename Writer>
Writer writerOf(Command command, Format format) {
  const CommandFormat* row = commandFormat(command, format);
  if (!row)
    throw std::logic_error(std::string(commandOptionName(command)) + " has no format " + formatName(format));
  return std::get<Writer>(row->writer);
}

}  // namespace km
