#!/usr/bin/env bash
# Listings of the save folder and the journal failing at each of their calls,
# and the work folder failing to open, with strace (listing_faults.py): an
# error and status 1, never a shorter list, the usage status or a crash.
# Needs strace; skipped with one line without it.
. "$(dirname "$0")/lib.sh"

need_strace "the listing fault tests"
need_python3
make_demo_folder "$CLI_WORK/demo"
mkdir "$CLI_WORK/work"
python3 "$here/listing_faults.py" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/work" || fail "listing_faults.py"
cli_finish
