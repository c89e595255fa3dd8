#!/usr/bin/env bash
# A file-size limit (ulimit -f) reached while writing the reports is a full
# disk, not the end of the process: interactively, the error-61 stop on the
# screen, a line on stderr naming the file, the terminal restored and status
# 1; for --report, a line on stderr naming the slot and the file, status 1.
#   file_size_limit_test.sh PROGRAM TOOL_DIR   (TOOL_DIR holds make_fixture)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_lib.sh"
km_setup "$@"

# Slot 1's reports are far longer than the limit of one block (1024 bytes in
# bash's ulimit).
games=$(km_folder games)
km_comment "$games" 1 "Full armies"
km_game "$games" 1 100 100 100 100
limited=(bash -c 'ulimit -f 1 && exec "$@"' limited "$KM_PROGRAM" --dir "$games")
written="(frc|ros)_v1\.txt: cannot write: File too large"

errors=$TERM_TEST_DIR/interactive.stderr
term_start_shell s tmux-256color
modes_before=$(km_pane_modes s)
km_shell_run s run "$(printf '%q ' "${limited[@]}") 2> $(printf '%q' "$errors")"
km_wait_list s
term_send s Enter
status=$(km_shell_done s run)
[ "$status" = 1 ] || fail "status $status after the limit was reached, expected 1"
term_history s | grep -qF "Error 61  at pgm-ctr: 24" || fail "no error-61 stop on the screen"
[ "$(km_pane_modes s)" = "$modes_before" ] || fail "terminal modes '$(km_pane_modes s)', before '$modes_before'"
[ "$(wc -l < "$errors")" = 1 ] && grep -qE "^kestrelmark: $written \(error 61\)$" "$errors" ||
  fail "stderr is '$(cat "$errors")', expected one line naming the report file"
pass "interactive: the error-61 stop, the file named on stderr, the terminal restored, status 1"

# Old reports, longer than the limit, in their place: what the limit let be
# written is all the file holds, the start of the report, none of the old.
whole=$(km_folder whole)
cp "$games/SAVE001.DAT" "$games/SAVE001.CMT" "$whole/"
"$KM_PROGRAM" --dir "$whole" --report 1 > /dev/null || fail "the report without a limit"
for name in frc_v1.txt ros_v1.txt; do head -c 20000 /dev/zero | tr '\0' o > "$games/$name"; done
errors=$TERM_TEST_DIR/batch.stderr
"${limited[@]}" --report 1 > /dev/null 2> "$errors" < /dev/null
status=$?
[ "$status" = 1 ] || fail "--report: status $status after the limit was reached, expected 1"
[ "$(wc -l < "$errors")" = 1 ] && grep -qE "^kestrelmark: slot 1: $written$" "$errors" ||
  fail "--report: stderr is '$(cat "$errors")', expected one line naming slot 1 and its file"
for name in frc_v1.txt ros_v1.txt; do
  size=$(wc -c < "$games/$name")
  [ "$size" -le 1024 ] && cmp -s "$games/$name" <(head -c "$size" "$whole/$name") ||
    fail "--report: $name holds $size bytes that are not the start of the report"
done
pass "--report: a line naming the slot and the file, status 1, each file the start of its report"

echo "PASS: file-size limit"
