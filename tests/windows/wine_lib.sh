# Helpers for the tests of the Windows build under Wine (source this file
# from bash; it sources the real-terminal helpers). The scripts are called as
#   SCRIPT PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD
# and run the Windows programs in tmux panes through Wine, in the Wine prefix
# WINEPREFIX (the build tree's own unless set).

wine_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$wine_lib_dir/../terminal/lib.sh"

WIN_PROGRAM=${1:-}
WIN_CONSOLE_PROBE=${2:-}
WIN_LINUX_BUILD=${3:-}
WIN_BUILD=${4:-}
[ -f "$WIN_PROGRAM" ] && [ -f "$WIN_CONSOLE_PROBE" ] && [ -d "$WIN_BUILD" ] ||
  fail "usage: $0 PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD"
command -v wine >/dev/null || { echo "SKIP: wine is not installed (Debian: wine wine64)"; exit 77; }

# Wine's console outlives a closed tmux pane, and with it the program: at
# the end the programs of this script's panes are ended by their ids (not
# the Wine server, which other tests share).
win_cleanup() {
  local pane descendants=()
  for pane in $(term_tmux list-panes -a -F '#{pane_pid}' 2>/dev/null); do
    win_descendants "$pane"
  done
  [ ${#descendants[@]} -gt 0 ] && kill "${descendants[@]}" 2>/dev/null
  term_cleanup
}
win_descendants() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    descendants+=("$child")
    win_descendants "$child"
  done
}
trap win_cleanup EXIT

export WINEPREFIX=${WINEPREFIX:-$WIN_BUILD/wine-prefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES=mscoree,mshtml,winedbg.exe=d

# The Linux build's fixture writer and program, for what is compared with it.
win_need_linux_build() {
  KM_FIXTURE=$WIN_LINUX_BUILD/tests/make_fixture
  LINUX_PROGRAM=$WIN_LINUX_BUILD/kestrelmark
  if [ ! -x "$KM_FIXTURE" ] || [ ! -x "$LINUX_PROGRAM" ]; then
    echo "SKIP: no Linux build with its tests in '$WIN_LINUX_BUILD' (set KESTREL_LINUX_BUILD)"
    exit 77
  fi
}

# win_start SESSION WIDTH HEIGHT PROGRAM [ARG...]: the Windows PROGRAM
# under Wine in a new session of that size, inside the console probe (which
# answers win_cells). The sh around it keeps going on Ctrl+C: Wine leaves the
# tty's signals on, so the ^C reaches the whole foreground group, where Wine
# turns it into the console's Ctrl+C event.
win_start() {
  local session=$1 width=$2 height=$3
  shift 3
  term_server_up
  mkdir -p "$TERM_TEST_DIR/cells.$session"
  local command
  command=$(printf '%q ' env LANG=C.UTF-8 TERM=xterm-256color sh -c \
    'status_file=$1; shift; trap : INT; "$@"; '"$TERM_HOLD_PANE" sh "$TERM_TEST_DIR/status.$session" \
    wine "$WIN_CONSOLE_PROBE" "$TERM_TEST_DIR/cells.$session" "$@")
  term_tmux new-session -d -s "$session" -x "$width" -y "$height" "$command" || fail "cannot start session $session"
  TERM_LAST_SESSION=$session
}

# win_cells SESSION: the console's 25 rows of cells as the probe reads them
# (per row: 160 hex digits of attributes, a tab, the characters).
WIN_ASKED=0
win_cells() {
  local session=$1 dir=$TERM_TEST_DIR/cells.$1 deadline=$((SECONDS + TERM_WAIT_LIMIT))
  WIN_ASKED=$((WIN_ASKED + 1))
  # Each session's probe counts its own questions from 1.
  local n
  n=$(($(ls "$dir" | grep -c '^cells\.' || true) + 1))
  : > "$dir/ask.$n"
  until [ -f "$dir/cells.$n" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the console probe of session $session did not answer"
    sleep 0.02
  done
  cat "$dir/cells.$n"
}

# attribute_at CELLS ROW COLUMN: the attribute byte (two hex digits) of the
# cell at ROW, COLUMN (from 1) in win_cells output.
attribute_at() { printf '%s\n' "$1" | sed -n "$2p" | cut -c$((2 * $3 - 1))-$((2 * $3)); }

# win_unprivileged: sets WIN_AS_USER to the words that run a command (wine
# and its program) as a user without root's powers, so that access rights
# bite as they do for a Windows user: none when the tests run as an
# ordinary user; as root, setpriv to nobody with a Wine prefix of nobody's
# own (Wine takes only a prefix its user owns), made in the build tree at
# its first use (about 5 s and 700 MB, as the build's own). Returns 1, with
# a line saying why, where that cannot be done.
win_unprivileged() {
  WIN_AS_USER=()
  [ "$(id -u)" = 0 ] || return 0
  if ! command -v setpriv >/dev/null || ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    echo "skipped: root cannot run Wine as nobody here (setpriv), so access rights would not bite"
    return 1
  fi
  local prefix=$WIN_BUILD/wine-prefix-nobody home=$WIN_BUILD/wine-home-nobody
  mkdir -p "$prefix" "$home" && chown 65534:65534 "$prefix" "$home" || {
    echo "skipped: cannot make nobody's Wine prefix in $WIN_BUILD"
    return 1
  }
  WIN_AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups
    env HOME="$home" WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="$WINEDLLOVERRIDES")
  if [ ! -f "$prefix/system.reg" ] && ! "${WIN_AS_USER[@]}" wine cmd.exe /c exit >/dev/null 2>&1; then
    echo "skipped: Wine cannot make a prefix for nobody in $prefix"
    return 1
  fi
  # The test's folders must be open to nobody: the temporary folder is root's.
  chmod 755 "$TERM_TEST_DIR"
}

# win_end_unprivileged: ends nobody's Wine server, which outlives the last
# program by seconds.
win_end_unprivileged() {
  [ ${#WIN_AS_USER[@]} -gt 0 ] || return 0
  "${WIN_AS_USER[@]}" wineserver -k 2>/dev/null
  "${WIN_AS_USER[@]}" wineserver -w 2>/dev/null
}
