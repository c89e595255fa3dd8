#!/usr/bin/env bash
# --watch of the built program in a real folder, with a writer that writes a
# save in steps with pauses as the game does; a folder whose path stops
# naming it; recorders at once on one journal; the journal's disk full
# (journal_check.py watch, moved, locks, diskfull).
# Arguments: kestrelmark, make_demo_saves, source folder, build folder, cmake.
kestrelmark=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
make_demo=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

run "$make_demo" "$CLI_WORK/demo"
expect_status "make_demo_saves" 0
for check in watch moved locks diskfull; do
  mkdir "$CLI_WORK/$check"
  python3 "$here/journal_check.py" "$check" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/$check" ||
    fail "journal_check.py $check"
done
cli_finish
