#!/usr/bin/env bash
# --watch with a fault at its first try of a save (journal_faults.py watch):
# killed, then --verify and --record; failed with EIO or ENOSPC, then the
# save recorded whole at a later try and the watch ended with status 0.
# Needs strace; skipped with one line without it.
. "$(dirname "$0")/lib.sh"

if [ -n "${KESTREL_SANITIZED:-}" ]; then
  echo "skipped: strace's faults under the sanitizers (LeakSanitizer does not run under ptrace)"
  exit 77
fi
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "skipped: the journal's fault tests need strace (Debian: strace) and the right to trace"
  exit 77
fi
make_demo_folder "$CLI_WORK/demo"
python3 "$here/journal_faults.py" watch "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK" || fail "journal_faults.py watch"
cli_finish
