#!/usr/bin/env bash
# The campaign journal's crash safety and end requests, on the built
# program: --record killed at random points many times leaves only whole
# snapshots; Ctrl+C, SIGTERM and SIGHUP while recording finish the snapshot
# in hand and leave no temporary folder (journal_check.py).
. "$(dirname "$0")/lib.sh"

make_demo_folder "$CLI_WORK/demo"
for check in crash interrupt; do
  mkdir "$CLI_WORK/$check"
  python3 "$here/journal_check.py" "$check" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/$check" ||
    fail "journal_check.py $check"
done
cli_finish
