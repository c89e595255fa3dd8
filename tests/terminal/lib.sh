# Helpers for the real-terminal tests (source this file from bash).
#
# Every test script gets its own tmux server on a private socket in a
# temporary folder; the server and the folder go away when the script ends.
# Sessions are 80x25 and keep a pane whose program has ended (remain-on-exit),
# so the screen and the exit status can be read afterwards. All waiting is
# polling for an expected screen, with a time limit; nothing relies on a
# fixed sleep.

set -u

# Sourced once per script: helper libraries that build on this one source it
# too, and a second time would leak the first folder and replace their traps.
[ -n "${KM_TERMINAL_LIB_SOURCED:-}" ] && return 0
KM_TERMINAL_LIB_SOURCED=1

if ! command -v tmux >/dev/null 2>&1; then
  echo "FAIL: tmux is needed for the terminal tests" >&2
  exit 1
fi

TERM_TEST_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-term.XXXXXX")
TERM_SOCKET=$TERM_TEST_DIR/sock
TERM_LAST_SESSION=""
# How long a wait may take before the test fails (seconds).
TERM_WAIT_LIMIT=${TERM_WAIT_LIMIT:-15}
# tmux passes non-ASCII text through only to a client in a UTF-8 locale.
export LANG=C.UTF-8
# A user's ESCDELAY would change how soon a lone Esc acts.
unset LC_ALL TMUX ESCDELAY

# TERM_KEEP_SERVER=1 leaves the server and its folder for a look afterwards.
term_cleanup() {
  if [ -n "${TERM_KEEP_SERVER:-}" ]; then
    echo "tmux server kept: tmux -S $TERM_SOCKET" >&2
    return
  fi
  tmux -S "$TERM_SOCKET" kill-server >/dev/null 2>&1
  # Folders a test made read-only can be removed by their owner only once
  # writable again. Programs ending with the server may still write their
  # status files.
  chmod -R u+w "$TERM_TEST_DIR" 2>/dev/null
  local tries=0
  until rm -rf "$TERM_TEST_DIR" 2>/dev/null || [ "$tries" -ge 100 ]; do
    tries=$((tries + 1))
    sleep 0.02
  done
}
trap term_cleanup EXIT

term_tmux() { tmux -S "$TERM_SOCKET" "$@"; }

# fail MESSAGE: says what went wrong, shows the screen of the session last
# looked at, and ends the script with status 1.
fail() {
  echo "FAIL: $*" >&2
  if [ -n "$TERM_LAST_SESSION" ]; then
    echo "--- screen of session $TERM_LAST_SESSION (with history):" >&2
    term_tmux capture-pane -p -S - -t "$TERM_LAST_SESSION" >&2 2>/dev/null
    echo "---" >&2
  fi
  exit 1
}

pass() { echo "ok: $*"; }

term_server_up() {
  term_tmux has-session >/dev/null 2>&1 && return
  term_tmux -f /dev/null start-server \; set -g exit-empty off \; set -g remain-on-exit on \
    || fail "cannot start a tmux server"
}

# After the program in a pane has ended, a small sh keeps the pane's terminal
# open until the server goes (with echo off, so that keys sent later change
# nothing in view). tmux 3.3a closes a pane's terminal as soon as its process
# has ended and nothing is waiting to be read, but on a busy machine what the
# program wrote last can still be on its way through the kernel then, and is
# lost: a program's last screen would be missing at random. Tests wait for
# that screen, not for the pane to be dead.
TERM_HOLD_PANE='echo $? > "$status_file"; stty -echo 2>/dev/null; exec sleep infinity'

# term_start SESSION TERMNAME COMMAND [ARG...]: runs the command in a new
# 80x25 session with LANG=C.UTF-8 and TERM=TERMNAME (set LOCALE_OVERRIDE to
# give another LANG). The sh around it writes the exit status to a file for
# term_wait_dead (tmux 3.3a may mark a pane dead and then never reap its
# process, so #{pane_dead_status} cannot be relied on) and holds the pane.
term_start() {
  local session=$1 termname=$2
  shift 2
  term_server_up
  local command
  command=$(printf '%q ' env "LANG=${LOCALE_OVERRIDE:-C.UTF-8}" "TERM=$termname" \
    sh -c 'status_file=$1; shift; "$@"; '"$TERM_HOLD_PANE" sh "$TERM_TEST_DIR/status.$session" "$@")
  term_tmux new-session -d -s "$session" -x 80 -y 25 "$command" || fail "cannot start session $session"
  TERM_LAST_SESSION=$session
}

# term_start_shell SESSION TERMNAME: a plain bash with the prompt "$ ".
term_start_shell() {
  local session=$1 termname=$2
  term_server_up
  local command
  command=$(printf '%q ' env -i "PATH=$PATH" "HOME=$TERM_TEST_DIR" "LANG=C.UTF-8" "TERM=$termname" \
    'PS1=$ ' bash --norc --noprofile)
  term_tmux new-session -d -s "$session" -x 80 -y 25 "$command" || fail "cannot start session $session"
  TERM_LAST_SESSION=$session
  term_wait_for "$session" '$'
}

# term_send SESSION KEY...: tmux key names (Down, NPage, F1, Escape, C-c) or text.
term_send() {
  local session=$1
  shift
  TERM_LAST_SESSION=$session
  term_tmux send-keys -t "$session" "$@" || fail "cannot send keys to $session"
}

# The visible screen as text (trailing blanks left out); with colours (SGR);
# with the history above it.
term_screen() { term_tmux capture-pane -p -t "$1"; }
term_screen_colours() { term_tmux capture-pane -p -e -t "$1"; }
term_history() { term_tmux capture-pane -p -S - -t "$1"; }
term_history_colours() { term_tmux capture-pane -p -e -S - -t "$1"; }

# term_row SESSION N: row N (1..25) of the visible screen.
term_row() { term_screen "$1" | sed -n "${2}p"; }

# term_wait_for SESSION TEXT: polls the screen and its history until TEXT
# (a fixed string) appears.
term_wait_for() {
  local session=$1 text=$2 deadline=$((SECONDS + TERM_WAIT_LIMIT))
  TERM_LAST_SESSION=$session
  until term_history "$session" 2>/dev/null | grep -qF -- "$text"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "\"$text\" did not appear in session $session"
    sleep 0.02
  done
}

# term_wait_for_screen SESSION TEXT: like term_wait_for, the visible screen only.
term_wait_for_screen() {
  local session=$1 text=$2 deadline=$((SECONDS + TERM_WAIT_LIMIT))
  TERM_LAST_SESSION=$session
  until term_screen "$session" 2>/dev/null | grep -qF -- "$text"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "\"$text\" did not appear on the screen of session $session"
    sleep 0.02
  done
}

# term_wait_row SESSION N TEXT: polls until row N (1..25) is exactly TEXT
# (without trailing blanks).
term_wait_row() {
  local session=$1 row=$2 text=$3 deadline=$((SECONDS + TERM_WAIT_LIMIT))
  TERM_LAST_SESSION=$session
  until [ "$(term_row "$session" "$row" 2>/dev/null)" = "$text" ]; do
    [ "$SECONDS" -lt "$deadline" ] \
      || fail "row $row of session $session is '$(term_row "$session" "$row")', expected '$text'"
    sleep 0.02
  done
}

# term_cursor SESSION: the cursor as "column row", counted from 0.
term_cursor() { term_tmux display-message -p -t "$1" '#{cursor_x} #{cursor_y}'; }

# term_wait_cursor SESSION "COLUMN ROW": polls until the cursor is there
# (counted from 0).
term_wait_cursor() {
  local session=$1 want=$2 deadline=$((SECONDS + TERM_WAIT_LIMIT))
  TERM_LAST_SESSION=$session
  until [ "$(term_cursor "$session" 2>/dev/null)" = "$want" ]; do
    [ "$SECONDS" -lt "$deadline" ] \
      || fail "cursor of session $session at '$(term_cursor "$session")', expected '$want'"
    sleep 0.02
  done
}

# padded TEXT WIDTH: TEXT with blanks up to WIDTH columns (ASCII text).
padded() { printf '%-*s' "$2" "$1"; }

# term_wait_dead SESSION: waits until the program started by term_start has
# ended and prints its exit status (128 + n for a signal n, as a shell says).
term_wait_dead() {
  local session=$1 deadline=$((SECONDS + TERM_WAIT_LIMIT)) file=$TERM_TEST_DIR/status.$1
  TERM_LAST_SESSION=$session
  until [ -s "$file" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program in session $session did not end"
    sleep 0.02
  done
  cat "$file"
}

# term_wait_process_gone PID: waits until the process has ended.
term_wait_process_gone() {
  local pid=$1 deadline=$((SECONDS + TERM_WAIT_LIMIT))
  while [ -e "/proc/$pid" ] && [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != Z ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "process $pid did not end"
    sleep 0.02
  done
}

# term_resize SESSION WIDTH HEIGHT: resizes the session's window (only that
# window is set to a manual size; setting window-size globally makes tmux
# 3.3a crash at the next new-session).
term_resize() {
  term_tmux set-option -w -t "$1" window-size manual \; resize-window -t "$1" -x "$2" -y "$3" \
    || fail "cannot resize session $1"
}

# term_look LINE WORD: the look of WORD's first character in LINE, a line of
# capture-pane -e output, as "fg=N bg=N bold=0|1 blink=0|1" with N the SGR
# colour code, or "-" for the default colours (light grey on black, which the
# terminal is told are its defaults, so 37 and 40 count as default too).
term_look() {
  printf '%s\n' "$1" | LC_ALL=C awk -v word="$2" '
    {
      line = $0; n = length(line); i = 1
      fg = "-"; bg = "-"; bold = 0; blink = 0; plain = ""; count = 0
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
              if (p[k] == "" || v == 0) { fg = "-"; bg = "-"; bold = 0; blink = 0 }
              else if (v == 1) bold = 1
              else if (v == 22) bold = 0
              else if (v == 5) blink = 1
              else if (v == 25) blink = 0
              else if (v == 39 || v == 37) fg = "-"
              else if (v == 49 || v == 40) bg = "-"
              else if ((v >= 30 && v <= 36) || (v >= 90 && v <= 97)) fg = v
              else if (v >= 41 && v <= 47) bg = v
              else if (v == 38 || v == 48) {
                what = (v == 38) ? "fg" : "bg"
                if (p[k + 1] == 5) { val = "256:" p[k + 2]; k += 2 } else { val = "rgb"; k += 4 }
                if (what == "fg") fg = val; else bg = val
              }
            }
          }
          i = j + 1
          continue
        }
        count++
        plain = plain c
        look[count] = "fg=" fg " bg=" bg " bold=" bold " blink=" blink
        i++
      }
      at = index(plain, word)
      if (at > 0) print look[at]; else print "absent"
    }'
}
