// The table of the commands' formats and their writers.
#include "shell/command_formats.h"

#include <array>

#include "outputs/after_action_markdown.h"
#include "outputs/compare/comparison_json.h"
#include "outputs/compare/comparison_text.h"
#include "outputs/data_formats.h"
#include "outputs/history/history_data.h"
#include "outputs/history/history_text.h"
#include "outputs/pages/html_page.h"
#include "shell/report_writers.h"
#include "shell/slot_listing.h"

namespace km {

namespace {

using Command = Options::Command;
using Format = Options::Format;
constexpr Destination document = Destination::document;

void writeListingJson(std::ostream& out, const ListingDocument& listing) {
  JsonSlotList json(out, listing.catalogue.edition);
  for (int slot = 1; slot <= listing.catalogue.slotCount(); ++slot)
    if (!listing.catalogue.isEmpty(slot)) json.add(slotListingJson(slot, listing.catalogue.slotTitles[slot]));
  json.finish();
}

void writeComparisonJsonDocument(std::ostream& out, const ComparisonDocument& c) {
  writeComparisonJson(out, c.edition.optionName, c.before, c.after, c.comparison);
}

// Rows of one command stand together, in the order its usage line names them.
const CommandFormat rows[] = {
    {Command::report, Format::json, document, makeJsonReportWriter},
    {Command::report, Format::csv, Destination::slotFiles, makeCsvReportWriter},
    {Command::report, Format::html, document, makeHtmlReportWriter},
    {Command::report, Format::text, Destination::slotFiles, makeTextReportWriter},

    {Command::list, Format::json, document, ListingWriter{writeListingJson}},
    {Command::list, Format::text, document,
     ListingWriter{[](std::ostream& out, const ListingDocument& listing) {
       out << slotListing(listing.catalogue, listing.utf8);
     }}},

    {Command::compare, Format::text, document,
     ComparisonWriter{[](std::ostream& out, const ComparisonDocument& c) {
       writeComparisonText(out, c.edition.editionLabel, c.before, c.after, c.comparison, c.utf8);
     }}},
    {Command::compare, Format::json, document, ComparisonWriter{writeComparisonJsonDocument}},
    {Command::compare, Format::html, document,
     ComparisonWriter{[](std::ostream& out, const ComparisonDocument& c) {
       HtmlPageWriter page(out, PageKind::comparison);
       writeComparisonJsonDocument(page.data(), c);
       page.finish();
     }}},
    {Command::compare, Format::markdown, document,
     ComparisonWriter{[](std::ostream& out, const ComparisonDocument& c) {
       writeComparisonMarkdown(out, c.edition.editionLabel, c.before, c.after, c.comparison);
     }}},

    {Command::history, Format::text, document, HistoryWriter{[](std::ostream& out, const HistoryDocument& h) {
       writeHistoryText(out, h.edition.editionLabel, h.slot, h.battles, h.utf8);
     }}},
    {Command::history, Format::json, document, HistoryWriter{[](std::ostream& out, const HistoryDocument& h) {
       writeHistoryJson(out, h.edition, h.slot, h.battles);
     }}},
    {Command::history, Format::csv, document, HistoryWriter{[](std::ostream& out, const HistoryDocument& h) {
       writeHistoryCsv(out, h.slot, h.battles);
     }}},
    {Command::history, Format::html, document, HistoryWriter{[](std::ostream& out, const HistoryDocument& h) {
       HtmlPageWriter page(out, PageKind::history);
       writeHistoryJson(page.data(), h.edition, h.slot, h.battles);
       page.finish();
     }}},
    {Command::history, Format::markdown, document,
     HistoryWriter{[](std::ostream& out, const HistoryDocument& h) {
       writeHistoryMarkdown(out, h.edition.editionLabel, h.slot, h.battles);
     }}},
};

struct FormatName {
  Format format;
  const char* name;
};
// In the order a sentence names them.
constexpr std::array formatNames{FormatName{Format::json, "json"}, FormatName{Format::csv, "csv"},
                                 FormatName{Format::html, "html"}, FormatName{Format::markdown, "markdown"},
                                 FormatName{Format::text, "text"}};

}  // namespace

std::span<const CommandFormat> commandFormats() { return rows; }

const CommandFormat* commandFormat(Options::Command command, Options::Format format) {
  for (const CommandFormat& row : rows)
    if (row.command == command && row.format == format) return &row;
  return nullptr;
}

const char* formatName(Options::Format format) {
  for (const FormatName& named : formatNames)
    if (named.format == format) return named.name;
  return "";
}

std::optional<Options::Format> formatNamed(const std::string& name) {
  for (const FormatName& named : formatNames)
    if (name == named.name) return named.format;
  return std::nullopt;
}

std::string formatNameList() {
  std::string list;
  for (size_t i = 0; i < formatNames.size(); ++i) {
    if (i > 0) list += i + 1 == formatNames.size() ? " or " : ", ";
    list += formatNames[i].name;
  }
  return list;
}

const char* commandOptionName(Options::Command command) {
  switch (command) {
    case Command::report:
      return "--report";
    case Command::list:
      return "--list";
    case Command::compare:
      return "--compare";
    case Command::record:
      return "--record";
    case Command::watch:
      return "--watch";
    case Command::history:
      return "--history";
    case Command::verify:
      return "--verify";
    case Command::restore:
      return "--restore";
    case Command::help:
      return "--help";
    case Command::version:
      return "--version";
    case Command::interactive:
      break;
  }
  return "";
}

}  // namespace km
