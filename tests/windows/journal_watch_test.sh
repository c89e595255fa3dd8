#!/usr/bin/env bash
# --watch of kestrelmark.exe under Wine (ReadDirectoryChangesW), in a folder
# whose name is not ASCII, with a writer that writes a save in steps with
# pauses as the game does (journal_check.py watch); recorders at once on one
# journal, a folder above the watched one moved (locks, moved), and a save
# the game holds open for writing (held).
#   journal_watch_test.sh PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD

here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh" "$@"
win_need_linux_build

base="$TERM_TEST_DIR/Kampagne Café Über 戦"
mkdir -p "$base/watch"
"$WIN_LINUX_BUILD/tools/make_demo_saves" "$base/demo" >/dev/null || fail "cannot make the demo saves"
python3 "$here/../cli/journal_check.py" watch "wine:$WIN_PROGRAM" "$base/demo" "$base/watch" ||
  fail "journal_check.py watch"
pass "--watch: one snapshot per save written, none for the same bytes, the end of a deleted folder"

# The lock (LockFileEx): recorders at once on one journal keep each save
# once; and a watched folder whose path stops naming it ends the watch.
for check in locks moved; do
  mkdir "$base/$check"
  python3 "$here/../cli/journal_check.py" "$check" "wine:$WIN_PROGRAM" "$base/demo" "$base/$check" ||
    fail "journal_check.py $check"
done
pass "--record and --watch at once on one journal: one snapshot of each save; a folder above moved ends the watch"

# A game that holds the save open for writing across the quiet time: the
# save is read only once it has closed it.
writer=$(dirname "$WIN_CONSOLE_PROBE")/held_save_writer.exe
[ -f "$writer" ] || fail "no held_save_writer.exe beside the console probe"
mkdir "$base/held"
python3 "$here/../cli/journal_check.py" held "wine:$WIN_PROGRAM" "$base/demo" "$base/held" "$writer" ||
  fail "journal_check.py held"
pass "--watch: no snapshot while the game holds the save open, one whole snapshot once it closes it"

# In a real console: a save written while watching, then Ctrl+C, which the
# console delivers as its own control event.
s=watch-console
dir="$base/console"
cp -r "$base/demo" "$dir"
rm -r "$dir/kestrelmark-journal"  # the demo's own journal: every save is recorded anew here
saves=$(ls "$dir"/*.DAT | wc -l)
win_start "$s" 80 25 "$WIN_PROGRAM" --watch --dir "$dir"
term_wait_for "$s" "(Ctrl+C ends)"
printf 'x' >> "$dir/SAVE007.DAT"
deadline=$((SECONDS + TERM_WAIT_LIMIT))
until [ "$(term_history "$s" | grep -c ' recorded as ')" -ge $((saves + 1)) ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "no snapshot of the save written while watching in a console"
  sleep 0.05
done
term_send "$s" C-c
[ "$(term_wait_dead "$s")" = 0 ] || fail "Ctrl+C in the console did not end --watch with status 0"
term_history "$s" | grep -qF "stopped watching; $((saves + 1)) snapshots made" || fail "--watch did not say it stopped"
pass "--watch in a console: a snapshot of the save written, Ctrl+C ends it with status 0"
