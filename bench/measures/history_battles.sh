# --history all over journals of unrelated battles: 200 slots of 10 and of
# 100 snapshots (2,000 and 20,000 snapshots, each slot a battle of its own,
# recorded turn by turn across the slots), in every format: peak memory
# (GNU time) and wall time, the median of 3 runs. Goals: 20,000 snapshots
# within 200 MB, and the time linear (20,000 take at most 15 times what
# 2,000 take).
. "$(dirname "$0")/../lib.sh"
have_gnu_time || { row "\`--history all\` over 200 slots of unrelated battles" "needs GNU time"; exit 0; }
for turns in 10 100; do
  "$fixture" battles "$work/battles-$turns/kestrelmark-journal" 200 "$turns" >&2 ||
    bench_fail "cannot write the journals of battles"
done

# measure TURNS FORMAT: "KB SECONDS", the peak and the median wall time of 3 runs.
measure() {
  for run in 1 2 3; do
    /usr/bin/time -f '%M %e' -o "$work/battles-time" "$program" --history all --format "$2" \
      --dir "$work/battles-$1" > /dev/null 2> "$work/battles-err" ||
      bench_fail "--history failed: $(cat "$work/battles-err")"
    cat "$work/battles-time"
  done | sort -k2 -n | sed -n 2p
}

for format in text json csv html markdown; do
  read -r small_kb small_s < <(measure 10 "$format")
  read -r large_kb large_s < <(measure 100 "$format")
  ratio=$(awk -v a="$small_s" -v b="$large_s" 'BEGIN { printf "%.1f", (a > 0 ? b / a : 0) }')
  met=$(awk -v kb="$large_kb" -v r="$ratio" 'BEGIN { print (kb <= 204800 && r <= 15) ? 1 : 0 }')
  row "\`--history all --format $format\`, 200 slots of unrelated battles, at 2,000 / 20,000 snapshots: peak memory, wall time (20,000 / 2,000)" \
    "$(awk -v a="$small_kb" -v b="$large_kb" 'BEGIN { printf "%.1f / %.1f MB", a / 1024, b / 1024 }'), $small_s / $large_s s ($ratio ×)" \
    "20,000 within 200 MB, time at most 15 ×" "$met"
done
