# Comparing two full saved games (slots 1 and 2, 100 units and 100 leaders a
# side each) against the JSON report of one of them, in one hyperfine run:
# the comparison reads two games, so its goal is twice.
. "$(dirname "$0")/../lib.sh"
games=$(bench_games)
if have hyperfine hyperfine; then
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
