#!/usr/bin/env bash
# --restore with a fault put at every step (restore_faults.py): the real
# order of its flushes and renames, --restore killed and failed with EIO and
# ENOSPC at each call that writes, flushes, renames or lists, and under a
# file-size limit. Needs strace; skipped with one line without it.
. "$(dirname "$0")/lib.sh"

need_strace "the restore's fault tests"
make_demo_folder "$CLI_WORK/demo"
for check in order sweep limit; do
  mkdir "$CLI_WORK/$check"
  python3 "$here/restore_faults.py" "$check" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/$check" ||
    fail "restore_faults.py $check"
done
cli_finish
