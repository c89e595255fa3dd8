#!/usr/bin/env bash
# The after-action report in Markdown (--compare and --history --format
# markdown) rendered by a real renderer, Debian's cmark-gfm with GitHub's
# extensions: names that are Markdown or HTML come out as their own text in
# table cells, no element of their own, and each table has its rows and
# columns. --output writes the same bytes.
. "$(dirname "$0")/lib.sh"

if ! command -v cmark-gfm >/dev/null; then
  echo "skipped: cmark-gfm is not installed (apt-get install cmark-gfm)"
  exit 77
fi
render() { cmark-gfm --extension table --extension autolink --extension strikethrough --extension tagfilter \
  --extension tasklist "$1" > "$2"; }

saves=$CLI_WORK/saves
mkdir "$saves"
"$fixture" markdown "$saves/SAVE001.DAT" 0 "$saves/SAVE001.CMT"
"$fixture" markdown "$saves/SAVE002.DAT" 5 "$saves/SAVE002.CMT"
"$fixture" names markdown > "$CLI_WORK/names"
names=$(wc -l < "$CLI_WORK/names")
# The title is a name too: in the list of the two games, not in a cell.
run "$kestrelmark" --compare 1 2 --format markdown --dir "$saves"
expect_status "--compare --format markdown" 0
printf '%s' "$OUT" > "$CLI_WORK/compare.md"
render "$CLI_WORK/compare.md" "$CLI_WORK/compare.html"
# Side 1: every unit changed, no leader; side 2: every leader, no unit.
python3 "$here/markdown_check.py" "$CLI_WORK/compare.html" "$CLI_WORK/names" "$names,$names" ||
  fail "the comparison rendered: $(cat "$CLI_WORK/compare.html")"
grep -qF '[t](javascript:x) <strong>' "$CLI_WORK/compare.html" && fail "the title's markup was rendered"
grep -qF '&lt;i&gt;' "$CLI_WORK/compare.html" || fail "the title is not shown as its text"

run "$kestrelmark" --compare 1 2 --format markdown --output "$CLI_WORK/out.md" --dir "$saves"
expect_status "--compare --format markdown --output" 0
cmp -s "$CLI_WORK/out.md" "$CLI_WORK/compare.md" || fail "--output wrote other bytes than stdout"

# A journal of the two saves as one slot's campaign.
cp "$saves/SAVE001.DAT" "$saves/SAVE003.DAT"
cp "$saves/SAVE001.CMT" "$saves/SAVE003.CMT"
run "$kestrelmark" --record --dir "$saves"
cp "$saves/SAVE002.DAT" "$saves/SAVE003.DAT"
run "$kestrelmark" --record --dir "$saves"
expect_status "--record" 0
for slots in 3 1-3; do
  run "$kestrelmark" --history "$slots" --format markdown --dir "$saves"
  expect_status "--history $slots --format markdown" 0
  printf '%s' "$OUT" > "$CLI_WORK/history.md"
  render "$CLI_WORK/history.md" "$CLI_WORK/history.html"
  snapshots=$([ "$slots" = 3 ] && echo 2 || echo 4)
  # The snapshots; side 1's units; side 2's leaders.
  python3 "$here/markdown_check.py" "$CLI_WORK/history.html" "$CLI_WORK/names" "$snapshots,$names,$names" ||
    fail "--history $slots rendered: $(cat "$CLI_WORK/history.html")"
done
cli_finish
