#!/usr/bin/env python3
"""CSV files opened by a real spreadsheet: every cell is what was written.

Converts each CSV file with LibreOffice Calc, headless (soffice
--convert-to xlsx, the CSV read as UTF-8 with commas and double quotes,
the name columns given as of the type Text, as doc/data-formats.md tells
a player to open them), then reads the workbook's first sheet back and
checks, cell by cell against the CSV as Python's csv module reads it, that
no cell holds a formula and that each shows the very text of its field (a
number field the number). A name such as =1+1 that became a formula, or a
link, fails, as does one such as 0012 or 1/2 that became a number or a
date.

usage: spreadsheet_check.py WORK_FOLDER CSV[:TEXT_COLUMN,...]...
(TEXT_COLUMN counted from 1). Prints one line per failure and exits 1 if
there was any.
"""

import csv
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def column_number(reference):
    letters = re.match(r"[A-Z]+", reference).group(0)
    number = 0
    for letter in letters:
        number = number * 26 + ord(letter) - ord("A") + 1
    return number - 1


def workbook_cells(path):
    """{(row, column): (text, formula or None)} of the first sheet."""
    with zipfile.ZipFile(path) as book:
        shared = []
        if "xl/sharedStrings.xml" in book.namelist():
            for item in ElementTree.fromstring(book.read("xl/sharedStrings.xml")).iter(MAIN + "si"):
                shared.append("".join(t.text or "" for t in item.iter(MAIN + "t")))
        sheet = ElementTree.fromstring(book.read("xl/worksheets/sheet1.xml"))
    cells = {}
    for row in sheet.iter(MAIN + "row"):
        for cell in row.iter(MAIN + "c"):
            reference = cell.get("r")
            row_number = int(re.search(r"[0-9]+", reference).group(0)) - 1
            formula = cell.find(MAIN + "f")
            value = cell.find(MAIN + "v")
            kind = cell.get("t", "n")
            if kind == "s":
                text = shared[int(value.text)]
            elif kind == "inlineStr":
                text = "".join(t.text or "" for t in cell.iter(MAIN + "t"))
            else:
                text = value.text if value is not None else ""
            cells[(row_number, column_number(reference))] = (
                text, formula.text if formula is not None else None)
    return cells


def check(work, argument, failures):
    csv_path, _, text_columns = argument.partition(":")
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    profile = "file://" + os.path.join(os.path.abspath(work), "profile")
    # The filter's options: separator, quote, UTF-8, from line 1, then each
    # column given a type as column/type (2: Text).
    formats = "/".join(column + "/2" for column in text_columns.split(",") if column)
    done = subprocess.run(
        ["soffice", "-env:UserInstallation=" + profile, "--headless",
         "--infilter=CSV:44,34,76,1," + formats, "--convert-to", "xlsx", "--outdir", work, csv_path],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    book = os.path.join(work, os.path.splitext(os.path.basename(csv_path))[0] + ".xlsx")
    if done.returncode != 0 or not os.path.exists(book):
        failures.append(f"{csv_path}: soffice did not convert it: {done.stdout.decode(errors='replace')}")
        return
    cells = workbook_cells(book)
    os.remove(book)
    name = os.path.basename(csv_path)
    for r, row in enumerate(rows):
        for c, field in enumerate(row):
            text, formula = cells.get((r, c), ("", None))
            where = f"{name} row {r + 1} column {c + 1}"
            if formula is not None:
                failures.append(f"{where}: the field {field!r} became the formula ={formula}")
            elif text != field:
                failures.append(f"{where}: the field {field!r} shows as {text!r}")
    extra = [key for key in cells if key[0] >= len(rows) or key[1] >= len(rows[key[0]])]
    for r, c in sorted(extra):
        if cells[(r, c)][0] != "":
            failures.append(f"{name} row {r + 1} column {c + 1}: a cell the CSV does not have")


def main():
    work, paths = sys.argv[1], sys.argv[2:]
    failures = []
    for path in paths:
        check(work, path, failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
