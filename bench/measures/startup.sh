# Start-up to the list screen with 200 slots and out again, in an 80x25 tmux
# pane: a runner script in the pane types a q ahead into its own terminal
# and then starts the program, which builds the catalogue, draws the list
# and quits at its first key read. hyperfine times that against a folder
# without slot files, and both against the bare curses programs (they read
# the same files, draw one screen and end on a key; one in C, the floor, one
# in C++), in 20 short rounds of the five, so that a busy spell of the
# machine falls on all five alike; then strace counts the calls of one such
# run of each, and whether the one without slot files names any.
#   KESTREL_BENCH_CPU=N pins the runs to CPU N (taskset).
. "$(dirname "$0")/../lib.sh"
have tmux tmux || { row "start-up with 200 slots" "needs tmux"; exit 0; }
have hyperfine hyperfine && has_hyperfine=1 || has_hyperfine=0
have strace strace && has_strace=1 || has_strace=0
. "$bench_dir/../tests/terminal/program_lib.sh"
KM_PROGRAM=$program
games=$(bench_games)
empty=$(bench_empty)
bare=$build/bench/bare_curses_c
bare_cpp=$build/bench/bare_curses_cpp
pin=""
if [ -n "${KESTREL_BENCH_CPU:-}" ] && have taskset util-linux; then
  pin_cpu=$KESTREL_BENCH_CPU
  pin="taskset -c $(printf '%q' "$pin_cpu") "
fi

# count_calls LOG: the system calls in an strace log (one a line, no -f).
count_calls() { grep -cvE '^(\+\+\+|---)' "$1"; }
rounds=20
runs=8
type_q=$(printf '%q ' tmux -S "$TERM_SOCKET" send-keys -t start q)
on_tty() { printf '%q ' "$@" "$program" --dir; }
{
  echo "cd $(printf '%q' "$work")"
  if [ "$has_hyperfine" = 1 ]; then
    echo "for round in \$(seq 1 $rounds); do"
    echo "${pin}hyperfine --warmup 1 --runs $runs --style none" \
      "--export-csv start-\$round.csv --prepare $(printf '%q' "$type_q; sleep 0.02")" \
      "-n start $(printf '%q' "$(on_tty) $(printf '%q' "$games") < /dev/tty > /dev/tty")" \
      "-n bare $(printf '%q' "$(printf '%q ' "$bare" "$games") < /dev/tty > /dev/tty")" \
      "-n bare-cpp $(printf '%q' "$(printf '%q ' "$bare_cpp" "$games") < /dev/tty > /dev/tty")" \
      "-n none $(printf '%q' "$(on_tty) $(printf '%q' "$empty") < /dev/tty > /dev/tty")" \
      "-n bare-none $(printf '%q' "$(printf '%q ' "$bare" "$empty") < /dev/tty > /dev/tty")" ">> start.out 2>&1"
    echo "done"
  fi
  if [ "$has_strace" = 1 ]; then
    for folder in games empty; do
      echo "$type_q; sleep 0.02; $(on_tty strace -y -s 0 -o "start-$folder.log") $(printf '%q' "$work/$folder") < /dev/tty > /dev/tty"
    done
  fi
  echo "echo finished > start.done"
} > "$work/start-runner.sh"
term_start start tmux-256color bash "$work/start-runner.sh"
deadline=$((SECONDS + 300))
until [ -e "$work/start.done" ]; do
  [ "$SECONDS" -lt "$deadline" ] || bench_fail "the start-up runs did not finish"
  sleep 0.1
done

if [ "$has_hyperfine" = 1 ]; then
  # The median of the rounds' medians: a busy machine slows some runs a lot.
  # Kept to the microsecond: the ratios are worked out from these, and a
  # tenth of a millisecond is several percent of a start.
  median_ms() {
    awk -F, -v n="$1" '$1 == n { print $4 * 1000 }' "$work"/start-*.csv | sort -n |
      awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
  }
  shown_ms() { printf '%.2f ms' "$1"; }
  # spread A B: the middle half of the rounds' ratios of A's median over B's.
  spread() {
    for csv in "$work"/start-*.csv; do
      awk -F, -v a="$1" -v b="$2" '$1 == a { x = $4 } $1 == b { y = $4 } END { printf "%.2f\n", x / y }' "$csv"
    done | sort -n | awk '{ v[NR] = $1 } END { printf "%s–%s", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
  }
  start_ms=$(median_ms start)
  none_ms=$(median_ms none)
  bare_ms=$(median_ms bare)
  bare_cpp_ms=$(median_ms bare-cpp)
  bare_none_ms=$(median_ms bare-none)
  pinned=${pin_cpu+", pinned to CPU $pin_cpu"}
  row "start-up to the list with 200 slots and out again (q typed ahead, tmux$pinned), median wall time ($rounds × $runs runs)" "$(shown_ms "$start_ms")"
  row "the same in a folder without slot files" "$(shown_ms "$none_ms")"
  row "start-up time per catalogue slot (the difference / 200)" \
    "$(awk -v s="$start_ms" -v n="$none_ms" 'BEGIN { printf "%.0f", (s - n) * 1000 / 200 }') µs"
  row "bare curses program in C: the same 200 files read, one screen drawn, out on the q (same run)" "$(shown_ms "$bare_ms")"
  row "the same bare program in C++ (same run)" "$(shown_ms "$bare_cpp_ms")"
  ratio=$(awk -v s="$start_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", s / b }')
  row "start-up with 200 slots / bare program in C (middle half of the rounds: $(spread start bare))" "$ratio ×" \
    "at most 1.2 ×" "$(at_most "$ratio" 1.2)"
  ratio=$(awk -v s="$start_ms" -v b="$bare_cpp_ms" 'BEGIN { printf "%.2f", s / b }')
  row "start-up with 200 slots / bare program in C++ (middle half of the rounds: $(spread start bare-cpp))" "$ratio ×"
  ratio=$(awk -v s="$bare_cpp_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", s / b }')
  row "bare program in C++ / in C: the C++ runtime's share" "$ratio ×"
  ratio=$(awk -v s="$none_ms" -v b="$bare_none_ms" 'BEGIN { printf "%.2f", s / b }')
  row "start-up without slot files / bare program in C on an empty folder ($(shown_ms "$bare_none_ms"); middle half of the rounds: $(spread none bare-none))" \
    "$ratio ×" "at most 1.2 ×" "$(at_most "$ratio" 1.2)"
else
  row "start-up with 200 slots, wall time" "needs hyperfine"
fi
# A file including <iostream> sets up the standard streams and the C++
# locale before main, at every start.
if command -v nm >/dev/null 2>&1; then
  nm -C "$program" | grep -q 'std::ios_base::Init::Init' && set_up=yes || set_up=no
  row "the standard streams (<iostream>) set up before main" "$set_up" "no" "$([ "$set_up" = no ] && echo 1 || echo 0)"
fi
if [ "$has_strace" = 1 ]; then
  full=$(count_calls "$work/start-games.log")
  none=$(count_calls "$work/start-empty.log")
  row "system calls of that start-up and quit, 200 slots / no slot file" "$full / $none"
  row "system calls per catalogue slot at start-up (the difference / 200: open, read, close)" \
    "$(awk -v f="$full" -v n="$none" 'BEGIN { printf "%.1f", (f - n) / 200 }')"
  row "writes to the terminal in that start-up and quit" "$(grep -cE '^write\(1<' "$work/start-games.log")"
  touched=$(grep -ciE '(save|frc_|ros_)[0-9a-z]*\.(dat|cmt|txt)' "$work/start-empty.log")
  row "system calls naming a slot or report file at start-up, 200 missing slots" "$touched" \
    "no open or create: 0" "$([ "$touched" = 0 ] && echo 1 || echo 0)"
else
  row "system calls of start-up and per catalogue slot" "needs strace"
fi
