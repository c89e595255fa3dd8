# --history over 10, 100 and 1,000 snapshots of slot 7, each a saved game of
# 200 entries (50 units and 50 leaders a side; every other one with a leader
# fewer, so that the histories change), written as the journal keeps them,
# in every format: peak memory (GNU time) and wall time (hyperfine). Goal:
# every format within 100 MB at 1,000 snapshots, and the time linear (1,000
# snapshots take at most 15 times what 100 take).
. "$(dirname "$0")/../lib.sh"
"$fixture" game "$work/history-a.DAT" 50 50 50 50 >&2 && "$fixture" game "$work/history-b.DAT" 50 50 49 50 >&2 ||
  bench_fail "cannot write the history's saved games"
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
formats="text json csv html"
if have_gnu_time; then
  for format in $formats; do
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
if have hyperfine hyperfine; then
  for format in $formats; do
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
