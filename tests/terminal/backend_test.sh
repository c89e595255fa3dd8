#!/usr/bin/env bash
# The curses back end on a real terminal (tmux): code page glyphs, colours
# under 256 and 8 colours, the cursor, key decoding, the break key, the end
# signals and a lost terminal, the final screen left in view, the request to
# enlarge a small terminal, and silence while waiting for a key.
#   backend_test.sh PROGRAM TOOL_DIR   (TOOL_DIR holds terminal_probe)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

probe=${2:-}/terminal_probe
[ -x "$probe" ] || fail "no terminal_probe in '${2:-}' (usage: $0 PROGRAM TOOL_DIR)"

# What the probe draws: rows 2 and 25 (the bottom-right cell) and, after
# keys, row 4; it keeps the cursor at row 10, column 20.
glyph_row='GLYPHS █─│╔═╗☺☻♥⌂░ßé£■ END'
ascii_glyph_row='GLYPHS #-|+=+oO*^:BeL# END'
corner_row="$(padded '' 79)█"
probe_cursor="19 9"

# probe_pid SESSION: the process id the probe shows on its first row.
probe_pid() {
  local pid
  pid=$(term_screen "$1" | sed -n 's/^PROBE pid \([0-9][0-9]*\).*/\1/p')
  [ -n "$pid" ] || fail "no pid on the probe's screen in session $1"
  echo "$pid"
}

expect_look() {
  local line=$1 word=$2 want=$3 got
  got=$(term_look "$line" "$word")
  [ "$got" = "$want" ] || fail "$word shows as '$got', expected '$want'"
}

# check_colours LINE TERMNAME: the colour samples of the probe's row 3.
check_colours() {
  local line=$1 termname=$2
  if [ "$termname" = screen ]; then
    # 8 colours: a bright foreground is the base colour in bold.
    expect_look "$line" YM "fg=33 bg=45 bold=1 blink=0"
    expect_look "$line" RG "fg=31 bg=47 bold=0 blink=0"
    expect_look "$line" LG "fg=32 bg=- bold=1 blink=0"
    expect_look "$line" WB "fg=- bg=44 bold=1 blink=0"
    expect_look "$line" LR "fg=31 bg=- bold=1 blink=0"
  else
    expect_look "$line" YM "fg=93 bg=45 bold=0 blink=0"
    expect_look "$line" RG "fg=31 bg=47 bold=0 blink=0"
    expect_look "$line" LG "fg=92 bg=- bold=0 blink=0"
    expect_look "$line" WB "fg=97 bg=44 bold=0 blink=0"
    expect_look "$line" LR "fg=91 bg=- bold=0 blink=0"
  fi
  expect_look "$line" GR "fg=32 bg=- bold=0 blink=0"
  expect_look "$line" BL "fg=- bg=- bold=0 blink=1"
  expect_look "$line" KW "fg=30 bg=47 bold=0 blink=0"
  expect_look "$line" END "fg=- bg=- bold=0 blink=0"
}

# press SESSION KEY COUNT CODES: sends one key and waits for the probe to show
# it as its COUNT-th key with the decimal CODES, the cursor back in place.
press() {
  term_send "$1" "$2"
  term_wait_for_screen "$1" "KEYS $3 LAST $4 ."
  term_wait_cursor "$1" "$probe_cursor"
}

# wait_card SESSION: waits until the probe's screen is drawn in full.
wait_card() {
  term_wait_for_screen "$1" "KEYS"
  term_wait_row "$1" 2 "$glyph_row"
  term_wait_row "$1" 25 "$corner_row"
  term_wait_cursor "$1" "$probe_cursor"
}

for termname in tmux-256color screen; do
  s=card-$termname
  term_start "$s" "$termname" "$probe"
  wait_card "$s"
  pass "$termname: code page glyphs, bottom-right cell, cursor"
  # A lone Esc acts after the back end's short delay, not curses's second.
  term_wait_row "$s" 7 "ESC DELAY 25 ms"

  check_colours "$(term_screen_colours "$s" | sed -n 3p)" "$termname"
  pass "$termname: colours"

  press "$s" Down 1 "0 80"
  press "$s" NPage 2 "0 81"
  press "$s" F1 3 "0 59"
  press "$s" Up 4 "0 72"
  press "$s" PPage 5 "0 73"
  press "$s" Home 6 "0 71"
  press "$s" End 7 "0 79"
  press "$s" F12 8 "0 134"
  press "$s" Enter 9 "13"
  press "$s" BSpace 10 "8"
  press "$s" Tab 11 "9"
  press "$s" q 12 "113"
  started=$(date +%s%N)
  press "$s" Escape 13 "27"
  echo "note: $termname: a lone Esc showed after $((($(date +%s%N) - started) / 1000000)) ms"
  pass "$termname: keys"

  # Every key press is one key: a modified key (known to terminfo or not),
  # one UTF-8 character, and Alt with a character key, which terminals send
  # as Esc and the character at once: NUL and the PC's Alt code. An Esc
  # typed, and a letter typed after it, stay two keys.
  press "$s" S-F1 14 "0 84"
  press "$s" C-Up 15 "0 141"
  press "$s" M-Left 16 "0 155"
  press "$s" "é" 17 "130"
  press "$s" C-j 18 "10"
  press "$s" M-v 19 "0 47"
  press "$s" M-C 20 "0 46"
  term_send "$s" Escape q
  term_wait_for_screen "$s" "KEYS 21 LAST 0 16 ."
  press "$s" Escape 22 "27"
  press "$s" v 23 "118"
  press "$s" Escape 24 "27"
  pass "$termname: one key per press, Alt keys"

  # The break key is no key: the probe ends at the next key, with status 130.
  term_send "$s" C-c
  term_wait_for_screen "$s" "BREAK PENDING"
  term_send "$s" a
  status=$(term_wait_dead "$s")
  [ "$status" = 130 ] || fail "$termname: status $status after the break key, expected 130"
  # The last screen stays, with its colours, after the program has ended.
  term_history "$s" | grep -qxF "$glyph_row" || fail "$termname: final screen lacks the glyph row"
  term_history "$s" | grep -qxF "KEYS 24 LAST 27 ." || fail "$termname: final screen lacks the last key"
  term_history "$s" | grep -qxF "BREAK PENDING" || fail "$termname: final screen lacks the break notice"
  check_colours "$(term_history_colours "$s" | grep -F COLOURS)" "$termname"
  pass "$termname: break key ends at the next key; last screen kept with its colours"
done

# The user's own ESCDELAY is kept.
term_start escdelay tmux-256color env ESCDELAY=200 "$probe"
term_wait_row escdelay 7 "ESC DELAY 200 ms"
term_send escdelay x
[ "$(term_wait_dead escdelay)" = 0 ] || fail "status after x is not 0"
pass "Esc delay: 25 ms, or the user's ESCDELAY"

# Without UTF-8 every glyph still shows, as an ASCII look-alike.
LOCALE_OVERRIDE=C term_start ascii tmux-256color "$probe"
term_wait_row ascii 2 "$ascii_glyph_row"
term_wait_row ascii 25 "$(padded '' 79)#"
term_send ascii x
[ "$(term_wait_dead ascii)" = 0 ] || fail "status after x is not 0"
term_history ascii | grep -qxF "$ascii_glyph_row" || fail "final screen lacks the ASCII glyph row"
pass "non-UTF-8 locale: ASCII look-alikes"

# From a shell: a normal end leaves the 25 rows right above the prompt.
term_start_shell sh tmux-256color
term_send sh "$(printf '%q' "$probe"); echo status=\$?" Enter
wait_card sh
term_send sh x
term_wait_for sh "status=0"
rows_above=$(term_history sh | awk '/^PROBE pid/ { start = NR } /^status=0$/ { print NR - start; exit }')
[ "$rows_above" = 25 ] || fail "the final screen does not end right above the prompt ($rows_above rows)"
pass "final screen above the prompt"

# Ended at the request to enlarge a narrow terminal, the program leaves no
# screen behind: the user never saw it there.
term_start_shell narrow tmux-256color
term_send narrow "$(printf '%q' "$probe"); echo status=\$?" Enter
wait_card narrow
narrow_pid=$(probe_pid narrow)
term_resize narrow 60 25
term_wait_for_screen narrow "80x25 needed (now 60x25): please enlarge the terminal"
kill -TERM "$narrow_pid"
term_wait_for narrow "status=143"  # after the shell's "Terminated"
term_history narrow | grep -qF "FILL" && fail "a screen the narrow terminal never showed was printed: $(term_history narrow)"
pass "ended at the request to enlarge a narrow terminal, no screen is printed"

# SIGTERM restores the terminal settings, keeps the screen, and ends the
# program as SIGTERM ends it.
before=$TERM_TEST_DIR/stty-before
after=$TERM_TEST_DIR/stty-after
term_start_shell term tmux-256color
command="stty -g > $(printf '%q' "$before"); $(printf '%q' "$probe"); echo status=\$?"
command+="; stty -g > $(printf '%q' "$after")"
term_send term "$command" Enter
wait_card term
kill -TERM "$(probe_pid term)"
term_wait_for term "status=143"
deadline=$((SECONDS + TERM_WAIT_LIMIT))
until [ -s "$after" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "no terminal settings read after the probe"
  sleep 0.02
done
cmp -s "$before" "$after" || fail "terminal settings differ after SIGTERM: $(cat "$before") / $(cat "$after")"
term_history term | grep -qxF "$glyph_row" || fail "the screen is gone after SIGTERM"
pass "SIGTERM restores the terminal"

# A small terminal shows the request to enlarge it, keys typed meanwhile do
# nothing, and the screen comes back in full when it is large enough.
term_start small tmux-256color "$probe"
wait_card small
term_resize small 60 20
term_wait_for_screen small "80x25 needed (now 60x20): please enlarge the terminal"
term_send small z
term_resize small 79 25
term_wait_for_screen small "80x25 needed (now 79x25): please enlarge the terminal"
term_resize small 80 25
wait_card small
term_wait_row small 4 "KEYS 0"
press small Down 1 "0 80"
term_resize small 70 30
term_wait_for_screen small "80x25 needed (now 70x30): please enlarge the terminal"
term_resize small 100 30
term_wait_row small 25 "$corner_row"
term_wait_row small 4 "KEYS 1 LAST 0 80 ."
term_wait_cursor small "$probe_cursor"
term_screen small | grep -qF "please enlarge" && fail "the request stays on a large terminal"
pass "small terminal: request, then the screen again"

# pipe_output SESSION FILE: from now on, what the program sends to the
# terminal is copied into FILE (until pipe_stop).
pipe_output() {
  local deadline=$((SECONDS + TERM_WAIT_LIMIT))
  term_tmux pipe-pane -o -t "$1" "cat > $(printf '%q' "$2")"
  until [ "$(term_tmux display-message -p -t "$1" '#{pane_pipe}')" = 1 ] && [ -e "$2" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "cannot copy the output of session $1"
    sleep 0.02
  done
}
pipe_stop() { term_tmux pipe-pane -t "$1"; }

# One key sends the changed cells only, not the screen.
pipe_output small "$TERM_TEST_DIR/key.out"
press small Down 2 "0 80"
pipe_stop small
key_bytes=$(wc -c < "$TERM_TEST_DIR/key.out")
[ "$key_bytes" -gt 0 ] && [ "$key_bytes" -lt 200 ] || fail "one key sent $key_bytes bytes to the terminal"
pass "one key, $key_bytes bytes"

# Waiting for a key, the program sends nothing to the terminal.
pipe_output small "$TERM_TEST_DIR/idle.out"
sleep 2
pipe_stop small
idle_bytes=$(wc -c < "$TERM_TEST_DIR/idle.out")
[ "$idle_bytes" = 0 ] || fail "$idle_bytes bytes sent to the terminal while waiting for a key"
pass "silent while waiting"

# A lost terminal ends the program, whether SIGHUP reaches it or not.
term_start hup tmux-256color "$probe"
term_start nohup tmux-256color bash -c "trap '' HUP; exec $(printf '%q' "$probe")"
wait_card hup
wait_card nohup
hup_pid=$(probe_pid hup)
nohup_pid=$(probe_pid nohup)
grep -q '^SigIgn:.*[13579bdf]$' "/proc/$nohup_pid/status" || fail "SIGHUP is not ignored in session nohup"
term_tmux kill-pane -t hup
term_tmux kill-pane -t nohup
TERM_LAST_SESSION=""
term_wait_process_gone "$hup_pid"
term_wait_process_gone "$nohup_pid"
pass "lost terminal ends the program"

echo "PASS: curses back end"
