#!/usr/bin/env bash
# Memory that runs out ends a command with one line and status 1, never an
# abort: --history of 2,000 snapshots under a ulimit -v a little above what
# the program needs to start, in text and as a page, to stdout and to a
# file, which then keeps its old content.
. "$(dirname "$0")/lib.sh"

if [ -n "${KESTREL_SANITIZED:-}" ]; then
  echo "skipped: the sanitizers' runtime reserves more address space than any ulimit -v leaves"
  exit 77
fi

small=$CLI_WORK/small
big=$CLI_WORK/big
run "$fixture" battles "$small/kestrelmark-journal" 1 1
expect_status "make_fixture battles, 1 snapshot" 0
run "$fixture" battles "$big/kestrelmark-journal" 2 1000
expect_status "make_fixture battles, 2,000 snapshots" 0

# under KB COMMAND...: run with the address space limited to KB kilobytes.
under() {
  local kb=$1
  shift
  run bash -c 'ulimit -v "$1" && shift && exec "$@"' under "$kb" "$@"
}

# The least address space (to 1 MB) in which a history of one snapshot is
# told: the program, its libraries and a little.
low=1024 high=262144
under "$high" "$kestrelmark" --history 1 --dir "$small"
expect_status "--history of one snapshot in $high KB" 0
while [ $((high - low)) -gt 1024 ]; do
  middle=$(((low + high) / 2))
  under "$middle" "$kestrelmark" --history 1 --dir "$small"
  if [ "$STATUS" = 0 ]; then high=$middle; else low=$middle; fi
done
limit=$((high + 4096)) # 2,000 snapshots need tens of MB more

for format in text html; do
  under "$limit" "$kestrelmark" --history all --format "$format" --dir "$big"
  expect_status "--history all --format $format in $limit KB" 1
  expect_equal "--history all --format $format in $limit KB: stderr" "$ERR" \
    "kestrelmark: out of memory while telling the history
"
done

echo "the old history" >"$CLI_WORK/history.txt"
under "$limit" "$kestrelmark" --history all --dir "$big" -o "$CLI_WORK/history.txt"
expect_status "--history all -o FILE in $limit KB" 1
expect_equal "--history all -o FILE in $limit KB: stderr" "$ERR" "kestrelmark: out of memory while telling the history
"
expect_equal "--history all -o FILE in $limit KB: the file" "$(cat "$CLI_WORK/history.txt")" "the old history"
leftover=$(find "$CLI_WORK" -maxdepth 1 -name '.history.txt*')
[ -z "$leftover" ] || fail "a temporary file left beside the output: $leftover"

# With room enough, the same history is told.
under $((limit + 262144)) "$kestrelmark" --history all --dir "$big"
expect_status "--history all with room enough" 0
expect_contains "--history all with room enough" "$OUT" "Campaign history of slots 1-2 (Savefile), 2000 snapshots, 2 battles"

cli_finish
