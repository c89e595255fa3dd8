#!/usr/bin/env bash
# --watch of the built program in a real folder, with a writer that writes a
# save in steps with pauses as the game does (journal_check.py watch).
. "$(dirname "$0")/lib.sh"

make_demo_folder "$CLI_WORK/demo"
mkdir "$CLI_WORK/watch"
python3 "$here/journal_check.py" watch "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/watch" ||
  fail "journal_check.py watch"
cli_finish
