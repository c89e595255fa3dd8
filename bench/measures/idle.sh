# At the list with 200 slots, in tmux: CPU and system calls while idle,
# bytes sent to the terminal while idle and per Down key.
. "$(dirname "$0")/../lib.sh"
have tmux tmux || { row "idle at the list: CPU, bytes to the terminal; bytes per Down key" "needs tmux"; exit 0; }
. "$bench_dir/../tests/terminal/program_lib.sh"
KM_PROGRAM=$program
games=$(bench_games)
term_start idle tmux-256color "$program" --dir "$games"
term_wait_row idle 25 "$KM_LEGEND_ROW"
term_wait_cursor idle "$KM_LIST_CURSOR"
pid=$(km_pid_in idle)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

before=$(cpu_ticks)
started=$(date +%s%N)
sleep 10
ticks=$(($(cpu_ticks) - before))
elapsed=$((($(date +%s%N) - started) / 1000000))
cpu=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v ms="$elapsed" 'BEGIN { printf "%.2f", t / hz * 1000 / ms * 100 }')
row "CPU while idle at the list, 10 s (/proc/PID/stat, $ticks ticks)" "$cpu %" "under 0.5 %" "$(below "$cpu" 0.5)"

if have strace strace; then
  timeout -s INT 10 strace -c -p "$pid" -o "$work/idle.strace" 2> /dev/null
  idle_calls=$(awk '$NF == "total" { print $(NF - 2) }' "$work/idle.strace")
  row "system calls while idle at the list, 10 s (strace -c -p)" "${idle_calls:-0}"
fi

# pipe_to FILE / pipe_off: what the program sends to the terminal.
pipe_to() {
  term_tmux pipe-pane -o -t idle "cat > $(printf '%q' "$1")"
  until [ "$(term_tmux display-message -p -t idle '#{pane_pipe}')" = 1 ] && [ -e "$1" ]; do sleep 0.02; done
}
pipe_off() { term_tmux pipe-pane -t idle; }

pipe_to "$work/idle.out"
sleep 5
pipe_off
idle_bytes=$(wc -c < "$work/idle.out")
row "bytes sent to the terminal while idle at the list, 5 s (tmux pipe-pane)" "$idle_bytes" "0" \
  "$([ "$idle_bytes" = 0 ] && echo 1 || echo 0)"

# One Down at a time, each waited for (the cursor row shows red on light
# grey): keys typed together may be drawn together.
pipe_to "$work/down.out"
for slot in $(seq 2 20); do
  term_send idle Down
  deadline=$((SECONDS + 10))
  until term_tmux capture-pane -p -e -t idle | sed -n "$((slot + 1))p" | grep -qF $'\e[31m\e[47m'; do
    [ "$SECONDS" -lt "$deadline" ] || bench_fail "Down did not move the cursor to slot $slot"
  done
done
term_wait_cursor idle "$KM_LIST_CURSOR"
pipe_off
down_bytes=$(wc -c < "$work/down.out")
per_down=$(awk -v b="$down_bytes" 'BEGIN { printf "%.0f", b / 19 }')
row "bytes sent to the terminal per Down key (19 keys, $down_bytes bytes)" "$per_down" "at most 200" \
  "$(at_most "$per_down" 200)"
term_send idle q
term_wait_dead idle > /dev/null
