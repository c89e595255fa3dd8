#!/usr/bin/env bash
# The campaign journal's crash safety and end requests, on the built
# program: --record killed at random points many times leaves only whole
# snapshots; Ctrl+C, SIGTERM and SIGHUP while recording finish the snapshot
# in hand and leave no temporary folder (journal_check.py).
# Arguments: kestrelmark, make_demo_saves, source folder, build folder, cmake.
kestrelmark=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
make_demo=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

run "$make_demo" "$CLI_WORK/demo"
expect_status "make_demo_saves" 0
for check in crash interrupt; do
  mkdir "$CLI_WORK/$check"
  python3 "$here/journal_check.py" "$check" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/$check" ||
    fail "journal_check.py $check"
done
cli_finish
