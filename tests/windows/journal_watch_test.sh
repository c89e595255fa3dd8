#!/usr/bin/env bash
# --watch of kestrelmark.exe under Wine (ReadDirectoryChangesW), in a folder
# whose name is not ASCII, with a writer that writes a save in steps with
# pauses as the game does (journal_check.py watch).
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
