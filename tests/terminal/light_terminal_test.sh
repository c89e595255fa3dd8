#!/usr/bin/env bash
# The final screen left in view after the program ends, on a terminal whose
# own colours are not the PC's: black on white, as xterm's, urxvt's and many
# desktop terminals' defaults are. Every cell of it names both its colours,
# light grey text and black background included, so that it shows as the
# live screen did: after a quit key and after the break key, under 256 and
# 8 colours; after quitting at the request to enlarge the terminal there is
# no screen to show.
#   light_terminal_test.sh PROGRAM TOOL_DIR   (TOOL_DIR holds make_fixture)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_lib.sh"
km_setup "$@"

games=$(km_folder games)
km_comment "$games" 1 "First battle"
km_comment "$games" 7 "Winter line at Ortona"

# Every pane of this server starts out black on white; a cell drawn without
# colours of its own shows in those, and capture-pane -e gives it none.
term_server_up
term_tmux set -g window-style 'fg=black,bg=white' || fail "cannot give the panes a white background"

# default_cells SESSION: each line of the pane and its history, as the
# number of cells on it shown in the pane's own foreground or background
# colour (capture-pane -e names a colour where it changes, across lines).
default_cells() {
  term_tmux capture-pane -p -e -N -S - -t "$1" | LC_ALL=C awk '
    BEGIN { fg = 0; bg = 0 }  # 1 while a colour of its own is set
    {
      line = $0; n = length(line); i = 1; count = 0
      while (i <= n) {
        c = substr(line, i, 1)
        if (c == "\033" && substr(line, i + 1, 1) == "[") {
          j = i + 2; params = ""
          while (j <= n && substr(line, j, 1) !~ /[A-Za-z]/) { params = params substr(line, j, 1); j++ }
          if (substr(line, j, 1) == "m") {
            np = split(params, p, ";")
            if (np == 0) { np = 1; p[1] = "0" }
            for (k = 1; k <= np; k++) {
              v = p[k] + 0
              if (v == 0) { fg = 0; bg = 0 }
              else if (v == 39) fg = 0
              else if (v == 49) bg = 0
              else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) fg = 1
              else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) bg = 1
              else if (v == 38 || v == 48) {
                if (v == 38) fg = 1; else bg = 1
                k += (p[k + 1] == 5) ? 2 : 4
              }
            }
          }
          i = j + 1
          continue
        }
        if (!fg || !bg) count++
        i++
      }
      print count
    }'
}

# expect_explicit SESSION WHAT FIRST_ROW_TEXT: the 25 rows of the final
# screen, from the last line of the history that is FIRST_ROW_TEXT, hold no
# cell in the pane's own colours.
expect_explicit() {
  local session=$1 what=$2 first_row=$3 first counts
  first=$(term_history "$session" | grep -nxF -- "$first_row" | tail -n 1 | cut -d: -f1)
  [ -n "$first" ] || fail "$what: the final screen is not in view"
  counts=$(default_cells "$session" | sed -n "${first},$((first + 24))p" | tr '\n' ' ')
  [ "$counts" = "$(printf '0 %.0s' {1..25})" ] ||
    fail "$what: cells in the terminal's own colours on each row of the final screen: $counts"
}

for termname in tmux-256color screen; do
  # A quit key: the list scrolled up by one row, the farewell on row 25.
  s=quit-$termname
  km_start "$s" "$termname" "$games"
  km_wait_list "$s"
  # The live screen paints its own black too.
  [ "$(default_cells "$s" | sed -n 1,25p | tr -d '\n0')" = "" ] ||
    fail "$termname: the live screen shows cells in the terminal's own colours"
  term_send "$s" q
  [ "$(term_wait_dead "$s")" = 0 ] || fail "$termname: status after q is not 0"
  expect_explicit "$s" "$termname: after q" "$(km_slot_row 1 "First battle")"
  farewell=$(km_history_colours "$s" | grep -F 'thank you' | tail -n 1)
  expect_look "$farewell" "thank" "$(km_look "$termname" 15)"
  pass "$termname: after q every cell of the final screen names its colours, the farewell white on black"

  # The break key: the list as it was.
  s=break-$termname
  km_start "$s" "$termname" "$games"
  km_wait_list "$s"
  term_send "$s" C-c
  [ "$(term_wait_dead "$s")" = 130 ] || fail "$termname: status after Ctrl+C is not 130"
  expect_explicit "$s" "$termname: after Ctrl+C" "$KM_HEADER_ROW"
  pass "$termname: after Ctrl+C every cell of the final screen names its colours"
done

# Quitting at the request to enlarge the terminal leaves no screen at all:
# the terminal never showed it (the line saying so: list_screen_test.sh).
s=enlarge
km_start "$s" tmux-256color "$games"
km_wait_list "$s"
term_resize "$s" 60 20
term_wait_for_screen "$s" "please enlarge the terminal"
term_send "$s" q
[ "$(term_wait_dead "$s")" = 0 ] || fail "status after q at the request to enlarge is not 0"
term_history "$s" | grep -qF "First battle" && fail "after q at the request to enlarge, a screen never in view was printed"
pass "after q at the request to enlarge, no screen is printed"
