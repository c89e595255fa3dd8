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
# As root a mount namespace; as an ordinary user a user namespace too, in
# which the check is root enough to mount a small disk.
namespace=(unshare --mount --propagation private)
[ "$(id -u)" = 0 ] || namespace=(unshare --user --map-root-user --mount --propagation private)
if "${namespace[@]}" true 2>/dev/null; then
  "${namespace[@]}" python3 "$here/journal_check.py" diskfull "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/diskfull" ||
    fail "journal_check.py diskfull"
else
  echo "skipped: the full disk needs root, or a user namespace (unshare --user), to mount a small disk of its own"
fi
cli_finish
