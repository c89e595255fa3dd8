# A lone Esc at the list to the farewell on screen, in tmux: the time from
# just before send-keys until capture-pane shows the farewell (polled
# without pause), so tmux's own delivery counts too. Median of 10 runs.
. "$(dirname "$0")/../lib.sh"
have tmux tmux || { row "a lone Esc to the farewell" "needs tmux"; exit 0; }
. "$bench_dir/../tests/terminal/program_lib.sh"
KM_PROGRAM=$program
empty=$(bench_empty)
esc_ms=()
for run in $(seq 1 10); do
  term_start "esc$run" tmux-256color "$program" --dir "$empty"
  km_wait_list "esc$run"
  started=$(date +%s%N)
  term_send "esc$run" Escape
  deadline=$((SECONDS + 10))
  until term_tmux capture-pane -p -t "esc$run" | grep -qxF "$KM_FAREWELL_ROW"; do
    [ "$SECONDS" -lt "$deadline" ] || bench_fail "no farewell after Esc"
  done
  esc_ms+=($((($(date +%s%N) - started) / 1000000)))
  term_wait_dead "esc$run" > /dev/null
done
esc_median=$(printf '%s\n' "${esc_ms[@]}" | sort -n | sed -n 5,6p | awk '{ s += $1 } END { printf "%.0f", s / NR }')
row "a lone Esc at the list to the farewell on screen (tmux, median of 10: $(printf '%s ' "${esc_ms[@]}")ms)" \
  "$esc_median ms" "at most 50 ms" "$(at_most "$esc_median" 50)"
