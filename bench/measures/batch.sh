# The batch report of 200 full saved games against cat(1) of the same files,
# and its JSON and CSV forms beside it, in one hyperfine run; their peak
# memory (GNU time). (The text batch against JSON, with its goal: text.sh.)
. "$(dirname "$0")/../lib.sh"
games=$(bench_games)
"$program" --report all --dir "$games" > /dev/null || bench_fail "the batch report failed"
report_lines=$(cat "$games"/frc_v*.txt "$games"/ros_v*.txt | wc -l)
slot_files=("$games"/SAVE*.DAT "$games"/SAVE*.CMT)

if have hyperfine hyperfine; then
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
  for format in json csv; do
    ms=$(awk -F, -v f="$format" '$1 == f { printf "%.1f", $2 * 1000 }' "$csv")
    sd=$(awk -F, -v f="$format" '$1 == f { printf "%.1f", $3 * 1000 }' "$csv")
    share=$(awk -F, -v f="$format" '$1 == "batch" { b = $2 } $1 == f { d = $2 } END { printf "%.2f", d / b }' "$csv")
    row "\`--report all --format $format\`, the same 200 games, wall time (/ text batch)" "$ms ms ± $sd ($share ×)"
  done
else
  row "\`--report all\` against \`cat\`" "needs hyperfine"
fi
if have_gnu_time; then
  /usr/bin/time -f %M -o "$work/rss" "$program" --report all --dir "$games" > /dev/null
  row "peak memory of \`--report all\` over 200 games (GNU time)" "$(cat "$work/rss") KiB"
  /usr/bin/time -f %M -o "$work/rss" "$program" --report all --format json --dir "$games" > /dev/null
  row "peak memory of \`--report all --format json\` over 200 games (GNU time)" "$(cat "$work/rss") KiB"
fi
