#!/usr/bin/env bash
# Each command of the README's examples, run as a user would type it, its
# output put into a file: a JSON document parses, a CSV file reads, a page
# is one whole page, Markdown ends with its own last line, and nothing the
# scripts say themselves is mixed into a document. kestrelmark is the built
# program, in a copy of the demo saves (~/games/sp/SAVE is that copy);
# ./run.sh is the script itself, in a checkout of its own where a stand-in
# for cmake "builds" the program (make_run_sh), installing nothing. --watch,
# which runs until Ctrl+C, and the bare ./run.sh and ./test.sh are left out.
. "$(dirname "$0")/lib.sh"
need_python3

saves=$CLI_WORK/saves
make_demo_folder "$saves"
mkdir "$saves/backup" && cp "$saves/SAVE007.DAT" "$saves/backup/"
kestrelmark() { "$kestrelmark" "$@"; }
export kestrelmark
export -f kestrelmark

checkout=$CLI_WORK/checkout
make_run_sh "$checkout"
# run.sh's demo copies go here, to be counted.
mkdir "$CLI_WORK/tmp" "$CLI_WORK/scratch"

# check_document WHAT FORMAT FILE: FILE holds one whole document of FORMAT.
check_document() {
  local what=$1 format=$2 file=$3
  if [ ! -s "$file" ]; then
    [ "$format" = text ] || fail "$what: nothing written"  # a listing of no scenarios is empty
    return
  fi
  [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] || fail "$what: the last line has no line end"
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" != '\n\n' ] || fail "$what: ends with an empty line"
  grep -qE '^(kestrelmark: |The demo folder)' "$file" && fail "$what: a message in the document: $(grep -E '^(kestrelmark: |The demo folder)' "$file")"
  case $format in
    json) python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$file" || fail "$what: not JSON" ;;
    csv) python3 -c 'import csv, sys; rows = list(csv.reader(open(sys.argv[1], newline=""))); assert len(rows) > 1' "$file" ||
      fail "$what: not a CSV file with rows" ;;
    html)
      head -c 15 "$file" | grep -qi '^<!DOCTYPE html>' || fail "$what: not a page"
      tail -n 1 "$file" | grep -qx '</html>' || fail "$what: the page does not end with </html>"
      ;;
    markdown) [ "$(tail -n 1 "$file")" != "" ] || fail "$what: Markdown with a blank last line" ;;
  esac
}

examples=$(awk '/^```sh/ { inside = 1; next } /^```/ { inside = 0 } inside' "$source/README.md" |
  sed -E 's/[[:space:]]+#.*$//' | grep -E '^(\./run\.sh|kestrelmark) ')
[ "$(wc -l <<<"$examples")" -ge 15 ] || fail "fewer examples in the README than expected: $examples"
count=0
while IFS= read -r example; do
  case $example in
    *--watch*) continue ;;
    ./run.sh*)
      line="PATH=$checkout/bin:\$PATH KESTREL_NO_INSTALL=1 TMPDIR=$CLI_WORK/tmp $checkout/run.sh ${example#./run.sh }"
      place=$CLI_WORK/scratch
      ;;
    *)
      line=${example//\~\/games\/sp\/SAVE/$saves}
      place=$saves
      ;;
  esac
  format=text
  [[ $example =~ --format\ ([a-z]+) ]] && format=${BASH_REMATCH[1]}
  document=""
  [[ $example =~ (-o|\>)\ ([^ ]+) ]] && document=$place/${BASH_REMATCH[2]}
  rm -f "$CLI_WORK/example.out" ${document:+"$document"}
  (cd "$place" && bash -c "$line" </dev/null >"$CLI_WORK/example.out" 2>"$CLI_WORK/example.err")
  status=$?
  # Slots named that the demo leaves empty are said, with status 1.
  if [ "$status" != 0 ] && { [ "$status" != 1 ] || grep -qv ' is empty: ' "$CLI_WORK/example.err"; }; then
    fail "$example: status $status: $(cat "$CLI_WORK/example.err")"
  fi
  if [ -n "$document" ]; then
    [ -s "$CLI_WORK/example.out" ] && fail "$example: printed beside its document: $(cat "$CLI_WORK/example.out")"
    check_document "$example" "$format" "$document"
  else
    check_document "$example" "$format" "$CLI_WORK/example.out"
  fi
  count=$((count + 1))
done <<<"$examples"
[ -z "$(ls -A "$CLI_WORK/tmp")" ] || fail "./run.sh left demo copies that nothing was written into: $(ls "$CLI_WORK/tmp")"
echo "$count examples of the README run, each output a whole document"
cli_finish
