#!/usr/bin/env bash
# What kestrelmark leaves behind, on a real terminal (tmux): after SIGTERM,
# SIGHUP, SIGINT and the break key, at the list, in a view and at a pause, the
# terminal settings and modes are as before and the last screen stays in
# view; a session that uses every key changes no saved game or comment file
# and adds nothing but report files; run by an unprivileged user in a
# read-only folder it lists and views, stops with the fatal error report
# when the report files cannot be created, and changes nothing.
#   safety_test.sh PROGRAM TOOL_DIR   (TOOL_DIR holds make_fixture)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_lib.sh"
km_setup "$@"

unit_header=" exp:mor   dmge stat  id   units"
first_unit=" (51:41)   --1- ----  A0 : Unit 1-01"
pause_row="$(padded '' 25)$KM_PROMPT"
message="> frc_v1.txt & ros_v1.txt generated..."

games=$(km_folder games)
km_comment "$games" 1 "Twenty-one units"
km_game "$games" 1 21 2 20 1

# enter_state SESSION STATE: brings the program to the list, into the units
# view (a page pause) or to the pause after the report message.
enter_state() {
  local s=$1 state=$2
  km_wait_list "$s"
  case $state in
    list) ;;
    view)
      term_send "$s" V
      term_wait_row "$s" 1 "$unit_header"
      term_wait_row "$s" 23 "$pause_row"
      term_wait_cursor "$s" "$KM_PAUSE_CURSOR"
      ;;
    pause)
      term_send "$s" Enter
      term_wait_row "$s" 22 "$message"
      term_wait_cursor "$s" "$KM_PAUSE_CURSOR"
      ;;
  esac
}

# expect_final_screen SESSION STATE: the screen of that state is in view
# above the shell prompt, as the program last showed it.
expect_final_screen() {
  local s=$1 state=$2 history top row text
  history=$(term_history "$s")
  local -a rows
  case $state in
    list) rows=(1 "$KM_HEADER_ROW" 2 "$(km_slot_row 1 "Twenty-one units")" 25 "$KM_LEGEND_ROW") ;;
    view) rows=(1 "$unit_header" 2 "$first_unit" 23 "$pause_row") ;;
    pause) rows=(1 "$KM_HEADER_ROW" 22 "$message" 23 "$pause_row") ;;
  esac
  top=$(printf '%s\n' "$history" | grep -nxF -- "${rows[1]}" | tail -n 1 | cut -d: -f1)
  [ -n "$top" ] || fail "$state: the last screen is not in view"
  set -- "${rows[@]}"
  while [ $# -gt 0 ]; do
    row=$1 text=$2
    shift 2
    [ "$(printf '%s\n' "$history" | sed -n "$((top + row - 1))p")" = "$text" ] ||
      fail "$state: row $row of the last screen is not '$text'"
  done
}

# One run a case: a shell, its terminal settings and modes, the program
# brought to STATE, the end, and the settings, modes and screen afterwards.
n=0
for state in list view pause; do
  for end in TERM HUP INT break; do
    n=$((n + 1))
    sh=end$n
    term_start_shell "$sh" tmux-256color
    modes_before=$(km_pane_modes "$sh")
    km_shell_run "$sh" run "$(printf '%q ' "$KM_PROGRAM" --dir "$games")"
    pid=$(km_pid_in "$sh")
    enter_state "$sh" "$state"
    case $end in
      TERM) want=143; kill -TERM "$pid" ;;
      HUP) want=129; kill -HUP "$pid" ;;
      INT) want=130; kill -INT "$pid" ;;
      # At a pause the break key takes effect with the next key, which then
      # does nothing else.
      break) want=130; if [ "$state" = list ]; then term_send "$sh" C-c; else term_send "$sh" C-c a; fi ;;
    esac
    status=$(km_shell_done "$sh" run)
    [ "$status" = "$want" ] || fail "$end $state: status $status, expected $want"
    term_wait_process_gone "$pid"
    [ "$(km_pane_modes "$sh")" = "$modes_before" ] ||
      fail "$end $state: terminal modes '$(km_pane_modes "$sh")', before '$modes_before'"
    expect_final_screen "$sh" "$state"
    term_tmux kill-session -t "$sh"
  done
  pass "$state: SIGTERM, SIGHUP, SIGINT and Ctrl+C restore the terminal and keep the screen"
done

# A terminal closed while the program waits at a pause ends it, whether
# SIGHUP reaches it or not: the waits do not go on reading a dead terminal.
km_start lost-view tmux-256color "$games"
term_start lost-pause tmux-256color bash -c 'trap "" HUP; exec "$@"' bash "$KM_PROGRAM" --dir "$games"
enter_state lost-view view
enter_state lost-pause pause
view_pid=$(km_pid_in lost-view)
pause_pid=$(km_pid_in lost-pause)
grep -q '^SigIgn:.*[13579bdf]$' "/proc/$pause_pid/status" || fail "SIGHUP is not ignored in session lost-pause"
term_tmux kill-pane -t lost-view
term_tmux kill-pane -t lost-pause
TERM_LAST_SESSION=""
term_wait_process_gone "$view_pid"
term_wait_process_gone "$pause_pid"
pass "a terminal closed at a pause ends the program"

# A session over a folder with every key: the game's files stay as they were.
# An empty comment file is the one file that may go; report files are the
# only ones that come.
folder=$(km_folder session)
km_comment "$folder" 1 "Twenty-one units"
km_game "$folder" 1 21 2 20 1
"$KM_FIXTURE" comment "$folder/save002.cmt" "Lower-case names" || fail "cannot write save002.cmt"
"$KM_FIXTURE" game "$folder/save002.dat" 3 3 3 3 || fail "cannot write save002.dat"
km_comment "$folder" 5 "No saved game"
: > "$folder/SAVE007.CMT"
km_game "$folder" 8 5 5 5 5  # no comment file: an empty slot
km_comment "$folder" 21 "Page two"
km_game "$folder" 21 1 1 1 1
echo "a note of the player's" > "$folder/notes.txt"
before=$(km_listing "$folder")

km_start all tmux-256color "$folder"
km_wait_list all
term_send all Down Enter
term_wait_row all 22 "> frc_v2.txt & ros_v2.txt generated..."
term_send all a Up V
term_wait_row all 2 "$first_unit"
term_send all Down
term_wait_row all 3 "$(printf -- '-%.0s' {1..48})"
term_send all a
term_wait_row all 1 "$unit_header"
term_wait_row all 4 "$(printf -- '-%.0s' {1..48})"
term_send all q
km_wait_list all
term_send all C
term_wait_row all 1 " Inf Art Amr Ral Kills     Leader"
term_send all Escape
km_wait_list all
term_send all Enter
term_wait_row all 22 "$message"
term_send all Enter NPage
term_wait_row all 2 "$(km_slot_row 21 "Page two")"
term_send all Enter
term_wait_row all 22 "> frc_v21.txt & ros_v21.txt generated..."
term_send all F1 PPage
term_wait_for_screen all "   1 : Twenty-one units"
term_send all Down Down Down Down Down Down Down c v Enter F1
term_wait_row all 17 "$(padded '' 27)$KM_PROMPT"
term_send all x H
term_wait_row all 17 "$(padded '' 27)$KM_PROMPT"
term_send all Escape
km_wait_list all
term_send all Escape
[ "$(term_wait_dead all)" = 0 ] || fail "the session did not end with status 0"

after=$(km_listing "$folder")
kept=$(printf '%s\n' "$before" | grep -v '^SAVE007\.CMT ')
[ "$(printf '%s\n' "$after" | grep -Ev '^(frc|ros)_v[0-9]+\.txt ')" = "$kept" ] ||
  fail "the session changed the folder: $(diff <(printf '%s\n' "$kept") <(printf '%s\n' "$after"))"
[ "$(printf '%s\n' "$after" | grep -E '^(frc|ros)_' | cut -d' ' -f1 | tr '\n' ' ')" = \
  "frc_v1.txt frc_v2.txt frc_v21.txt ros_v1.txt ros_v2.txt ros_v21.txt " ] ||
  fail "report files other than those of slots 1, 2 and 21: $(ls "$folder")"
pass "a session with every key leaves the game's files as they were"

# An unprivileged user in a read-only folder: the list, the views, then the
# fatal error report for the report files it cannot create. An empty comment
# file and an empty saved game that cannot be deleted stay. Root runs the
# program as nobody; any other user is unprivileged already (access rights
# bind the owner of a folder too).
readonly_checks() {
  local -a drop=()
  if [ "$(id -u)" = 0 ]; then
    drop=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if ! "${drop[@]}" "$KM_PROGRAM" --version >/dev/null 2>&1; then
      echo "skipped: the read-only folder checks: root cannot run the program as nobody here (setpriv failed)"
      return
    fi
  fi
  chmod 711 "$TERM_TEST_DIR"
  ro=$(km_folder readonly)
  km_comment "$ro" 1 "Twenty-one units"
  km_game "$ro" 1 21 2 20 1
  : > "$ro/SAVE002.CMT"
  km_comment "$ro" 3 "Empty saved game"
  : > "$ro/SAVE003.DAT"
  chmod 444 "$ro"/*
  chmod 555 "$ro"
  before=$(km_listing "$ro")
  errors=$TERM_TEST_DIR/readonly.stderr
  term_start ro tmux-256color bash -c 'errors=$1; shift; exec "$@" 2> "$errors"' \
    bash "$errors" "${drop[@]}" "$KM_PROGRAM" --dir "$ro"
  km_wait_list ro
  [ "$(stat -c %u "/proc/$(km_pid_in ro)")" != 0 ] || fail "the program runs as root"
  term_wait_row ro 3 "$(km_slot_row 2 "")"
  term_wait_row ro 4 "$(km_slot_row 3 "Empty saved game")"
  term_send ro C
  term_wait_row ro 2 " --1 --1 --2 --1 --3  PVT. Leader 1-01"
  term_send ro q
  km_wait_list ro
  term_send ro v
  term_wait_row ro 2 "$first_unit"
  term_send ro Escape
  km_wait_list ro
  term_send ro Down Down V Enter F1
  term_wait_row ro 17 "$(padded '' 27)$KM_PROMPT"
  term_send ro x Up Up Enter
  status=$(term_wait_dead ro)
  [ "$status" = 1 ] || fail "status $status after a report that cannot be written, expected 1"
  term_history ro | grep -qF "Error 75  at pgm-ctr:" || fail "no fatal error report in view"
  grep -qF "frc_v1.txt" "$errors" || fail "stderr does not name frc_v1.txt: '$(cat "$errors")'"
  [ "$(km_listing "$ro")" = "$before" ] ||
    fail "the read-only folder changed: $(diff <(printf '%s\n' "$before") <(km_listing "$ro"))"
  pass "unprivileged in a read-only folder: list and views work; Enter stops with error 75, nothing changed"
}
readonly_checks

echo "PASS: safety"
