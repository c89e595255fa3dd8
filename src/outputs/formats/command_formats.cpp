// The table of the commands' formats and their writers.
#include "outputs/formats/command_formats.h"

#include "outputs/after_action_markdown.h"
#include "outputs/compare/comparison_json.h"
#include "outputs/compare/comparison_text.h"
#include "outputs/history/history_data.h"
#include "outputs/history/history_text.h"
#include "outputs/pages/html_page.h"

namespace km {

namespace {

constexpr Destination document = Destination::document;

void writeComparisonJsonDocument(std::ostream& out, const ComparisonDocument& c) {
  writeComparisonJson(out, c.edition.optionName, c.before, c.after, c.comparison);
}

// Each row the choice, then its writer. Rows of one command stand together,
// in the order its usage line names them.
const CommandFormat rows[] = {
    {{Command::report, Format::json, document}, makeJsonReportWriter},
    {{Command::report, Format::csv, Destination::slotFiles}, makeCsvReportWriter},
    {{Command::report, Format::html, document}, makeHtmlReportWriter},
    {{Command::report, Format::text, Destination::slotFiles}, makeTextReportWriter},

    {{Command::list, Format::json, document}, ListingWriter{writeListingJson}},
    {{Command::list, Format::text, document}, ListingWriter{writeListingText}},

    {{Command::compare, Format::text, document},
     ComparisonWriter{[](std::ostream& out, const ComparisonDocument& c) {
       writeComparisonText(out, c.edition.editionLabel, c.before, c.after, c.comparison, c.utf8);
     }}},
    {{Command::compare, Format::json, document}, ComparisonWriter{writeComparisonJsonDocument}},
    {{Command::compare, Format::html, document},
     ComparisonWriter{[](std::ostream& out, const ComparisonDocument& c) {
       HtmlPageWriter page(out, PageKind::comparison);
       writeComparisonJsonDocument(page.data(), c);
       page.finish();
     }}},
    {{Command::compare, Format::markdown, document},
     ComparisonWriter{[](std::ostream& out, const ComparisonDocument& c) {
       writeComparisonMarkdown(out, c.edition.editionLabel, c.before, c.after, c.comparison);
     }}},

    {{Command::history, Format::text, document},
     HistoryWriter{[](std::ostream& out, const HistoryDocument& h) {
       writeHistoryText(out, h.edition.editionLabel, h.slot, h.battles, h.utf8);
     }}},
    {{Command::history, Format::json, document},
     HistoryWriter{[](std::ostream& out, const HistoryDocument& h) {
       writeHistoryJson(out, h.edition, h.slot, h.battles);
     }}},
    {{Command::history, Format::csv, document},
     HistoryWriter{
         [](std::ostream& out, const HistoryDocument& h) { writeHistoryCsv(out, h.slot, h.battles); }}},
    {{Command::history, Format::html, document},
     HistoryWriter{[](std::ostream& out, const HistoryDocument& h) {
       HtmlPageWriter page(out, PageKind::history);
       writeHistoryJson(page.data(), h.edition, h.slot, h.battles);
       page.finish();
     }}},
    {{Command::history, Format::markdown, document},
     HistoryWriter{[](std::ostream& out, const HistoryDocument& h) {
       writeHistoryMarkdown(out, h.edition.editionLabel, h.slot, h.battles);
     }}},
};

}  // namespace

std::span<const CommandFormat> commandFormats() { return rows; }

std::vector<FormatChoice> formatChoices() { return {std::begin(rows), std::end(rows)}; }

const CommandFormat* commandFormat(Command command, Format format) {
  for (const CommandFormat& row : rows)
    if (row.command == command && row.format == format) return &row;
  return nullptr;
}

}  // namespace km
