#!/usr/bin/env bash
# --history all over journals of unrelated battles: 200 slots of 10 and of
# 100 snapshots (2,000 and 20,000 snapshots, each slot a battle of its own,
# recorded turn by turn across the slots), in every format: peak memory
# (GNU time) and wall time, the median of 3 runs. Goals: 20,000 snapshots
# within 200 MB, and the time linear (20,000 take at most 15 times what
# 2,000 take). Prints a Markdown table. Run by hand, never by ctest.
#   bench/history_battles.sh [BUILD_DIR]   (default: build; BUILD_DIR holds
#                                           kestrelmark and tests/make_fixture)
set -u
cd "$(dirname "$0")/.." || exit 2
build=${1:-build}
program=$build/kestrelmark
fixture=$build/tests/make_fixture
if [ ! -x "$program" ] || [ ! -x "$fixture" ]; then
  echo "bench/history_battles.sh: build first: cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release -DKESTREL_TESTS=ON && cmake --build $build" >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  echo "bench/history_battles.sh: /usr/bin/time is missing: apt-get install time" >&2
  exit 2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-bench-battles.XXXXXX")
trap 'rm -rf "$work"' EXIT

for turns in 10 100; do
  "$fixture" battles "$work/j$turns/kestrelmark-journal" 200 "$turns" ||
    { echo "bench/history_battles.sh: cannot write the journals" >&2; exit 1; }
done

# measure TURNS FORMAT: "KB SECONDS", the peak and the median wall time of 3 runs.
measure() {
  for run in 1 2 3; do
    /usr/bin/time -f '%M %e' -o "$work/time" "$program" --history all --format "$2" --dir "$work/j$1" \
      > /dev/null 2> "$work/err" || { echo "bench/history_battles.sh: --history failed: $(cat "$work/err")" >&2; exit 1; }
    cat "$work/time"
  done | sort -k2 -n | sed -n 2p
}

echo "| \`--history all\`, 200 slots of unrelated battles | 2,000 snapshots | 20,000 snapshots | 20,000 / 2,000 | goal |"
echo "|---|---|---|---|---|"
for format in text json csv html markdown; do
  read -r small_kb small_s < <(measure 10 "$format")
  read -r large_kb large_s < <(measure 100 "$format")
  ratio=$(awk -v a="$small_s" -v b="$large_s" 'BEGIN { printf "%.1f", (a > 0 ? b / a : 0) }')
  met=$(awk -v kb="$large_kb" -v r="$ratio" 'BEGIN { print (kb <= 204800 && r <= 15) ? "met" : "**missed**" }')
  printf '| %s | %.1f MB, %s s | %.1f MB, %s s | %s × | 20,000 within 200 MB, time at most 15 ×: %s |\n' \
    "$format" "$(awk -v k="$small_kb" 'BEGIN { print k / 1024 }')" "$small_s" \
    "$(awk -v k="$large_kb" 'BEGIN { print k / 1024 }')" "$large_s" "$ratio" "$met"
done
