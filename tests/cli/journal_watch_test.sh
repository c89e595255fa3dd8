#!/usr/bin/env bash
# --watch of the built program in a real folder, with a writer that writes a
# save in steps with pauses as the game does (journal_check.py watch).
# Arguments: kestrelmark, make_demo_saves, source folder, build folder, cmake.
kestrelmark=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
make_demo=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

run "$make_demo" "$CLI_WORK/demo"
expect_status "make_demo_saves" 0
mkdir "$CLI_WORK/watch"
python3 "$here/journal_check.py" watch "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/watch" ||
  fail "journal_check.py watch"
cli_finish
