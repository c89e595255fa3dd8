#!/usr/bin/env bash
# --watch of the built program in a real folder, with a writer that writes a
# save in steps with pauses as the game does; and a folder whose path stops
# naming it (journal_check.py watch, moved).
. "$(dirname "$0")/lib.sh"

make_demo_folder "$CLI_WORK/demo"
for check in watch moved; do
  mkdir "$CLI_WORK/$check"
  python3 "$here/journal_check.py" "$check" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/$check" ||
    fail "journal_check.py $check"
done
cli_finish
