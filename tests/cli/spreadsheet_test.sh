#!/usr/bin/env bash
# The CSV files opened in a real spreadsheet (LibreOffice Calc, headless),
# their name columns as the type Text, as doc/data-formats.md says: names
# that a spreadsheet would run as formulas (=1+1, =HYPERLINK(...), +, -, @)
# or read as numbers, dates and times (0012, 1e5, 1/2, TRUE, 12:30, 1943
# and blanks) show as the text written, as do the fixed words (-KO-) and
# the numbers; in the report's two files and in a history. Skipped where
# soffice is missing (Debian: libreoffice-calc-nogui).
. "$(dirname "$0")/lib.sh"
if ! command -v soffice >/dev/null; then
  echo "skipped: no soffice (Debian: libreoffice-calc-nogui)"
  exit 77
fi

saves=$CLI_WORK/saves
mkdir "$saves"
"$build/tests/make_fixture" formulas "$saves/SAVE007.DAT" &&
  "$build/tests/make_fixture" comment "$saves/SAVE007.CMT" "=1+1 in the title" ||
  fail "make_fixture"

run "$kestrelmark" --report 7 --format csv --dir "$saves"
expect_status "--report 7 --format csv" 0
run "$kestrelmark" --record --dir "$saves"
expect_status "--record" 0
run "$kestrelmark" --history 7 --format csv --dir "$saves" -o "$CLI_WORK/history.csv"
expect_status "--history 7 --format csv" 0

# The fields as data-formats.md says a program reading the CSV sees them.
for field in "\"'=1+1\"" "\"'=HYPERLINK(\"\"x\"\")\"" "\"''=1+1\"" "'Tex" "\"'-KO-\"" "-KO-" "Pz IV"; do
  grep -qF -- ",$field" "$saves/frc_v7.csv" || fail "frc_v7.csv: no field $field"
done

mkdir "$CLI_WORK/sheets"
run python3 "$source/tests/cli/spreadsheet_check.py" "$CLI_WORK/sheets" \
  "$saves/frc_v7.csv:4" "$saves/ros_v7.csv:3" "$CLI_WORK/history.csv:6"
expect_status "the CSV files read back by LibreOffice Calc" 0
[ -z "$OUT" ] || fail "the CSV files read back by LibreOffice Calc:
$OUT"

cli_finish
