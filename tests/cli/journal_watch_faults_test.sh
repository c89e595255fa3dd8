#!/usr/bin/env bash
# --watch with a fault at its first try of a save (journal_faults.py watch):
# killed, then --verify and --record; failed with EIO or ENOSPC, then the
# save recorded whole at a later try and the watch ended with status 0.
# Needs strace; skipped with one line without it.
. "$(dirname "$0")/lib.sh"

need_strace "the journal's fault tests"
make_demo_folder "$CLI_WORK/demo"
python3 "$here/journal_faults.py" watch "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK" || fail "journal_faults.py watch"
cli_finish
