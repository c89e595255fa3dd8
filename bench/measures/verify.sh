# --verify of a journal of 20,000 snapshots (40,000 kept files hashed)
# against openssl dgst -sha256 of the same files, the floor, alternating in
# one run, 15 rounds, medians.
. "$(dirname "$0")/../lib.sh"
have python3 python3 && have openssl openssl || { row "\`--verify\` against \`openssl dgst\`" "needs python3 and openssl"; exit 0; }
journal=$(bench_journal 20000)
list=$work/verify-files
find "$journal" -mindepth 2 -type f ! -name snapshot.json -print0 > "$list"
files=$(tr -cd '\0' < "$list" | wc -c)
bytes=$(xargs -0 stat -c %s < "$list" | awk '{ s += $1 } END { printf "%.0f", s / 1e6 }')
said=$("$program" --verify --journal "$journal" 2>&1)
[ "$said" = "20000 snapshots verified, 0 damaged" ] || bench_fail "--verify said: $said"
alternate 15 :: verify "$program" --verify --journal "$journal" \
  :: floor sh -c "xargs -0 openssl dgst -sha256 < $(printf '%q' "$list")"
row "\`--verify\` of 20,000 snapshots ($files files, $bytes MB), median wall time" "$(alternate_ms verify) ms"
row "\`openssl dgst -sha256\` of the same files (same run)" "$(alternate_ms floor) ms"
ratio=$(alternate_ratio verify floor)
row "\`--verify\` / \`openssl dgst\` (15 rounds; middle half: $(alternate_ratio verify floor 5)–$(alternate_ratio verify floor 6))" \
  "$ratio ×" "at most 1.3 ×" "$(at_most "$ratio" 1.3)"
