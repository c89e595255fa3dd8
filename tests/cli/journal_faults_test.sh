#!/usr/bin/env bash
# The campaign journal with a fault put at every step (journal_faults.py):
# the real flushes and renames of --record in their order, --record killed
# and failed with EIO and ENOSPC at each call that writes, and --watch where
# the inotify limits are too low or its event queue overflows. Needs strace;
# skipped with one line without it.
# Arguments: kestrelmark, make_demo_saves, source folder, build folder, cmake.
kestrelmark=$1
make_demo=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

if [ -n "${KESTREL_SANITIZED:-}" ]; then
  echo "skipped: strace's faults under the sanitizers (LeakSanitizer does not run under ptrace)"
  exit 77
fi
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "skipped: the journal's fault tests need strace (Debian: strace) and the right to trace"
  exit 77
fi
run "$make_demo" "$CLI_WORK/demo"
expect_status "make_demo_saves" 0
for check in order record limits; do
  mkdir "$CLI_WORK/$check"
  python3 "$here/journal_faults.py" "$check" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/$check" ||
    fail "journal_faults.py $check"
done
cli_finish
