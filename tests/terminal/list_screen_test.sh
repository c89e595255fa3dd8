#!/usr/bin/env bash
# The list screen of kestrelmark on a real terminal (tmux) under 256 and 8
# colours: its text and colours, the cursor and page keys, the help screen
# and its pause, the quit keys with the farewell left in view, the break key,
# and a terminal too small for the screen.
#   list_screen_test.sh PROGRAM TOOL_DIR   (TOOL_DIR holds make_fixture)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_lib.sh"
km_setup "$@"

games=$(km_folder games)
long_title="Operation Bagration, the long march"  # 35 characters: no dots after it
[ ${#long_title} = 35 ] || fail "the long title is ${#long_title} characters, not 35"
km_comment "$games" 1 "First battle"
km_comment "$games" 2 "Second"
km_comment "$games" 3 "$long_title"
km_comment "$games" 21 "Page two"
km_comment "$games" 200 "Last slot"

cursor_look="fg=31 bg=47 bold=0 blink=0"  # red on light grey, in 8 colours as in 256

# expect_slot_look SESSION TERMNAME ROW SLOT TITLE highlighted|plain: the
# colours of the four pieces of a slot row.
expect_slot_look() {
  local session=$1 termname=$2 row=$3 slot=$4 title=$5 number_look title_look
  if [ "$6" = highlighted ]; then
    number_look=$cursor_look title_look=$cursor_look
  else
    number_look=$(km_look "$termname" 14) title_look=$(km_look "$termname" 2)
  fi
  km_wait_look "$session" "$row" " $slot :" "$number_look"
  [ -z "$title" ] || km_wait_look "$session" "$row" "$title" "$title_look"
  [ ${#title} = 35 ] || expect_look "$(km_row_colours "$session" "$row")" "." "$(km_look "$termname" 7)"
}

# expect_highlight SESSION TERMNAME ROW SLOT TITLE: the cursor is on that
# row (and the terminal cursor after the key bar).
expect_highlight() {
  expect_slot_look "$1" "$2" "$3" "$4" "$5" highlighted
  term_wait_row "$1" "$3" "$(km_slot_row "$4" "$5")"
  term_wait_cursor "$1" "$KM_LIST_CURSOR"
}

check_first_screen() {
  local s=$1 termname=$2 line
  km_wait_list "$s"
  term_wait_row "$s" 2 "$(km_slot_row 1 "First battle")"
  term_wait_row "$s" 3 "$(km_slot_row 2 "Second")"
  term_wait_row "$s" 4 "$(km_slot_row 3 "$long_title")"
  term_wait_row "$s" 5 "$(km_slot_row 4 "")"
  term_wait_row "$s" 11 "$(km_slot_row 10 "")"
  term_wait_row "$s" 21 "$(km_slot_row 20 "")"
  term_wait_row "$s" 22 ""
  term_wait_row "$s" 23 ""
  pass "$termname: list text, cursor after the key bar"

  line=$(km_row_colours "$s" 1)
  [ "$(printf '%s' "$line" | sed 's/\x1b\[[0-9;]*m//g')" = "$(padded "$KM_HEADER_ROW" 80)" ] ||
    fail "the header row is not 80 columns of '$KM_HEADER_ROW'"
  expect_look "$line" "no." "$(km_look "$termname" 14 45)"
  km_one_look "$line" || fail "the header row changes colour within its 80 columns"
  expect_slot_look "$s" "$termname" 2 1 "First battle" highlighted
  expect_slot_look "$s" "$termname" 3 2 "Second" plain
  line=$(km_row_colours "$s" 4)
  expect_look "$line" "$long_title" "$(km_look "$termname" 2)"
  line=$(km_row_colours "$s" 24)
  expect_look "$line" "Kestrelmark v1.1v" "$(km_look "$termname" 15 45)"
  expect_look "$line" "for Steel" "$(km_look "$termname" 14 45)"
  line=$(km_row_colours "$s" 25)
  local piece
  for piece in " PgUp" " Dn" "  F1" "  Enter" "  ESC"; do
    expect_look "$line" "$piece" "$(km_look "$termname" 10)"
  done
  for piece in _Help "_View units" _Report _Quit; do
    expect_look "$line" "$piece" "$(km_look "$termname" 12)"
  done
  pass "$termname: list colours"
}

check_moves() {
  local s=$1 termname=$2
  term_send "$s" Down
  expect_highlight "$s" "$termname" 3 2 "Second"
  expect_slot_look "$s" "$termname" 2 1 "First battle" plain
  # Up on the first row of the page stays there.
  term_send "$s" Up Up Down Down Up
  expect_highlight "$s" "$termname" 3 2 "Second"
  expect_slot_look "$s" "$termname" 4 3 "$long_title" plain
  # PgDn keeps the cursor's row: slot 2 to slot 22.
  term_send "$s" NPage
  term_wait_row "$s" 2 "$(km_slot_row 21 "Page two")"
  expect_highlight "$s" "$termname" 3 22 ""
  expect_slot_look "$s" "$termname" 2 21 "Page two" plain
  term_wait_row "$s" 21 "$(km_slot_row 40 "")"
  term_wait_row "$s" 1 "$KM_HEADER_ROW"
  # Down on the last row of a page stays there, on every page up to the tenth.
  term_send "$s" NPage NPage NPage NPage NPage NPage NPage NPage NPage
  term_send "$s" $(printf 'Down %.0s' {1..20})
  term_wait_row "$s" 2 "$(km_slot_row 181 "")"
  expect_highlight "$s" "$termname" 21 200 "Last slot"
  expect_slot_look "$s" "$termname" 20 199 "" plain
  # PgUp back to page 1, the cursor on the last row. A page is written over
  # the one before without erasing it, so the dots of page 10's longer rows
  # stay in view up to column 44.
  term_send "$s" PPage PPage PPage PPage PPage PPage PPage PPage PPage PPage PPage
  term_wait_row "$s" 2 "$(km_slot_row 1 "First battle").."
  term_wait_row "$s" 11 "$(km_slot_row 10 "")."
  term_wait_row "$s" 4 "$(km_slot_row 3 "$long_title").."
  expect_slot_look "$s" "$termname" 21 20 "" highlighted
  expect_slot_look "$s" "$termname" 2 1 "First battle" plain
  term_send "$s" $(printf 'Up %.0s' {1..20})
  km_wait_look "$s" 2 " 1 :" "$cursor_look"
  term_wait_cursor "$s" "$KM_LIST_CURSOR"
  pass "$termname: Down, Up, PgDn, PgUp"
}

# check_help SESSION TERMNAME KEY DISMISS: KEY shows the title screen with its
# pause; DISMISS (a quit key) brings the list back without quitting.
check_help() {
  local s=$1 termname=$2 key=$3 dismiss=$4 line
  term_send "$s" "$key"
  term_wait_row "$s" 17 "$(padded '' 27)$KM_PROMPT"
  term_wait_row "$s" 15 "           Kestrelmark for Steel Panthers (TM)"
  term_wait_row "$s" 16 "$(padded '' 28)Savefile version 1.1v"
  term_wait_cursor "$s" "52 16"
  line=$(km_row_colours "$s" 17)
  expect_look "$line" "$KM_PROMPT" "$(km_look "$termname" 15)"
  term_send "$s" "$dismiss"
  km_wait_list "$s"
  expect_highlight "$s" "$termname" 2 1 "First battle"
  km_expect_running "$s"
}

for termname in tmux-256color screen; do
  s=list-$termname
  km_start "$s" "$termname" "$games"
  check_first_screen "$s" "$termname"
  check_moves "$s" "$termname"
  check_help "$s" "$termname" F1 Escape
  check_help "$s" "$termname" H q
  check_help "$s" "$termname" h Q
  pass "$termname: F1, H and h show the help pause; Esc, q and Q there do not quit"

  # Alt+V, Alt+C and Alt+Q (Esc and the letter at once) are no commands of
  # the list: it stays, and the keys after them still act.
  term_send "$s" M-v
  term_send "$s" Escape c
  term_send "$s" M-q
  term_send "$s" Escape Q
  term_send "$s" Down
  expect_highlight "$s" "$termname" 3 2 "Second"
  term_send "$s" Up
  expect_highlight "$s" "$termname" 2 1 "First battle"
  km_expect_running "$s"
  pass "$termname: Alt+V, Alt+C and Alt+Q do nothing at the list"

  # A quit key: the farewell on row 25 under the list scrolled up by one row.
  if [ "$termname" = screen ]; then quit=q; else quit=Escape; fi
  term_send "$s" Down "$quit"
  status=$(term_wait_dead "$s")
  [ "$status" = 0 ] || fail "$termname: status $status after $quit, expected 0"
  history=$(term_history "$s")
  farewell_at=$(printf '%s\n' "$history" | grep -nxF "$KM_FAREWELL_ROW" | cut -d: -f1)
  [ -n "$farewell_at" ] || fail "$termname: the farewell is not in view after $quit"
  product_at=$(printf '%s\n' "$history" | grep -nxF "$KM_PRODUCT_ROW" | tail -n 1 | cut -d: -f1)
  first_at=$(printf '%s\n' "$history" | grep -nxF "$(km_slot_row 1 "First battle")" | tail -n 1 | cut -d: -f1)
  [ "$product_at" = $((farewell_at - 2)) ] && [ "$first_at" = $((farewell_at - 24)) ] ||
    fail "$termname: the final screen is not the list scrolled up by one row above the farewell"
  printf '%s\n' "$history" | grep -qxF "$KM_LEGEND_ROW" && fail "$termname: the key legend was not overwritten"
  printf '%s\n' "$history" | grep -qF "no saved games" && fail "$termname: a folder with titles is said to have no saved games"
  expect_look "$(km_history_colours "$s" | grep -F 'thank you')" "thank" "$(km_look "$termname" 15)"
  expect_look "$(km_history_colours "$s" | grep -F ' 2 : Second')" " 2 :" "$cursor_look"
  pass "$termname: $quit quits with status 0, the farewell in view"

  # The break key ends the program with status 130, the terminal as before.
  sh=shell-$termname
  term_start_shell "$sh" "$termname"
  km_shell_run "$sh" break "$(printf '%q ' "$KM_PROGRAM" --dir "$games")"
  km_wait_list "$sh"
  term_send "$sh" C-c
  status=$(km_shell_done "$sh" break)
  [ "$status" = 130 ] || fail "$termname: status $status after Ctrl+C, expected 130"
  term_history "$sh" | grep -qxF "$KM_LEGEND_ROW" || fail "$termname: the list is gone after Ctrl+C"
  pass "$termname: Ctrl+C ends with status 130 and the terminal restored"
done

# Ended in a folder where no slot has a title (by a quit key or the break
# key), the program says so right after the final screen: the folder, and
# how to name the save folder.
empty=$(km_folder empty)
note="kestrelmark: no saved games found in $empty (no SAVE001.CMT ... SAVE200.CMT with a title);"
note+=" start kestrelmark in the game's save folder, or point it there with --dir FOLDER"
for end in q C-c; do
  s=none-$end
  km_start "$s" tmux-256color "$empty"
  km_wait_list "$s"
  term_send "$s" "$end"
  status=$(term_wait_dead "$s")
  [ "$status" = "$([ "$end" = q ] && echo 0 || echo 130)" ] || fail "$end in an empty folder: status $status"
  after_screen=$(term_tmux capture-pane -p -J -S - -t "$s" | sed 's/ *$//' | grep -A1 -xF "$([ "$end" = q ] && echo "$KM_FAREWELL_ROW" || echo "$KM_LEGEND_ROW")" | sed -n 2p)
  [ "$after_screen" = "$note" ] || fail "$end in an empty folder: after the final screen '$after_screen', expected '$note'"
done
pass "ended in a folder without saved games, it says so after the final screen and names --dir"

# A terminal that shrinks below 80x25 shows the request to enlarge it; keys
# typed meanwhile do nothing; the list comes back in full.
km_start small tmux-256color "$games"
km_wait_list small
term_resize small 60 20
term_wait_for_screen small "80x25 needed (now 60x20): please enlarge the terminal"
term_send small Down
term_resize small 80 24
term_wait_for_screen small "80x25 needed (now 80x24): please enlarge the terminal"
# Down to 20 columns the request fits, broken between words, the size
# needed first.
term_resize small 40 12
term_wait_row small 1 "80x25 needed (now 40x12): please enlarge"
term_wait_row small 2 "the terminal"
term_resize small 20 6
term_wait_row small 1 "80x25 needed (now"
term_wait_row small 2 "20x6): please"
term_wait_row small 3 "enlarge the terminal"
term_resize small 80 25
km_wait_list small
expect_highlight small tmux-256color 2 1 "First battle"
term_send small Down
expect_highlight small tmux-256color 3 2 "Second"
pass "a terminal that shrinks: the request in the width there is, then the list again"

# Started on a small terminal, it asks first and shows the list once it fits.
term_start late tmux-256color sh -c 'read go && exec "$@"' sh "$KM_PROGRAM" --dir "$games"
term_resize late 70 20
term_send late go Enter
term_wait_for_screen late "80x25 needed (now 70x20): please enlarge the terminal"
km_expect_running late
term_resize late 100 30
km_wait_list late
expect_highlight late tmux-256color 2 1 "First battle"
term_send late q
[ "$(term_wait_dead late)" = 0 ] || fail "status after q on a terminal grown to 100x30 is not 0"
pass "started small: the request, then the list"

# At the request to enlarge it, Esc and Q (either case) end the program as
# quitting does, at the list or at a pause alike: status 0, the terminal's
# settings as before, one line on stderr saying so. Other keys wait.
paged=$(km_folder paged)
km_comment "$paged" 1 "A page and more"
km_game "$paged" 1 21 0 20 1
# (Broken to fit the 60 columns, as the program breaks it.)
leave_lines="kestrelmark: ended at the request to enlarge the terminal to
80x25 (it was 60x20)"
for quit in Escape q Q; do
  sh=leave-$quit
  term_start_shell "$sh" tmux-256color
  km_shell_run "$sh" run "$(printf '%q ' "$KM_PROGRAM" --dir "$paged")"
  km_wait_list "$sh"
  if [ "$quit" = q ]; then
    # Not small, q at a pause would only stop the listing.
    term_send "$sh" V
    term_wait_for_screen "$sh" "$KM_PROMPT"
  fi
  term_resize "$sh" 60 20
  term_wait_for_screen "$sh" "80x25 needed (now 60x20): please enlarge the terminal"
  if [ "$quit" = Escape ]; then
    term_send "$sh" x Down
    term_resize "$sh" 80 25
    km_wait_list "$sh"
    expect_highlight "$sh" tmux-256color 2 1 "A page and more"
    term_resize "$sh" 60 20
    term_wait_for_screen "$sh" "80x25 needed (now 60x20): please enlarge the terminal"
  fi
  term_send "$sh" "$quit"
  status=$(km_shell_done "$sh" run)
  [ "$status" = 0 ] || fail "$quit at the request to enlarge: status $status, expected 0"
  # Below the command, only the lines saying why it ended: no screen. (A
  # command line that fills its last row to the end is joined to the row
  # after it: what follows its last word is the first line said.)
  after=$(term_tmux capture-pane -p -J -S - -t "$sh" | sed -n "/stty\.$sh\.run\.after/,/^run status=/p" |
    sed "1s/.*stty\.$sh\.run\.after//; \$d" | sed '1{/^$/d}')
  [ "$after" = "$leave_lines" ] || fail "$quit at the request to enlarge: after the command '$after', expected '$leave_lines'"
  term_tmux kill-session -t "$sh"
done
pass "Esc, q and Q at the request to enlarge end with status 0, then only a line that fits; other keys wait"

echo "PASS: list screen"
