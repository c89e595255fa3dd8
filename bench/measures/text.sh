# --report all --format text (the two report files of each of 200 full
# saved games) against --format json of the same slots, alternating in one
# run, 21 rounds, medians.
. "$(dirname "$0")/../lib.sh"
have python3 python3 || { row "\`--report all --format text\` against \`--format json\`" "needs python3"; exit 0; }
games=$(bench_games)
alternate 21 :: text "$program" --report all --format text --dir "$games" \
  :: json "$program" --report all --format json --dir "$games"
row "\`--report all --format text\`, 200 full saved games, median wall time" "$(alternate_ms text) ms"
row "\`--report all --format json\` of the same slots (same run)" "$(alternate_ms json) ms"
ratio=$(alternate_ratio text json)
row "\`--format text\` / \`--format json\` (21 rounds; middle half: $(alternate_ratio text json 5)–$(alternate_ratio text json 6))" \
  "$ratio ×" "at most 1.5 ×" "$(at_most "$ratio" 1.5)"
