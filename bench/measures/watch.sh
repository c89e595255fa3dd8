# --watch over a copy of the 200 full games: once they are recorded, CPU and
# system calls while nothing changes for 10 s; then the time from a save
# written to its snapshot's line (the 2 s quiet time and the recording).
. "$(dirname "$0")/../lib.sh"
games=$work/watch-games
cp -rp "$(bench_games)" "$games" || bench_fail "cannot copy the saved games"
journal=$work/watch-journal
"$program" --watch --dir "$games" --journal "$journal" > "$work/watch.out" 2> "$work/watch.err" &
watch_pid=$!
trap 'kill -TERM "$watch_pid" 2> /dev/null; wait "$watch_pid" 2> /dev/null' EXIT
deadline=$((SECONDS + 60))
until grep -q "watching" "$work/watch.err"; do
  [ "$SECONDS" -lt "$deadline" ] && kill -0 "$watch_pid" 2> /dev/null || break
  sleep 0.05
done
if ! grep -q "watching" "$work/watch.err"; then
  row "\`--watch\` idle" "did not start: $(tr '\n' ' ' < "$work/watch.err")"
  exit 0
fi
watch_ticks() { awk '{ print $14 + $15 }' "/proc/$watch_pid/stat"; }
before=$(watch_ticks)
sleep 10
ticks=$(($(watch_ticks) - before))
row "CPU of \`--watch\` while nothing changes, 10 s (/proc/PID/stat)" "$ticks ticks" "0 ticks" \
  "$([ "$ticks" = 0 ] && echo 1 || echo 0)"
if have strace strace; then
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
