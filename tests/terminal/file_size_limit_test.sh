#!/usr/bin/env bash
# A file-size limit (ulimit -f) reached while writing the reports is a full
# disk, not the end of the process: interactively, the error-61 stop on the
# screen, a line on stderr naming the file, the terminal restored and status
# 1; for --report, a line on stderr naming the slot and the file, status 1.
#   file_size_limit_test.sh PROGRAM TOOL_DIR   (TOOL_DIR holds make_fixture)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_lib.sh"
km_setup "$@"

# Slot 1's reports are far longer than the limit of one 512-byte block.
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

rm -f "$games"/frc_v1.txt "$games"/ros_v1.txt
errors=$TERM_TEST_DIR/batch.stderr
"${limited[@]}" --report 1 > /dev/null 2> "$errors" < /dev/null
status=$?
[ "$status" = 1 ] || fail "--report: status $status after the limit was reached, expected 1"
[ "$(wc -l < "$errors")" = 1 ] && grep -qE "^kestrelmark: slot 1: $written$" "$errors" ||
  fail "--report: stderr is '$(cat "$errors")', expected one line naming slot 1 and its file"
pass "--report: a line naming the slot and the file, status 1"

echo "PASS: file-size limit"
