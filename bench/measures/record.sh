# --record of the 200 unchanged slots against a journal of 200 snapshots and
# one of 20,000 (100 a slot; the 99 earlier ones hard links of the newest's
# files), in one hyperfine run: the journal is listed once a run, not once a
# slot, so the larger costs little more.
. "$(dirname "$0")/../lib.sh"
games=$(bench_games)
small=$(bench_journal 200)
large=$(bench_journal 20000)
count=$(find "$large" -mindepth 1 -maxdepth 1 -type d | wc -l)
if have hyperfine hyperfine; then
  csv=$work/record.csv
  hyperfine --warmup 2 --min-runs 10 --export-csv "$csv" --style none \
    -n small "$(printf '%q ' "$program" --record --dir "$games" --journal "$small") > /dev/null" \
    -n large "$(printf '%q ' "$program" --record --dir "$games" --journal "$large") > /dev/null" \
    > "$work/record.out" 2>&1
  small_ms=$(awk -F, '$1 == "small" { printf "%.1f", $2 * 1000 }' "$csv")
  large_ms=$(awk -F, '$1 == "large" { printf "%.1f", $2 * 1000 }' "$csv")
  ratio=$(awk -F, '$1 == "small" { s = $2 } $1 == "large" { l = $2 } END { printf "%.2f", l / s }' "$csv")
  row "\`--record\` of 200 unchanged slots against $count snapshots / against 200 (wall time)" \
    "$large_ms ms / $small_ms ms ($ratio ×)" "at most 2 ×" "$(at_most "$ratio" 2)"
else
  row "\`--record\` against 20,000 snapshots" "needs hyperfine"
fi
