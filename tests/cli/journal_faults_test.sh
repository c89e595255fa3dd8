#!/usr/bin/env bash
# The campaign journal with a fault put at every step (journal_faults.py):
# the real flushes and renames of --record in their order, --record killed
# and failed with EIO and ENOSPC at each call that writes, and --watch where
# the inotify limits are too low or its event queue overflows. Needs strace;
# skipped with one line without it.
. "$(dirname "$0")/lib.sh"

need_strace "the journal's fault tests"
make_demo_folder "$CLI_WORK/demo"
for check in order record limits; do
  mkdir "$CLI_WORK/$check"
  python3 "$here/journal_faults.py" "$check" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/$check" ||
    fail "journal_faults.py $check"
done
cli_finish
