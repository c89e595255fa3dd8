#!/usr/bin/env bash
# --verify of the built program: the hashes snapshot.json keeps are the
# files' SHA-256 as sha256sum gives it; a byte flipped in a kept saved game,
# a comment file cut short and a deleted snapshot.json are each named, a
# temporary folder is named and no damage, and nothing is changed.
. "$(dirname "$0")/lib.sh"

saves=$CLI_WORK/saves
journal=$CLI_WORK/journal
make_demo_folder "$saves"
run "$kestrelmark" --record --dir "$saves" --journal "$journal"
expect_status "--record" 0

snapshots=$(cd "$journal" && ls -d 2*_SAVE* | sort)
[ "$(wc -l <<<"$snapshots")" -ge 3 ] || fail "fewer than three snapshots: $snapshots"
for snapshot in $snapshots; do
  python3 - "$journal/$snapshot" <<'PY' || fail "$snapshot: the hashes kept are not the files' SHA-256"
import hashlib, json, os, sys
folder = sys.argv[1]
facts = json.load(open(os.path.join(folder, "snapshot.json")))
def digest(name):
    return hashlib.sha256(open(os.path.join(folder, name), "rb").read()).hexdigest()
assert facts["sha256"] == digest(facts["file"]), facts
assert facts["comment_sha256"] == digest(facts["comment_file"]), facts
PY
done
sha256sum_of() { sha256sum "$1" | cut -d' ' -f1; }
first=$(sed -n 1p <<<"$snapshots")
expect_contains "sha256 against sha256sum" "$(cat "$journal/$first/snapshot.json")" \
  "\"sha256\":\"$(sha256sum_of "$journal/$first/${first#*_}.DAT")\""

run "$kestrelmark" --verify --journal "$journal"
expect_status "--verify of a whole journal" 0
expect_equal "--verify of a whole journal" "$OUT" "$(wc -l <<<"$snapshots") snapshots verified, 0 damaged
"

# The three damages, and a run's temporary folder.
second=$(sed -n 2p <<<"$snapshots")
third=$(sed -n 3p <<<"$snapshots")
python3 -c 'import sys
with open(sys.argv[1], "r+b") as f:
    f.seek(5000); b = f.read(1); f.seek(5000); f.write(bytes([b[0] ^ 0x20]))' "$journal/$first/${first#*_}.DAT"
truncate -s 10 "$journal/$second/${second#*_}.CMT"
rm "$journal/$third/snapshot.json"
mkdir "$journal/.kestrelmark-12345.tmp"
before=$(cd "$journal" && find . -exec ls -ld --time-style=+%s.%N {} + | sort; find . -type f -exec sha256sum {} + | sort)
for place in "--journal $journal" "--dir $saves/../journal-parent"; do
  [ "${place#--dir}" != "$place" ] && { mkdir -p "$saves/../journal-parent" && ln -sfn "$journal" "$saves/../journal-parent/kestrelmark-journal"; }
  run "$kestrelmark" --verify $place
  expect_status "--verify $place of a damaged journal" 1
  expect_equal "--verify $place of a damaged journal" "$OUT" \
    "$first: damaged: ${first#*_}.DAT is not the file that was kept (its SHA-256 differs)
$second: damaged: ${second#*_}.CMT is not the file that was kept (its SHA-256 differs)
$third: not a snapshot (every reader passes over it): it holds no snapshot.json
.kestrelmark-12345.tmp: a temporary folder, not a snapshot (being written, or left by a run that was stopped)
$(($(wc -l <<<"$snapshots") - 3)) snapshots verified, 2 damaged, 1 folder named as a snapshot that is none, 1 temporary folder left
"
done
after=$(cd "$journal" && find . -exec ls -ld --time-style=+%s.%N {} + | sort; find . -type f -exec sha256sum {} + | sort)
expect_equal "the journal after --verify" "$after" "$before"

run "$kestrelmark" --verify --journal "$CLI_WORK/none"
expect_status "--verify of no journal" 1
expect_contains "--verify of no journal" "$ERR" "none: cannot read the journal"
run "$kestrelmark" --verify --report 7
expect_status "--verify with --report" 2
cli_finish
