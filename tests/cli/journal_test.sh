#!/usr/bin/env bash
# The campaign journal's crash safety and end requests, on the built
# program: --record killed at random points many times leaves only whole
# snapshots; Ctrl+C, SIGTERM and SIGHUP while recording finish the snapshot
# in hand and leave no temporary folder (journal_check.py); --journal never
# makes the folders above the journal, and --watch refuses a journal it
# cannot write.
. "$(dirname "$0")/lib.sh"

make_demo_folder "$CLI_WORK/demo"
for check in crash interrupt; do
  mkdir "$CLI_WORK/$check"
  python3 "$here/journal_check.py" "$check" "$kestrelmark" "$CLI_WORK/demo" "$CLI_WORK/$check" ||
    fail "journal_check.py $check"
done
# --journal makes the journal's own folder, never the folders above it.
demo=$CLI_WORK/demo
missing=$CLI_WORK/nonexist
run "$kestrelmark" --record --dir "$demo" --journal "$missing/j"
expect_status "--record, the journal's parent missing" 1
expect_equal "--record, the journal's parent missing" "$ERR" \
  "kestrelmark: $missing/j: the journal cannot be made: $missing: no such folder
"
run "$kestrelmark" --watch --dir "$demo" --journal "$missing/j"
expect_status "--watch, the journal's parent missing" 1
expect_equal "--watch, the journal's parent missing" "$ERR" \
  "kestrelmark: $missing/j: the journal cannot be written, so nothing is watched: $missing: no such folder
"
[ ! -e "$missing" ] || fail "--journal made the folder above the journal"
run "$kestrelmark" --record --dir "$demo" --journal "$CLI_WORK/new-journal/"
expect_status "--record into a new journal" 0
[ -d "$CLI_WORK/new-journal" ] || fail "--record did not make the journal's own folder"

# --watch on a journal it cannot write is refused before it watches (as
# root, tried as nobody: root writes anywhere).
as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as_user[@]}" true 2>/dev/null || as_user=(skip)
fi
if [ "${as_user[*]}" = skip ]; then
  echo "skipped: --watch on a read-only journal (root, and privileges cannot be dropped)"
else
  chmod 711 "$CLI_WORK"  # nobody may pass through to the shared folder
  shared=$CLI_WORK/shared
  mkdir "$shared" && cp -r "$demo" "$shared/saves"
  mkdir "$shared/journal"
  chmod -R a+rX "$shared"
  chmod 555 "$shared/journal"
  run timeout 20 "${as_user[@]}" "$kestrelmark" --watch --dir "$shared/saves" --journal "$shared/journal"
  expect_status "--watch on a read-only journal" 1
  expect_contains "--watch on a read-only journal" "$ERR" \
    "kestrelmark: $shared/journal: the journal cannot be written, so nothing is watched: "
  expect_contains "--watch on a read-only journal" "$ERR" "Permission denied"
  expect_equal "--watch on a read-only journal: stdout" "$OUT" ""
  chmod 755 "$shared/journal"
fi
cli_finish
