#!/usr/bin/env bash
# Measures what the curses back end costs while it waits for a key: CPU time
# of the probe and bytes sent to the terminal over a quiet spell, and, when
# strace is there, the system calls it makes. A measurement, not a test.
#   idle_cost.sh TOOL_DIR [SECONDS]   (TOOL_DIR holds terminal_probe)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

probe=${1:-}/terminal_probe
seconds=${2:-10}
[ -x "$probe" ] || fail "no terminal_probe in '${1:-}' (usage: $0 TOOL_DIR [SECONDS])"

term_start idle tmux-256color "$probe"
term_wait_for_screen idle "KEYS 0"
pid=$(term_screen idle | sed -n 's/^PROBE pid \([0-9][0-9]*\).*/\1/p')
[ -n "$pid" ] || fail "no pid on the probe's screen"

# utime + stime, in clock ticks (fields 14 and 15 of /proc/PID/stat).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

out=$TERM_TEST_DIR/idle.out
term_tmux pipe-pane -o -t idle "cat > $(printf '%q' "$out")"
until [ -e "$out" ]; do sleep 0.02; done
before=$(cpu_ticks)
started=$(date +%s%N)
sleep "$seconds"
after=$(cpu_ticks)
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
term_tmux pipe-pane -t idle
ticks_per_second=$(getconf CLK_TCK)
echo "idle for $elapsed_ms ms: CPU $((after - before)) ticks ($(((after - before) * 1000 / ticks_per_second)) ms)," \
  "$(wc -c < "$out") bytes sent to the terminal"

if command -v strace >/dev/null 2>&1; then
  trace=$TERM_TEST_DIR/strace.out
  timeout -s INT "$seconds" strace -c -p "$pid" -o "$trace" 2>/dev/null
  echo "system calls in $seconds s of waiting:"
  cat "$trace"
fi
term_send idle x
