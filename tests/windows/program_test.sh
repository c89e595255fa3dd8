#!/usr/bin/env bash
# kestrelmark.exe under Wine in a real console (tmux), side by side with the
# Linux build on a copy of the same folder: the list and its colours (read
# back from the console), every command key and keys that are none, the help
# screen and the views with their pauses, Enter's report files byte for byte,
# Esc with the farewell kept in view; Ctrl+C; a truncated saved game's error
# stop.
#   program_test.sh PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD

here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh" "$@"
. "$here/../terminal/program_lib.sh"
win_need_linux_build

# Slot 1: 21 units and 20 leaders on side 1 (a page and one more line), one
# leader on side 2; slot 2 without a saved game; slot 3 with a title in code
# page 437 and a few units.
linux_games=$(km_folder linux-games)
km_comment "$linux_games" 1 "Twenty-one units"
km_game "$linux_games" 1 21 0 20 1
km_comment "$linux_games" 2 "No saved game"
km_comment "$linux_games" 3 $'Caf\x82 at Saint-L\x93'
km_game "$linux_games" 3 3 2 1 1
windows_games=$(km_folder windows-games)
cp -p "$linux_games"/* "$windows_games"/

w=windows
l=linux
win_start "$w" 80 25 "$WIN_PROGRAM" --dir "$windows_games"
term_start "$l" xterm-256color "$LINUX_PROGRAM" --dir "$linux_games"

# same_screens WHAT: polls until both screens and cursors are alike.
same_screens() {
  local deadline=$((SECONDS + TERM_WAIT_LIMIT))
  until [ "$(term_screen "$w")" = "$(term_screen "$l")" ] && [ "$(term_cursor "$w")" = "$(term_cursor "$l")" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      diff <(term_screen "$l") <(term_screen "$w") >&2
      fail "$1: the Windows screen (>) is not the Linux one (<); cursors $(term_cursor "$w") and $(term_cursor "$l")"
    fi
    sleep 0.02
  done
}

# key WINDOWS_KEY [LINUX_KEY]: the same key to both (tmux key names; Home and
# End go to Wine in their xterm form, which it gives a key code).
key() {
  term_send "$w" ${1}
  term_send "$l" ${2:-$1}
}
home=("-H 1b 5b 48" Home)
end=("-H 1b 5b 46" End)

# final_screen SESSION: what stays in view after the program (the pane stays
# open after it, see term_start).
final_screen() { term_history "$1"; }

# both_end STATUS WHAT: waits for both programs to end with STATUS and
# compares what they leave in view. A program's status can be there before
# tmux has drawn the last of its output (seen on a busy machine): the two
# screens are polled until alike.
both_end() {
  [ "$(term_wait_dead "$w")" = "$1" ] || fail "$2 did not end the Windows program with status $1"
  [ "$(term_wait_dead "$l")" = "$1" ] || fail "$2 did not end the Linux program with status $1"
  local deadline=$((SECONDS + TERM_WAIT_LIMIT))
  until [ "$(final_screen "$w")" = "$(final_screen "$l")" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      diff <(final_screen "$l") <(final_screen "$w") >&2
      fail "what stays in view after $2 differs from the Linux one"
    fi
    sleep 0.02
  done
}

# step WHAT KEY [LINUX_KEY]: a key that changes the screen, both alike after it.
step() {
  local what=$1 before
  shift
  before=$(term_screen "$w")
  key "$@"
  local deadline=$((SECONDS + TERM_WAIT_LIMIT))
  until [ "$(term_screen "$w")" != "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what: the Windows screen did not change"
    sleep 0.02
  done
  same_screens "$what"
}

km_wait_list "$w"
km_wait_list "$l"
same_screens "the list"
[ "$(term_row "$w" 4)" = "$(km_slot_row 3 'Café at Saint-Lô')" ] || fail "the code page 437 title shows as '$(term_row "$w" 4)'"

# The colours as the console holds them (tmux's copy of Wine's console drops
# the background of some light-grey cells).
cells=$(win_cells "$w")
expect_attribute() {
  local got
  got=$(attribute_at "$cells" "$1" "$2")
  [ "$got" = "$3" ] || fail "$4 (row $1, column $2) has attribute $got, expected $3"
}
[ "$(printf '%s\n' "$cells" | sed -n 1p | cut -c1-160)" = "$(printf '5e%.0s' {1..80})" ] ||
  fail "the header row is not yellow on magenta throughout"
expect_attribute 2 4 74 "the cursor row's number"
expect_attribute 2 8 74 "the cursor row's title"
expect_attribute 2 25 07 "the cursor row's dots"
expect_attribute 3 4 0e "a slot number"
expect_attribute 3 8 02 "a slot title"
expect_attribute 3 30 07 "a slot row's dots"
expect_attribute 24 7 5f "the product name"
expect_attribute 24 27 5e "the game's name"
expect_attribute 25 2 0a "the key names"
expect_attribute 25 21 0c "the key meanings"
pass "the list as on Linux, its colours in the console"

# wait_highlight ROW: polls the console's cells until the cursor bar (red on
# light grey) is on ROW, the Linux screen alike.
wait_highlight() {
  local deadline=$((SECONDS + TERM_WAIT_LIMIT))
  until [ "$(attribute_at "$(win_cells "$w")" "$1" 4)" = 74 ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the cursor bar is not on row $1 of the Windows screen"
  done
  until [ "$(term_look "$(term_screen_colours "$l" | sed -n "$1p")" "$(term_row "$l" "$1" | cut -c4)")" = "fg=31 bg=47 bold=0 blink=0" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the cursor bar is not on row $1 of the Linux screen"
    sleep 0.02
  done
  same_screens "the cursor bar on row $1"
}

# The cursor keys; PgDn and PgUp turn the page.
key Down
wait_highlight 3
key Down
wait_highlight 4
key Up
wait_highlight 3
step "PgDn" NPage
wait_highlight 3
key Down
wait_highlight 4
step "PgUp" PPage
wait_highlight 4
key Up
wait_highlight 3
key Up
wait_highlight 2
pass "Up, Down, PgUp, PgDn as on Linux"

# F1 and H show the help screen until a key, any key: the keys that are no
# command end its pause one at a time (Wine's console may misread keys
# that reach it together).
for any in home end IC DC F2 F12 S-F1 C-F3 M-F1 Tab BSpace x 7 q; do
  if [ "$any" = q ]; then step "H" H; else step "F1" F1; fi
  term_wait_for_screen "$w" "$KM_PROMPT"
  case $any in
    home) step "Home at the help screen" "${home[@]}" ;;
    end) step "End at the help screen" "${end[@]}" ;;
    *) step "$any at the help screen" "$any" ;;
  esac
  km_wait_list "$w"
done
wait_highlight 2
pass "F1 and H show the help screen as on Linux; every key ends its pause, q too"

step "V" V
term_wait_for_screen "$w" "$KM_PROMPT"
# Two pauses in a row may look alike, so a key is not known to be taken until
# the screen changes; both programs get the same keys, and keys that reach
# the list after the view are no command.
spaces=0
while term_screen "$w" | grep -qF "$KM_PROMPT"; do
  key Space
  spaces=$((spaces + 1))
  [ "$spaces" -lt 20 ] || fail "the unit view does not end"
  same_screens "a pause of the unit view"
done
km_wait_list "$w"
step "C" c
term_wait_for_screen "$w" "$KM_PROMPT"
step "Esc at a pause" Escape
km_wait_list "$w"
pass "V and C page as on Linux; Esc at a pause returns to the list"

step "Enter" Enter
term_wait_for_screen "$w" "frc_v1.txt & ros_v1.txt generated"
same_screens "after Enter"
for report in frc_v1.txt ros_v1.txt; do
  cmp "$linux_games/$report" "$windows_games/$report" || fail "$report differs from the Linux build's"
done
[ "$(ls "$windows_games")" = "$(ls "$linux_games")" ] || fail "the folders differ: $(ls "$windows_games")"
step "the key after Enter's message" Space
km_wait_list "$w"
pass "Enter writes the report files byte for byte as on Linux, and says so until a key"

key Escape
both_end 0 "Esc"
term_history "$w" | grep -qxF "$KM_FAREWELL_ROW" || fail "the farewell is not in view"
pass "Esc quits with status 0, the final screen with the farewell in view as on Linux"

s=break
win_start "$s" 80 25 "$WIN_PROGRAM" --dir "$windows_games"
km_wait_list "$s"
term_send "$s" C-c
status=$(term_wait_dead "$s")
[ "$status" = 130 ] || fail "status $status after Ctrl+C, expected 130"
pass "Ctrl+C ends with status 130"

# Ctrl+C at a pause, then a key: the program ends with status 130 and that
# key does nothing else (the help screen stays in view), as on Linux.
s=break-pause
win_start "$s" 80 25 "$WIN_PROGRAM" --dir "$windows_games"
km_wait_list "$s"
term_send "$s" H
term_wait_for_screen "$s" "$KM_PROMPT"
term_send "$s" C-c
term_send "$s" x
status=$(term_wait_dead "$s")
[ "$status" = 130 ] || fail "status $status after Ctrl+C at the help pause and a key, expected 130"
term_history "$s" | grep -qF "$KM_PROMPT" || fail "the help screen is not in view after the break at its pause"
pass "Ctrl+C at a pause and a key end with status 130, the pause's screen in view, as on Linux"

# At the request to enlarge a small window, Esc and Q (either case) end the
# program as quitting does: status 0 and one line on stderr, compared without
# the line ends and blanks of the console's wrapping. (The keys that wait:
# backend_test.sh.)
leave_line="kestrelmark: ended at the request to enlarge the console window to 80x25 (it was 70x20)"
for quit in Escape q Q; do
  s=leave-$quit
  win_start "$s" 70 20 "$WIN_PROGRAM" --dir "$windows_games"
  term_wait_row "$s" 1 "80x25 needed (now 70x20): please enlarge the console window"
  term_send "$s" "$quit"
  status=$(term_wait_dead "$s")
  [ "$status" = 0 ] || fail "$quit at the request to enlarge: status $status, expected 0"
  term_history "$s" | tr -d '\n ' | grep -qF "$(printf '%s' "$leave_line" | tr -d ' ')" ||
    fail "$quit at the request to enlarge: no line '$leave_line'"
  term_history "$s" | grep -qF "Kestrelmark v" && fail "$quit at the request to enlarge: a screen never in view was drawn"
done
pass "Esc, q and Q at the request to enlarge a small window end with status 0 and say so, no screen drawn"

# In a window of 20 columns the request fits, broken between words, the
# size needed first; quitting leaves only the line that says so, in lines
# that fit.
s=leave-narrow
win_start "$s" 20 10 "$WIN_PROGRAM" --dir "$windows_games"
term_wait_row "$s" 1 "80x25 needed (now"
for line in "2 20x10): please" "3 enlarge the console" "4 window"; do
  term_wait_row "$s" "${line%% *}" "${line#* }"
done
term_send "$s" Escape
[ "$(term_wait_dead "$s")" = 0 ] || fail "Esc at the request in 20 columns: status $(cat "$TERM_TEST_DIR/status.$s")"
said=$(term_history "$s" | sed '/^$/d; /^Pane is dead/d')
[ "$said" = "kestrelmark: ended
at the request to
enlarge the console
window to 80x25 (it
was 20x10)" ] || fail "Esc at the request in 20 columns left: $said"
pass "the request in a window of 20 columns fits, and quitting there leaves only the line saying so"

# A saved game cut short: Enter stops with the error report, as on Linux.
for side in linux windows; do
  dir=$(km_folder "truncated-$side")
  km_comment "$dir" 1 "Cut short"
  km_game "$dir" 1 21 0 20 1
  truncate -s 3000 "$dir/SAVE001.DAT"
done
w=truncated-w
l=truncated-l
win_start "$w" 80 25 "$WIN_PROGRAM" --dir "$TERM_TEST_DIR/truncated-windows"
term_start "$l" xterm-256color "$LINUX_PROGRAM" --dir "$TERM_TEST_DIR/truncated-linux"
km_wait_list "$w"
km_wait_list "$l"
key Enter
both_end 1 "the error stop"
term_history "$w" | grep -qF "Error 5  at pgm-ctr: 8501" || fail "no error report in view"
pass "a truncated saved game stops with the error report and its line on stderr, as on Linux"
