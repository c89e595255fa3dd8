#!/usr/bin/env bash
# --watch of the built program in a real folder, with a writer that writes a
# save in steps with pauses as the game does; a folder whose path stops
# naming it; recorders at once on one journal; the journal's disk full
# (journal_check.py watch, moved, locks, diskfull).
. "$(dirname "$0")/lib.sh"

make_demo_folder "$CLI_WORK/demo"
for check in watch moved locks diskfull; do
  mkdir "$CLI_WORK/$check"
  python3 "$here/journal_check.py" "$check" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/$check" ||
    fail "journal_check.py $check"
done
cli_finish
