#!/usr/bin/env bash
# Measures the built kestrelmark as a whole process with public tools and
# prints a Markdown table of the results against their goals:
#   - the batch report of 200 full saved games against cat(1) of the same
#     files, and its JSON and CSV forms against the text batch, in one
#     hyperfine run, and their peak memory (GNU time);
#   - the report page (--format html) of the same 200 games against their
#     JSON, in a hyperfine run of its own, and its size; in headless
#     Chromium the time until it answers and its print to PDF, and the same
#     for a history page of 1,000 snapshots (bench/page_timing.py);
#   - the comparison of two full saved games against the JSON report of one;
#   - start-up to the list screen with 200 slots and out again (a q typed
#     ahead in a tmux pane) against bare curses programs in C and in C++,
#     and its system calls (strace);
#   - system calls per report run and per catalogue slot, reads per saved
#     game, writes per report line, and what missing slot files cost;
#   - at the list in tmux: CPU and system calls while idle, bytes sent to the
#     terminal while idle and per Down key, a lone Esc to the farewell;
#   - --history of journals of 10, 100 and 1,000 snapshots of 200 entries in
#     every format: peak memory (GNU time) and wall time (hyperfine);
#   - --watch: CPU and system calls while nothing changes, and the time from
#     a save written to its snapshot;
#   - --record of 200 unchanged slots against 20,000 snapshots and against
#     200.
# Run by hand, never by ctest. Installs nothing: a missing tool is named with
# its Debian package and its rows say so.
#   bench/run.sh [BUILD_DIR]   (default: build; BUILD_DIR holds kestrelmark
#                               and tests/make_fixture)
#   KESTREL_BENCH_CPU=N bench/run.sh ...   pins the start-up runs to CPU N
#                                           (taskset)

set -u
cd "$(dirname "$0")/.." || exit 2
build=${1:-build}
program=$(realpath -m "$build/kestrelmark")
fixture=$build/tests/make_fixture
# The bare curses programs start-up is measured against: the floor, in C,
# and the same in C++, which pays the C++ runtime's loading too.
bare=$(realpath -m "$build/bench/bare_curses_c")
bare_cpp=$(realpath -m "$build/bench/bare_curses_cpp")
if [ ! -x "$program" ] || [ ! -x "$fixture" ] || [ ! -x "$bare" ] || [ ! -x "$bare_cpp" ]; then
  echo "bench/run.sh: build first: cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release -DKESTREL_TESTS=ON -DKESTREL_BENCHMARKS=ON && cmake --build $build" >&2
  exit 2
fi

# have TOOL PACKAGE: whether TOOL is there; if not, says which package has it.
missing_notes=()
have() {
  command -v "$1" >/dev/null 2>&1 && return 0
  missing_notes+=("$1 is missing: apt-get install $2")
  return 1
}
have hyperfine hyperfine && has_hyperfine=1 || has_hyperfine=0
have strace strace && has_strace=1 || has_strace=0
[ -x /usr/bin/time ] && has_time=1 || { has_time=0; missing_notes+=("/usr/bin/time is missing: apt-get install time"); }
have tmux tmux && has_tmux=1 || has_tmux=0
pin=""
if [ -n "${KESTREL_BENCH_CPU:-}" ] && have taskset util-linux; then
  pin_cpu=$KESTREL_BENCH_CPU
  pin="taskset -c $(printf '%q' "$pin_cpu") "
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-bench.XXXXXX")
bench_cleanup() {
  if declare -F term_cleanup >/dev/null; then term_cleanup; fi
  rm -rf "$work"
}
trap bench_cleanup EXIT
if [ "$has_tmux" = 1 ]; then
  . tests/terminal/program_lib.sh
  KM_PROGRAM=$program
  trap bench_cleanup EXIT
fi

rows=()
# row MEASURE RESULT [GOAL [MET]]: one line of the table; MET is 1 or 0.
row() {
  local goal=${3:-—}
  if [ $# -ge 4 ]; then
    if [ "$4" = 1 ]; then goal="$goal: met"; else goal="$goal: **missed**"; fi
  fi
  rows+=("| $1 | $2 | $goal |")
}
# at_most VALUE LIMIT / below VALUE LIMIT: 1 or 0, for decimal numbers.
at_most() { awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? 1 : 0 }'; }
below() { awk -v v="$1" -v l="$2" 'BEGIN { print (v < l) ? 1 : 0 }'; }

# 200 full saved games (100 units and 100 leaders listed on each side), each
# with its comment file; and a folder without any slot file.
games=$work/games
empty=$work/empty
mkdir -p "$games" "$empty"
for slot in $(seq 1 200); do
  name=$(printf 'SAVE%03d' "$slot")
  "$fixture" game "$games/$name.DAT" 100 100 100 100 && "$fixture" comment "$games/$name.CMT" "Game number $slot" ||
    { echo "bench/run.sh: cannot write the saved games" >&2; exit 1; }
done
"$program" --report all --dir "$games" > /dev/null || { echo "bench/run.sh: the batch report failed" >&2; exit 1; }
report_lines=$(cat "$games"/frc_v*.txt "$games"/ros_v*.txt | wc -l)
slot_files=("$games"/SAVE*.DAT "$games"/SAVE*.CMT)

# --- The batch report against cat. ---
if [ "$has_hyperfine" = 1 ]; then
  csv=$work/batch.csv
  hyperfine --warmup 3 --min-runs 20 --export-csv "$csv" --style none \
    -n batch "$(printf '%q ' "$program" --report all --dir "$games")" \
    -n json "$(printf '%q ' "$program" --report all --format json --dir "$games") > /dev/null" \
    -n csv "$(printf '%q ' "$program" --report all --format csv --dir "$games")" \
    -n cat "cat $(printf '%q ' "${slot_files[@]}") > /dev/null" > "$work/batch.out" 2>&1
  batch_ms=$(awk -F, '$1 == "batch" { printf "%.1f", $2 * 1000 }' "$csv")
  batch_sd=$(awk -F, '$1 == "batch" { printf "%.1f", $3 * 1000 }' "$csv")
  cat_ms=$(awk -F, '$1 == "cat" { printf "%.2f", $2 * 1000 }' "$csv")
  cat_sd=$(awk -F, '$1 == "cat" { printf "%.2f", $3 * 1000 }' "$csv")
  ratio=$(awk -F, '$1 == "batch" { b = $2 } $1 == "cat" { c = $2 } END { printf "%.1f", b / c }' "$csv")
  row "\`--report all\`, 200 full saved games ($report_lines report lines), wall time" "$batch_ms ms ± $batch_sd"
  row "\`cat\` of the same 400 files to /dev/null, wall time" "$cat_ms ms ± $cat_sd"
  row "batch report / cat, same hyperfine run" "$ratio ×"
  row "\`--report all\` CPU time: user / system (hyperfine)" \
    "$(awk -F, '$1 == "batch" { printf "%.1f ms / %.1f ms", $5 * 1000, $6 * 1000 }' "$csv")"
  # The data formats against the text batch, in the same run.
  for format in json csv; do
    ms=$(awk -F, -v f="$format" '$1 == f { printf "%.1f", $2 * 1000 }' "$csv")
    sd=$(awk -F, -v f="$format" '$1 == f { printf "%.1f", $3 * 1000 }' "$csv")
    share=$(awk -F, -v f="$format" '$1 == "batch" { b = $2 } $1 == f { d = $2 } END { printf "%.2f", d / b }' "$csv")
    row "\`--report all --format $format\`, the same 200 games, wall time (/ text batch)" \
      "$ms ms ± $sd ($share ×)" "at most the text batch's" "$(at_most "$ms" "$batch_ms")"
  done
else
  row "\`--report all\` against \`cat\`" "needs hyperfine"
fi
if [ "$has_time" = 1 ]; then
  /usr/bin/time -f %M -o "$work/rss" "$program" --report all --dir "$games" > /dev/null
  row "peak memory of \`--report all\` over 200 games (GNU time)" "$(cat "$work/rss") KiB"
  /usr/bin/time -f %M -o "$work/rss" "$program" --report all --format json --dir "$games" > /dev/null
  row "peak memory of \`--report all --format json\` over 200 games (GNU time)" "$(cat "$work/rss") KiB"
fi

# --- Comparing two full saved games (slots 1 and 2, 100 units and 100
# leaders a side each) against the JSON report of one of them, in one
# hyperfine run: the comparison reads two games, so its goal is twice. ---
if [ "$has_hyperfine" = 1 ]; then
  csv=$work/compare.csv
  hyperfine --warmup 3 --min-runs 30 --export-csv "$csv" --style none \
    -n report "$(printf '%q ' "$program" --report 1 --format json --dir "$games") > /dev/null" \
    -n json "$(printf '%q ' "$program" --compare 1 2 --format json --dir "$games") > /dev/null" \
    -n text "$(printf '%q ' "$program" --compare 1 2 --dir "$games") > /dev/null" > "$work/compare.out" 2>&1
  report_ms=$(awk -F, '$1 == "report" { printf "%.2f", $2 * 1000 }' "$csv")
  row "\`--report 1 --format json\`, one full saved game, wall time" "$report_ms ms"
  for format in json text; do
    ms=$(awk -F, -v f="$format" '$1 == f { printf "%.2f", $2 * 1000 }' "$csv")
    ratio=$(awk -F, -v f="$format" '$1 == "report" { r = $2 } $1 == f { c = $2 } END { printf "%.2f", c / r }' "$csv")
    row "\`--compare 1 2 --format $format\`, two full saved games, wall time (/ the report)" \
      "$ms ms ($ratio ×)" "at most 2 ×" "$(at_most "$ratio" 2)"
  done
else
  row "\`--compare\` against \`--report --format json\`" "needs hyperfine"
fi

# --- The report page of the same 200 games against their JSON document:
# the page is that document, escaped, with the page's style and script. ---
"$program" --report all --format json --dir "$games" > "$work/report.json"
"$program" --report all --format html --dir "$games" > "$work/report.html"
json_bytes=$(wc -c < "$work/report.json")
page_bytes=$(wc -c < "$work/report.html")
row "size of the report page of the 200 games / of their JSON document" \
  "$page_bytes / $json_bytes bytes ($(awk -v p="$page_bytes" -v j="$json_bytes" 'BEGIN { printf "%.3f", p / j }') ×)"
if [ "$has_hyperfine" = 1 ]; then
  csv=$work/page.csv
  hyperfine --warmup 3 --min-runs 30 --export-csv "$csv" --style none \
    -n json "$(printf '%q ' "$program" --report all --format json --dir "$games") > /dev/null" \
    -n html "$(printf '%q ' "$program" --report all --format html --dir "$games") > /dev/null" > "$work/page.out" 2>&1
  page_ms=$(awk -F, '$1 == "html" { printf "%.1f", $2 * 1000 }' "$csv")
  page_sd=$(awk -F, '$1 == "html" { printf "%.1f", $3 * 1000 }' "$csv")
  ratio=$(awk -F, '$1 == "json" { j = $2 } $1 == "html" { h = $2 } END { printf "%.2f", h / j }' "$csv")
  row "\`--report all --format html\`, the same 200 games, wall time (/ \`--format json\`, same run)" \
    "$page_ms ms ± $page_sd ($ratio ×)" "at most 1.5 ×" "$(at_most "$ratio" 1.5)"
else
  row "\`--report all --format html\` against \`--format json\`" "needs hyperfine"
fi
if [ "$has_time" = 1 ]; then
  /usr/bin/time -f %M -o "$work/rss" "$program" --report all --format html --dir "$games" > /dev/null
  row "peak memory of \`--report all --format html\` over 200 games (GNU time)" "$(cat "$work/rss") KiB"
fi
# The pages in headless Chromium: the report of the 200 games and a history
# of 1,000 snapshots until they answer, and the report printed to PDF.
browser=$(command -v chromium-headless-shell || command -v chromium || true)
page_python=
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import websocket' 2>/dev/null; then page_python=$candidate; break; fi
done
if [ -n "$browser" ] && [ -n "$page_python" ] && [ -x "$build/tests/browser/make_page" ]; then
  "$program" --report 1-20 --format html --dir "$games" > "$work/report-20.html"
  while IFS= read -r line; do rows+=("$line"); done < <("$page_python" bench/page_timing.py "$browser" \
    "$work/report.html" "$work/report-20.html" "$build/tests/browser/make_page")
else
  row "the pages in headless Chromium" "needs chromium-headless-shell and python3-websocket"
fi

# --- Start-up with 200 slots, in an 80x25 tmux pane. A runner script in the
# pane types a q ahead into its own terminal and then starts the program,
# which builds the catalogue, draws the list and quits at its first key read
# (leaving the list printed): hyperfine times that against a folder without
# slot files, and both against the bare curses programs (they read the same
# files, draw one screen and end on a key; one in C, one in C++) in the same
# run; then strace counts the calls of one such run of each. ---
# count_calls LOG: the system calls in an strace log (one a line, no -f).
count_calls() { grep -cvE '^(\+\+\+|---)' "$1"; }
start_rounds=20
start_runs=8
if [ "$has_tmux" = 1 ]; then
  type_q=$(printf '%q ' tmux -S "$TERM_SOCKET" send-keys -t start q)
  on_tty() { printf '%q ' "$@" "$program" --dir; }
  {
    echo "cd $(printf '%q' "$work")"
    if [ "$has_hyperfine" = 1 ]; then
      # Many short rounds of the five, so that a busy spell of the machine
      # falls on all five alike rather than on whichever ran then.
      echo "for round in \$(seq 1 $start_rounds); do"
      echo "${pin}hyperfine --warmup 1 --runs $start_runs --style none" \
        "--export-csv start-\$round.csv --prepare $(printf '%q' "$type_q; sleep 0.02")" \
        "-n start $(printf '%q' "$(on_tty) games < /dev/tty > /dev/tty")" \
        "-n bare $(printf '%q' "$(printf '%q ' "$bare") games < /dev/tty > /dev/tty")" \
        "-n bare-cpp $(printf '%q' "$(printf '%q ' "$bare_cpp") games < /dev/tty > /dev/tty")" \
        "-n none $(printf '%q' "$(on_tty) empty < /dev/tty > /dev/tty")" \
        "-n bare-none $(printf '%q' "$(printf '%q ' "$bare") empty < /dev/tty > /dev/tty")" ">> start.out 2>&1"
      echo "done"
    fi
    if [ "$has_strace" = 1 ]; then
      for folder in games empty; do
        echo "$type_q; sleep 0.02; $(on_tty strace -y -s 0 -o "start-$folder.log") $folder < /dev/tty > /dev/tty"
      done
    fi
    echo "echo finished > start.done"
  } > "$work/start-runner.sh"
  term_start start tmux-256color bash "$work/start-runner.sh"
  deadline=$((SECONDS + 300))
  until [ -e "$work/start.done" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the start-up runs did not finish"
    sleep 0.1
  done
  if [ "$has_hyperfine" = 1 ]; then
    # The median of the rounds' medians: a busy machine slows some runs a lot.
    median_ms() {
      awk -F, -v n="$1" '$1 == n { print $4 * 1000 }' "$work"/start-*.csv | sort -n |
        awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
    }
    # round_ratios A B: A's median over B's in each round, sorted.
    round_ratios() {
      for csv in "$work"/start-*.csv; do
        awk -F, -v a="$1" -v b="$2" '$1 == a { x = $4 } $1 == b { y = $4 } END { printf "%.2f\n", x / y }' "$csv"
      done | sort -n
    }
    # spread A B: the middle half of the rounds' ratios (first to third quartile).
    spread() {
      round_ratios "$1" "$2" | awk '{ v[NR] = $1 } END { printf "%s–%s", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
    }
    start_ms=$(median_ms start)
    none_ms=$(median_ms none)
    pinned=${pin_cpu+", pinned to CPU $pin_cpu"}
    row "start-up to the list with 200 slots and out again (q typed ahead, tmux$pinned), median wall time ($start_rounds × $start_runs runs)" "$start_ms ms"
    row "the same in a folder without slot files" "$none_ms ms"
    row "start-up time per catalogue slot (the difference / 200)" \
      "$(awk -v s="$start_ms" -v n="$none_ms" 'BEGIN { printf "%.0f", (s - n) * 1000 / 200 }') µs"
    bare_ms=$(median_ms bare)
    bare_cpp_ms=$(median_ms bare-cpp)
    bare_none_ms=$(median_ms bare-none)
    row "bare curses program in C: the same 200 files read, one screen drawn, out on the q (same run)" "$bare_ms ms"
    row "the same bare program in C++ (same run)" "$bare_cpp_ms ms"
    ratio=$(awk -v s="$start_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", s / b }')
    row "start-up with 200 slots / bare program in C (middle half of the rounds: $(spread start bare))" "$ratio ×" \
      "at most 1.2 ×" "$(at_most "$ratio" 1.2)"
    ratio=$(awk -v s="$start_ms" -v b="$bare_cpp_ms" 'BEGIN { printf "%.2f", s / b }')
    row "start-up with 200 slots / bare program in C++ (middle half of the rounds: $(spread start bare-cpp))" "$ratio ×"
    ratio=$(awk -v s="$bare_cpp_ms" -v b="$bare_ms" 'BEGIN { printf "%.2f", s / b }')
    row "bare program in C++ / in C: the C++ runtime's share" "$ratio ×"
    ratio=$(awk -v s="$none_ms" -v b="$bare_none_ms" 'BEGIN { printf "%.2f", s / b }')
    row "start-up without slot files / bare program in C on an empty folder ($bare_none_ms ms; middle half of the rounds: $(spread none bare-none))" \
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
  else
    row "system calls of start-up and per catalogue slot" "needs strace"
  fi
else
  row "start-up with 200 slots" "needs tmux"
fi

if [ "$has_strace" = 1 ]; then
  log=$work/report.log
  strace -y -s 0 -o "$log" "$program" --report all --dir "$games" > /dev/null
  calls=$(count_calls "$log")
  row "system calls per report run (\`--report all\`, 200 games)" \
    "$(awk -v c="$calls" 'BEGIN { printf "%.1f", c / 200 }')"
  max_reads=$(awk 'match($0, /^read\([0-9]+<[^>]*\/SAVE[0-9]+\.DAT>/) { n[substr($0, RSTART, RLENGTH)]++ }
    END { m = 0; for (f in n) if (n[f] > m) m = n[f]; print m }' "$log")
  row "reads of one saved game (most of any of the 200)" "$max_reads" "at most 1" "$(at_most "$max_reads" 1)"
  report_writes=$(grep -cE '^write\([0-9]+<[^>]*/(frc|ros)_v[0-9]+\.txt>' "$log")
  per_line=$(awk -v w="$report_writes" -v l="$report_lines" 'BEGIN { printf "%.2f", w / l }')
  row "write calls per report line ($report_writes for $report_lines lines)" "$per_line" "at most 1" \
    "$(at_most "$per_line" 1)"
  opens=$(grep -cE '^(openat|open|creat)\(' "$log")
  row "opens per report run (saved game, two report files; comment files at the catalogue)" \
    "$(awk -v o="$opens" 'BEGIN { printf "%.1f", o / 200 }')"

  # Missing slot files: the catalogue lists the folder once; no slot file is
  # opened, created or even looked up by name.
  strace -y -s 256 -o "$work/missing-report.log" "$program" --report all --dir "$empty" > /dev/null
  strace -y -s 256 -o "$work/missing-list.log" "$program" --list --dir "$empty" > /dev/null
  logs=("$work/missing-report.log" "$work/missing-list.log")
  [ -s "$work/start-empty.log" ] && logs+=("$work/start-empty.log")
  touched=$(cat "${logs[@]}" | grep -ciE '(save|frc_|ros_)[0-9a-z]*\.(dat|cmt|txt)')
  row "system calls naming a slot or report file, 200 missing slots (batch, \`--list\`, start-up)" "$touched" \
    "no open or create: 0" "$([ "$touched" = 0 ] && echo 1 || echo 0)"
else
  row "system calls, reads and writes of the batch report; missing slot files" "needs strace"
fi

# --- Idle at the list, in tmux. ---
if [ "$has_tmux" = 1 ]; then
  term_start idle tmux-256color "$program" --dir "$games"
  legend=" PgUp PgDn Up Dn  F1_Help  V_View units  C_View cmdrs  Enter_Report  ESC_Quit"
  term_wait_row idle 25 "$legend"
  term_wait_cursor idle "77 24"
  pid=$(km_pid_in idle)
  cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

  before=$(cpu_ticks)
  started=$(date +%s%N)
  sleep 10
  ticks=$(($(cpu_ticks) - before))
  elapsed=$((($(date +%s%N) - started) / 1000000))
  cpu=$(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" -v ms="$elapsed" 'BEGIN { printf "%.2f", t / hz * 1000 / ms * 100 }')
  row "CPU while idle at the list, 10 s (/proc/PID/stat, $ticks ticks)" "$cpu %" "under 0.5 %" "$(below "$cpu" 0.5)"

  if [ "$has_strace" = 1 ]; then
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
      [ "$SECONDS" -lt "$deadline" ] || fail "Down did not move the cursor to slot $slot"
    done
  done
  term_wait_cursor idle "77 24"
  pipe_off
  down_bytes=$(wc -c < "$work/down.out")
  per_down=$(awk -v b="$down_bytes" 'BEGIN { printf "%.0f", b / 19 }')
  row "bytes sent to the terminal per Down key (19 keys, $down_bytes bytes)" "$per_down" "at most 200" \
    "$(at_most "$per_down" 200)"
  term_send idle q
  term_wait_dead idle > /dev/null
else
  row "idle at the list: CPU, bytes to the terminal; bytes per Down key" "needs tmux"
fi

# --- A lone Esc at the list to the farewell on screen, in tmux: the time
# from just before send-keys until capture-pane shows the farewell (polled
# without pause), so tmux's own delivery counts too. Median of 10 runs. ---
if [ "$has_tmux" = 1 ]; then
  esc_ms=()
  for run in $(seq 1 10); do
    term_start "esc$run" tmux-256color "$program" --dir "$empty"
    km_wait_list "esc$run"
    started=$(date +%s%N)
    term_send "esc$run" Escape
    deadline=$((SECONDS + 10))
    until term_tmux capture-pane -p -t "esc$run" | grep -qxF "$KM_FAREWELL_ROW"; do
      [ "$SECONDS" -lt "$deadline" ] || fail "no farewell after Esc"
    done
    esc_ms+=($((($(date +%s%N) - started) / 1000000)))
    term_wait_dead "esc$run" > /dev/null
  done
  esc_median=$(printf '%s\n' "${esc_ms[@]}" | sort -n | sed -n 5,6p | awk '{ s += $1 } END { printf "%.0f", s / NR }')
  row "a lone Esc at the list to the farewell on screen (tmux, median of 10: $(printf '%s ' "${esc_ms[@]}")ms)" \
    "$esc_median ms" "at most 50 ms" "$(at_most "$esc_median" 50)"
else
  row "a lone Esc to the farewell" "needs tmux"
fi

# --- --history over 10, 100 and 1,000 snapshots of slot 7, each a saved
# game of 200 entries (50 units and 50 leaders a side; every other one with
# a leader fewer, so that the histories change), written as the journal
# keeps them. Goal: every format within 100 MB at 1,000 snapshots, and the
# time linear (1,000 snapshots take at most 15 times what 100 take). ---
"$fixture" game "$work/history-a.DAT" 50 50 50 50 && "$fixture" game "$work/history-b.DAT" 50 50 49 50 ||
  { echo "bench/run.sh: cannot write the history's saved games" >&2; exit 1; }
history_bytes=$(wc -c < "$work/history-a.DAT")
for count in 10 100 1000; do
  kept=$work/history-$count/kestrelmark-journal
  mkdir -p "$kept"
  for i in $(seq 1 "$count"); do
    at=$((1798194667 + i * 3600))
    snapshot="$kept/$(date -u -d "@$at" +%Y%m%dT%H%M%SZ)_SAVE007"
    mkdir "$snapshot"
    cp "$work/history-$([ $((i % 2)) = 0 ] && echo a || echo b).DAT" "$snapshot/SAVE007.DAT"
    iso=$(date -u -d "@$at" +%Y-%m-%dT%H:%M:%SZ)
    printf '{"edition":"savefile","slot":7,"title":"Battle %d","recorded":"%s","modified":"%s","bytes":%d,"file":"SAVE007.DAT","comment_file":null}\n' \
      "$i" "$iso" "$iso" "$history_bytes" > "$snapshot/snapshot.json"
  done
done
history_formats="text json csv html"
if [ "$has_time" = 1 ]; then
  for format in $history_formats; do
    sizes=""
    for count in 10 100 1000; do
      /usr/bin/time -f %M -o "$work/rss" "$program" --history 7 --format "$format" --dir "$work/history-$count" \
        > "$work/history.out"
      sizes="$sizes${sizes:+ / }$(awk '{ printf "%.1f", $1 / 1024 }' "$work/rss")"
      [ "$count" = 1000 ] && peak=$(cat "$work/rss") && bytes=$(wc -c < "$work/history.out")
    done
    row "peak memory of \`--history 7 --format $format\` at 10 / 100 / 1,000 snapshots (document at 1,000: $bytes bytes)" \
      "$sizes MB" "at most 100 MB at 1,000" "$(at_most "$peak" 102400)"
  done
else
  row "peak memory of \`--history\`" "needs GNU time"
fi
if [ "$has_hyperfine" = 1 ]; then
  for format in $history_formats; do
    csv=$work/history-$format.csv
    hyperfine --warmup 1 --min-runs 5 --export-csv "$csv" --style none \
      -n 10 "$(printf '%q ' "$program" --history 7 --format "$format" --dir "$work/history-10") > /dev/null" \
      -n 100 "$(printf '%q ' "$program" --history 7 --format "$format" --dir "$work/history-100") > /dev/null" \
      -n 1000 "$(printf '%q ' "$program" --history 7 --format "$format" --dir "$work/history-1000") > /dev/null" \
      > "$work/history-$format.out" 2>&1
    times=$(awk -F, '$1 ~ /^[0-9]+$/ { printf "%s%.1f", (n++ ? " / " : ""), $2 * 1000 }' "$csv")
    ratio=$(awk -F, '$1 == "100" { a = $2 } $1 == "1000" { b = $2 } END { printf "%.1f", b / a }' "$csv")
    row "\`--history 7 --format $format\` at 10 / 100 / 1,000 snapshots, wall time (1,000 / 100)" \
      "$times ms ($ratio ×)" "linear: at most 15 ×" "$(at_most "$ratio" 15)"
  done
else
  row "\`--history\` wall time" "needs hyperfine"
fi

# --- --watch, idle: the 200 games recorded, then nothing changing for 10 s;
# and the time from a save written to its snapshot (the 2 s quiet time and
# the recording). ---
journal=$work/journal
"$program" --watch --dir "$games" --journal "$journal" > "$work/watch.out" 2> "$work/watch.err" &
watch_pid=$!
deadline=$((SECONDS + 60))
until grep -q "watching" "$work/watch.err"; do
  [ "$SECONDS" -lt "$deadline" ] && kill -0 "$watch_pid" 2> /dev/null || break
  sleep 0.05
done
if grep -q "watching" "$work/watch.err"; then
  watch_ticks() { awk '{ print $14 + $15 }' "/proc/$watch_pid/stat"; }
  before=$(watch_ticks)
  sleep 10
  ticks=$(($(watch_ticks) - before))
  row "CPU of \`--watch\` while nothing changes, 10 s (/proc/PID/stat)" "$ticks ticks" "0 ticks" \
    "$([ "$ticks" = 0 ] && echo 1 || echo 0)"
  if [ "$has_strace" = 1 ]; then
    timeout -s INT 10 strace -c -p "$watch_pid" -o "$work/watch.strace" 2> /dev/null
    watch_calls=$(awk '$NF == "total" { print $(NF - 2) }' "$work/watch.strace")
    row "system calls of \`--watch\` while nothing changes, 10 s (strace -c -p)" "${watch_calls:-0}" "0" \
      "$([ "${watch_calls:-0}" = 0 ] && echo 1 || echo 0)"
  fi
  lines=$(wc -l < "$work/watch.out")
  started=$(date +%s%N)
  printf 'x' >> "$games/SAVE007.DAT"
  until [ "$(wc -l < "$work/watch.out")" -gt "$lines" ] || [ $((($(date +%s%N) - started) / 1000000)) -gt 20000 ]; do
    sleep 0.01
  done
  waited=$((($(date +%s%N) - started) / 1000000))
  row "a save written to its snapshot's line under \`--watch\` (2 s of it the quiet time)" "$waited ms" \
    "at most 2100 ms" "$(at_most "$waited" 2100)"
else
  row "\`--watch\` idle" "did not start: $(tr '\n' ' ' < "$work/watch.err")"
fi
kill -TERM "$watch_pid" 2> /dev/null
wait "$watch_pid" 2> /dev/null

# --- --record of the 200 unchanged slots against a journal of 200 snapshots
# and one of 20,000 (100 a slot; the 99 earlier ones hard links of the
# newest's files), in one hyperfine run: the journal is listed once a run,
# not once a slot, so the larger costs little more. ---
small_journal=$work/journal-200
large_journal=$work/journal-20000
"$program" --record --dir "$games" --journal "$small_journal" > /dev/null 2>&1
python3 - "$small_journal" "$large_journal" <<'PY'
import os, sys
small, large = sys.argv[1:]
os.mkdir(large)
for name in os.listdir(small):
    if not name[:1].isdigit():
        continue
    stem = name.split("_", 1)[1]
    names = [name] + ["2025%02d%02dT000000Z_%s" % (1 + day // 28, 1 + day % 28, stem) for day in range(99)]
    for copy in names:
        os.mkdir(os.path.join(large, copy))
        for file in os.listdir(os.path.join(small, name)):
            os.link(os.path.join(small, name, file), os.path.join(large, copy, file))
PY
large_count=$(find "$large_journal" -mindepth 1 -maxdepth 1 -type d | wc -l)
if [ "$has_hyperfine" = 1 ]; then
  csv=$work/record.csv
  hyperfine --warmup 2 --min-runs 10 --export-csv "$csv" --style none \
    -n small "$(printf '%q ' "$program" --record --dir "$games" --journal "$small_journal") > /dev/null" \
    -n large "$(printf '%q ' "$program" --record --dir "$games" --journal "$large_journal") > /dev/null" \
    > "$work/record.out" 2>&1
  small_ms=$(awk -F, '$1 == "small" { printf "%.1f", $2 * 1000 }' "$csv")
  large_ms=$(awk -F, '$1 == "large" { printf "%.1f", $2 * 1000 }' "$csv")
  ratio=$(awk -F, '$1 == "small" { s = $2 } $1 == "large" { l = $2 } END { printf "%.2f", l / s }' "$csv")
  row "\`--record\` of 200 unchanged slots against $large_count snapshots / against 200 (wall time)" \
    "$large_ms ms / $small_ms ms ($ratio ×)" "at most 2 ×" "$(at_most "$ratio" 2)"
else
  row "\`--record\` against 20,000 snapshots" "needs hyperfine"
fi

echo "Kestrelmark $("$program" --version | cut -d' ' -f2), $(uname -sm), $(nproc) CPUs," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo
echo "| Measure | Result | Goal |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]}"
for note in "${missing_notes[@]+"${missing_notes[@]}"}"; do echo "note: $note"; done
