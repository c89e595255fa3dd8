# Helpers for the real-terminal tests that drive kestrelmark itself (source
# this file from bash; it sources lib.sh). The scripts are called as
#   SCRIPT PROGRAM TOOL_DIR    (TOOL_DIR holds make_fixture)
# and build their saved-game folders with make_fixture under the test's
# temporary folder.

program_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$program_lib_dir/lib.sh"

KM_PROGRAM=""
KM_FIXTURE=""

# The list screen's fixed rows.
KM_HEADER_ROW="   no.     title"
KM_PRODUCT_ROW="      Kestrelmark v1.1v  for Steel Panthers (TM)"
KM_LEGEND_ROW=" PgUp PgDn Up Dn  F1_Help  V_View units  C_View cmdrs  Enter_Report  ESC_Quit"
KM_FAREWELL_ROW="$(padded '' 20)........ thank you for using ........."
KM_PROMPT="press ANY key to continue"
# Where the cursor stands, counted from 0: after the key bar (row 25, column
# 78) and after the prompt of a report pause (row 23, columns 26 to 50).
KM_LIST_CURSOR="77 24"
KM_PAUSE_CURSOR="50 22"

# km_setup PROGRAM TOOL_DIR: checks the script's arguments.
km_setup() {
  KM_PROGRAM=${1:-}
  KM_FIXTURE=${2:-}/make_fixture
  [ -x "$KM_PROGRAM" ] || fail "no program '$KM_PROGRAM' (usage: $0 PROGRAM TOOL_DIR)"
  [ -x "$KM_FIXTURE" ] || fail "no make_fixture in '${2:-}' (usage: $0 PROGRAM TOOL_DIR)"
  case $KM_PROGRAM in /*) ;; *) KM_PROGRAM=$PWD/$KM_PROGRAM ;; esac
}

# km_folder NAME: a fresh folder under the test's temporary folder.
km_folder() {
  local dir=$TERM_TEST_DIR/$1
  mkdir -p "$dir" || fail "cannot make folder $dir"
  echo "$dir"
}

# km_slot_name SLOT EXT: SAVE007.DAT and the like.
km_slot_name() { printf 'SAVE%03d.%s' "$1" "$2"; }

# km_comment DIR SLOT TITLE: the slot's comment file holding TITLE.
km_comment() {
  "$KM_FIXTURE" comment "$1/$(km_slot_name "$2" CMT)" "$3" || fail "cannot write a comment file"
}

# km_game DIR SLOT UNITS1 UNITS2 LEADERS1 LEADERS2: the slot's saved game
# with that many listed units and leaders on each side.
km_game() {
  local dir=$1 slot=$2
  shift 2
  "$KM_FIXTURE" game "$dir/$(km_slot_name "$slot" DAT)" "$@" || fail "cannot write a saved game"
}

# km_start SESSION TERMNAME DIR [ARG...]: the program on the saved games in DIR.
km_start() {
  local session=$1 termname=$2 dir=$3
  shift 3
  term_start "$session" "$termname" "$KM_PROGRAM" --dir "$dir" "$@"
}

# km_wait_list SESSION: waits for the list screen with its key bar and the
# cursor after the key bar.
km_wait_list() {
  term_wait_row "$1" 1 "$KM_HEADER_ROW"
  term_wait_row "$1" 24 "$KM_PRODUCT_ROW"
  term_wait_row "$1" 25 "$KM_LEGEND_ROW"
  term_wait_cursor "$1" "$KM_LIST_CURSOR"
}

# km_slot_row SLOT TITLE: a slot row as the screen shows it
# (from column 1, trailing blanks left out).
km_slot_row() {
  local slot=$1 title=$2 dots=""
  while [ $((${#title} + ${#dots})) -lt 35 ]; do dots=$dots.; done
  printf '   %s : %s%s' "$slot" "$title" "$dots"
}

# km_pid_in SESSION: the process id of the program in the session, started
# by term_start (the child of its sh) or typed into a term_start_shell shell
# (the child of bash). Waits until it is there.
km_pid_in() {
  local session=$1 deadline=$((SECONDS + TERM_WAIT_LIMIT)) pid parent
  parent=$(term_tmux display-message -p -t "$session" '#{pane_pid}')
  while :; do
    pid=$(km_descendant "$parent")
    [ -n "$pid" ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "no program running in session $session"
    sleep 0.02
  done
  echo "$pid"
}

# km_descendant PID: the first process below PID that runs the program.
km_descendant() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    if [ "$(readlink "/proc/$child/exe" 2>/dev/null)" = "$KM_PROGRAM" ]; then
      echo "$child"
      return
    fi
    km_descendant "$child"
  done
}

# expect_look LINE WORD WANT: WORD's first character in LINE (capture-pane
# -e) has the look WANT (see term_look).
expect_look() {
  local got
  got=$(term_look "$1" "$2")
  [ "$got" = "$3" ] || fail "'$2' shows as '$got', expected '$3'"
}

# km_look TERMNAME PC_COLOUR [BACKGROUND_SGR]: the look term_look reports
# for a PC foreground colour 0..15 on TERMNAME (bright colours are 90..97 with
# 16 colours or more, the base colour in bold with 8); BACKGROUND_SGR is
# 41..47, or "-" for black.
km_look() {
  local termname=$1 colour=$2 background=${3:--}
  local ansi=(0 4 2 6 1 5 3 7)
  local base=$((30 + ansi[colour & 7])) fg bold=0
  if [ "$colour" -ge 8 ]; then
    if [ "$termname" = screen ]; then fg=$base; bold=1; else fg=$((base + 60)); fi
  else
    fg=$base
  fi
  [ "$fg" = 37 ] && fg=-
  echo "fg=$fg bg=$background bold=$bold blink=0"
}

# km_one_look LINE: whether LINE (capture-pane -e -N) is drawn in a single
# look from its first column to its last (colour changes only before the
# first character or after the last).
km_one_look() {
  printf '%s\n' "$1" | LC_ALL=C awk '{
    sub(/^(\033\[[0-9;]*m)+/, ""); sub(/(\033\[[0-9;]*m)+$/, "")
    exit index($0, "\033") != 0 }'
}

# km_self_contained: capture-pane -e gives each cell's colours as a change
# from the cell before, across line ends; this puts in front of every line
# the colour changes of all lines above it (they draw nothing), so that
# term_look can read any one line on its own.
km_self_contained() {
  LC_ALL=C awk '{
    print before $0
    line = $0
    while (match(line, /\033\[[0-9;]*m/)) {
      before = before substr(line, RSTART, RLENGTH)
      line = substr(line, RSTART + RLENGTH)
    }
  }'
}

# km_row_colours SESSION N: row N (1..25) with its colours, trailing blanks
# kept, readable on its own.
km_row_colours() { term_tmux capture-pane -p -e -N -t "$1" | km_self_contained | sed -n "${2}p"; }

# km_history_colours SESSION: the screen and the history above it with their
# colours, every line readable on its own.
km_history_colours() { term_tmux capture-pane -p -e -S - -t "$1" | km_self_contained; }

# km_status_of SESSION: the program's exit status if it has ended, else "".
km_status_of() { cat "$TERM_TEST_DIR/status.$1" 2>/dev/null; }

# km_expect_running SESSION: the program in SESSION has not ended.
km_expect_running() {
  [ -z "$(km_status_of "$1")" ] || fail "the program in session $1 ended (status $(km_status_of "$1"))"
}

# Runs in a plain shell (term_start_shell): km_shell_run SESSION TAG COMMAND
# types COMMAND between two readings of the terminal settings (stty -g) and
# an echo of its status; km_shell_done SESSION TAG waits for the end, checks
# that the settings are as before and prints the status. The shell traps
# SIGINT (the program still gets the default action): else a program ended by
# SIGINT makes bash drop the rest of the line.
km_shell_run() {
  local session=$1 tag=$2 command=$3 stem=$TERM_TEST_DIR/stty.$1.$2
  rm -f "$stem.before" "$stem.after"
  term_send "$session" "trap : INT; stty -g > $(printf '%q' "$stem.before"); $command; echo $tag st''atus=\$?; stty -g > $(printf '%q' "$stem.after")" Enter
}

km_shell_done() {
  local session=$1 tag=$2 stem=$TERM_TEST_DIR/stty.$1.$2 deadline=$((SECONDS + TERM_WAIT_LIMIT))
  term_wait_for "$session" "$tag status="
  until [ -s "$stem.after" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$tag: no terminal settings read after the program"
    sleep 0.02
  done
  cmp -s "$stem.before" "$stem.after" ||
    fail "$tag: terminal settings differ after the program: $(cat "$stem.before") / $(cat "$stem.after")"
  term_history "$session" | sed -n "s/^$tag status=\([0-9]*\)$/\1/p" | tail -n 1
}

# km_listing DIR: every file of DIR with its size, mode and checksum, one a
# line, sorted: to show what a run changed.
km_listing() {
  (cd "$1" && find . -mindepth 1 -printf '%P %s %m\n' | LC_ALL=C sort | while read -r name size mode; do
    echo "$name $size $mode $(sha256sum < "$name" | cut -c1-64)"
  done)
}

# km_wait_look SESSION ROW WORD WANT: polls until WORD's first character on
# row ROW (1..25) has the look WANT.
km_wait_look() {
  local session=$1 row=$2 word=$3 want=$4 deadline=$((SECONDS + TERM_WAIT_LIMIT)) got
  TERM_LAST_SESSION=$session
  while :; do
    got=$(term_look "$(km_row_colours "$session" "$row")" "$word")
    [ "$got" = "$want" ] && return
    [ "$SECONDS" -lt "$deadline" ] || fail "'$word' on row $row of session $session shows as '$got', expected '$want'"
    sleep 0.02
  done
}

# km_pane_modes SESSION: the terminal modes tmux keeps for the pane that a
# program may leave changed: alternate screen, cursor shown, keypad modes,
# insert, wrap and origin mode, mouse reporting.
km_pane_modes() {
  term_tmux display-message -p -t "$1" \
    'alt=#{alternate_on} cursor=#{cursor_flag} keypad=#{keypad_flag},#{keypad_cursor_flag} insert=#{insert_flag} wrap=#{wrap_flag} origin=#{origin_flag} mouse=#{mouse_any_flag}'
}
