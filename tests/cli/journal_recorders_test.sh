#!/usr/bin/env bash
# Recorders of the built program at once on one journal, and --watch with
# the journal's disk full, then freed (journal_check.py locks, diskfull).
# The small disk is mounted in a mount namespace of the check's own, so it
# goes with the check however the check ends.
. "$(dirname "$0")/lib.sh"

make_demo_folder "$CLI_WORK/demo"
mkdir "$CLI_WORK/locks" "$CLI_WORK/diskfull"
python3 "$here/journal_check.py" locks "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/locks" ||
  fail "journal_check.py locks"
if [ "$(id -u)" = 0 ] && unshare --mount --propagation private true 2>/dev/null; then
  unshare --mount --propagation private \
    python3 "$here/journal_check.py" diskfull "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/diskfull" ||
    fail "journal_check.py diskfull"
else
  echo "skipped: the full disk needs root and unshare(1), to mount a small disk of the check's own"
fi
cli_finish
