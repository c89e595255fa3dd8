#!/usr/bin/env bash
# Listings of the save folder and the journal failing at each of their calls,
# and the work folder failing to open, with strace (listing_faults.py): an
# error and status 1, never a shorter list, the usage status or a crash.
# Needs strace; skipped with one line without it.
. "$(dirname "$0")/lib.sh"

if [ -n "${KESTREL_SANITIZED:-}" ]; then
  echo "skipped: strace's faults under the sanitizers (LeakSanitizer does not run under ptrace)"
  exit 77
fi
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "skipped: the listing fault tests need strace (Debian: strace) and the right to trace"
  exit 77
fi
need_python3
make_demo_folder "$CLI_WORK/demo"
mkdir "$CLI_WORK/work"
python3 "$here/listing_faults.py" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/work" || fail "listing_faults.py"
cli_finish
