#!/usr/bin/env bash
# Terminal types: one that cannot address the cursor (TERM=dumb), one with no
# terminfo entry and no TERM at all get one line on stderr saying which TERM
# and what is missing, status 2, nothing drawn and the terminal's modes as
# they were; a terminal without colours (TERM=vt100) shows the list in bold
# and reverse.
#   terminal_types_test.sh PROGRAM TOOL_DIR   (TOOL_DIR holds make_fixture)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_lib.sh"
km_setup "$@"
command -v script >/dev/null || fail "script(1) is needed (Debian: bsdutils)"

games=$(km_folder games)
km_comment "$games" 1 "First battle"
km_comment "$games" 2 "Second"

# refused TERM_SETTING TEXT: the program on a pseudo-terminal (script) with
# that TERM setting ("TERM=dumb", or "-u TERM" for none) writes nothing to the
# terminal, one line holding TEXT to stderr, ends with status 2 and leaves
# the terminal's modes as they were.
refused() {
  local setting=$1 text=$2 out=$TERM_TEST_DIR/refused.out err=$TERM_TEST_DIR/refused.err status
  local before=$TERM_TEST_DIR/modes.before after=$TERM_TEST_DIR/modes.after
  rm -f "$out" "$err" "$before" "$after"
  # shellcheck disable=SC2086  # the setting is one or two words for env
  # (A program that took the terminal would wait for a key: timeout ends it.)
  env $setting timeout 10 script -qec "stty -g > $(printf '%q' "$before");
    $(printf '%q ' "$KM_PROGRAM" --dir "$games") 2> $(printf '%q' "$err"); status=\$?;
    stty -g > $(printf '%q' "$after"); exit \$status" /dev/null < /dev/null > "$out"
  status=$?
  [ "$status" = 2 ] || fail "$setting: status $status, expected 2 (stderr: '$(cat "$err")')"
  [ "$(wc -l < "$err")" = 1 ] && grep -qF -- "$text" "$err" ||
    fail "$setting: stderr is '$(cat "$err")', expected one line with '$text'"
  [ ! -s "$out" ] || fail "$setting: the program wrote to the terminal: $(od -c "$out" | head -5)"
  [ -s "$before" ] && cmp -s "$before" "$after" ||
    fail "$setting: the terminal's modes changed: '$(cat "$before")' became '$(cat "$after")'"
}

refused TERM=dumb "kestrelmark: TERM=dumb: the terminal cannot move the cursor (no cursor addressing"
refused TERM=no-such-terminal "kestrelmark: TERM=no-such-terminal: unknown terminal type (no terminfo entry)"
refused "-u TERM" "kestrelmark: TERM is not set"
pass "TERM=dumb, an unknown TERM and no TERM: one line on stderr, status 2, nothing drawn"

# No colours: the list in its text, bright colours in bold, coloured
# backgrounds (the header, the cursor's row) in reverse.
km_start vt vt100 "$games"
km_wait_list vt
term_wait_row vt 2 "$(km_slot_row 1 "First battle")"
expect_look "$(km_row_colours vt 3)" " 2 :" "fg=- bg=- bold=1 blink=0"
expect_look "$(km_row_colours vt 3)" "Second" "fg=- bg=- bold=0 blink=0"
# reversed ROW: whether row ROW (1..25) turns reverse video on (capture-pane
# gives each row's changes from the row before; rows 1, 2, 3 and 24 follow
# rows that end in the default look).
reversed() { term_screen_colours vt | sed -n "${1}p" | grep -qE $'\e\\[([0-9]*;)*7(;[0-9]*)*m'; }
for row in 1 2 24; do
  reversed "$row" || fail "row $row is not drawn in reverse under TERM=vt100"
done
reversed 3 && fail "row 3 is drawn in reverse under TERM=vt100"
term_send vt Down
term_wait_cursor vt "$KM_LIST_CURSOR"
km_wait_look vt 3 " 2 :" "fg=- bg=- bold=0 blink=0"
term_send vt q
[ "$(term_wait_dead vt)" = 0 ] || fail "status after q under TERM=vt100 is not 0"
pass "TERM=vt100: the list in bold and reverse"

echo "PASS: terminal types"
