#!/usr/bin/env python3
"""Checks the HTML a Markdown renderer made of an after-action report.

  markdown_check.py HTML NAMES TABLES

HTML is the rendered page, NAMES a file of the hostile names one a line
(UTF-8), TABLES the body rows each table must have, in order, comma
separated ("16,16,16,16"). The page may hold only the elements the report
makes itself (headings, a list, paragraphs, strong, tables); every name must
be the whole text of a table cell; every row of a table has as many cells as
its heading. A zero-width space after an @ is the report's own and is
passed over."""

import sys
from html.parser import HTMLParser

ALLOWED = {"h2", "h3", "ul", "li", "p", "strong", "table", "thead", "tbody", "tr", "th", "td"}


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.foreign = []
        self.tables = []  # each a list of rows, each a list of cell texts
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag not in ALLOWED or attrs and tag not in ("th", "td"):
            self.foreign.append("<%s %s>" % (tag, attrs))
        if tag == "table":
            self.tables.append([])
        elif tag == "tr":
            self.tables[-1].append([])
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in ("td", "th"):
            self.tables[-1][-1].append(self.cell.replace("\u200b", "").strip())
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data

    def handle_comment(self, data):
        self.foreign.append("<!--%s-->" % data)


def main():
    html, names_file, tables = sys.argv[1:4]
    page = Page()
    page.feed(open(html, encoding="utf-8").read())
    failures = []
    if page.foreign:
        failures.append("elements the report does not make: %s" % page.foreign)
    rows = [int(n) for n in tables.split(",")]
    if len(page.tables) != len(rows):
        failures.append("%d tables, expected %d" % (len(page.tables), len(rows)))
    for t, table in enumerate(page.tables):
        widths = {len(row) for row in table}
        if len(widths) != 1:
            failures.append("table %d has rows of %s cells" % (t + 1, sorted(widths)))
        if t < len(rows) and len(table) - 1 != rows[t]:
            failures.append("table %d has %d rows, expected %d" % (t + 1, len(table) - 1, rows[t]))
    cells = {cell for table in page.tables for row in table for cell in row}
    for name in open(names_file, encoding="utf-8").read().splitlines():
        if name not in cells:
            failures.append("the name %r is the text of no cell" % name)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
