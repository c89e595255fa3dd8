# The report page (--format html) of 200 full saved games against their JSON
# document, in a hyperfine run of its own (the page is that document,
# escaped, with the page's style and script), its size and peak memory; in
# headless Chromium the time until it answers and its print to PDF, and the
# same for a history page of 1,000 snapshots (bench/page_timing.py).
. "$(dirname "$0")/../lib.sh"
games=$(bench_games)
"$program" --report all --format json --dir "$games" > "$work/report.json"
"$program" --report all --format html --dir "$games" > "$work/report.html"
json_bytes=$(wc -c < "$work/report.json")
page_bytes=$(wc -c < "$work/report.html")
row "size of the report page of the 200 games / of their JSON document" \
  "$page_bytes / $json_bytes bytes ($(awk -v p="$page_bytes" -v j="$json_bytes" 'BEGIN { printf "%.3f", p / j }') ×)"
if have hyperfine hyperfine; then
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
if have_gnu_time; then
  /usr/bin/time -f %M -o "$work/rss" "$program" --report all --format html --dir "$games" > /dev/null
  row "peak memory of \`--report all --format html\` over 200 games (GNU time)" "$(cat "$work/rss") KiB"
fi
browser=$(command -v chromium-headless-shell || command -v chromium || true)
page_python=
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import websocket' 2>/dev/null; then page_python=$candidate; break; fi
done
if [ -n "$browser" ] && [ -n "$page_python" ] && [ -x "$build/tests/browser/make_page" ]; then
  "$program" --report 1-20 --format html --dir "$games" > "$work/report-20.html"
  "$page_python" "$bench_dir/page_timing.py" "$browser" "$work/report.html" "$work/report-20.html" \
    "$build/tests/browser/make_page"
else
  row "the pages in headless Chromium" "needs chromium-headless-shell and python3-websocket"
fi
