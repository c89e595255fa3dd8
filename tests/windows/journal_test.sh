#!/usr/bin/env bash
# The campaign journal of kestrelmark.exe under Wine, in folders whose names
# are not ASCII: --record keeps the saves byte for byte with the same
# snapshot.json as the Linux build's (but the times); a record killed at
# random points leaves only whole snapshots; Ctrl+C while recording
# finishes the snapshot in hand (journal_check.py).
#   journal_test.sh PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD

here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh" "$@"
win_need_linux_build

base="$TERM_TEST_DIR/Kampagne Café Über 戦"
mkdir -p "$base"
"$WIN_LINUX_BUILD/tools/make_demo_saves" "$base/demo" >/dev/null || fail "cannot make the demo saves"
rm -r "$base/demo/kestrelmark-journal"  # the demo's own journal: every save is recorded anew here
cp -rp "$base/demo" "$base/saves"  # times kept: a snapshot says when its save was modified
saves=$(ls "$base/saves"/*.DAT | wc -l)
wine "$WIN_PROGRAM" --record --dir "$base/saves" --journal "$base/Журнал" > "$base/out" 2> "$base/err" < /dev/null
[ $? = 0 ] || fail "--record: status not 0: $(cat "$base/err")"
[ "$(grep -c ' recorded as ' "$base/out")" = "$saves" ] ||
  fail "--record did not record the $saves demo saves: $(cat "$base/out")"
"$LINUX_PROGRAM" --record --dir "$base/demo" --journal "$base/linux" > /dev/null || fail "the Linux build's --record"
for kept in "$base/Журнал"/*; do
  name=$(basename "$kept")
  stem=${name#*_}
  linux=$(ls -d "$base/linux"/*_"$stem")
  for file in "$stem.DAT" "$stem.CMT"; do
    cmp -s "$kept/$file" "$base/saves/$file" || fail "$name/$file is not the save's bytes"
  done
  strip='s/"recorded":"[^"]*"//'
  [ "$(sed "$strip" "$kept/snapshot.json")" = "$(sed "$strip" "$linux/snapshot.json")" ] ||
    fail "$name/snapshot.json differs from the Linux build's: $(cat "$kept/snapshot.json")"
done
wine "$WIN_PROGRAM" --record --dir "$base/saves" --journal "$base/Журнал" > "$base/out" 2>&1 < /dev/null
[ "$(cat "$base/out")" = "0 snapshots made, $saves slots unchanged" ] || fail "a second --record: $(cat "$base/out")"
pass "--record in folders named in three scripts: the saves byte for byte, snapshot.json as on Linux"

# --verify: the hashes the Windows build kept, checked by it; a byte changed is named.
wine "$WIN_PROGRAM" --verify --journal "$base/Журнал" > "$base/out" 2>&1 < /dev/null
[ $? = 0 ] && [ "$(cat "$base/out")" = "$saves snapshots verified, 0 damaged" ] ||
  fail "--verify of a whole journal: $(cat "$base/out")"
cp -r "$base/Журнал" "$base/damaged"
first=$(cd "$base/damaged" && ls -d 2* | head -n 1)
python3 -c 'import sys
with open(sys.argv[1], "r+b") as f:
    f.seek(5000); b = f.read(1); f.seek(5000); f.write(bytes([b[0] ^ 0x20]))' "$base/damaged/$first/${first#*_}.DAT"
wine "$WIN_PROGRAM" --verify --journal "$base/damaged" > "$base/out" 2>&1 < /dev/null
status=$?
[ "$status" = 1 ] && grep -qF "$first: damaged: ${first#*_}.DAT is not the file that was kept" "$base/out" ||
  fail "--verify of a changed saved game: status $status: $(cat "$base/out")"
pass "--verify under Wine: a whole journal, and a byte changed named"

# --verify of the same journals by both builds gives the same lines and
# status: the one each build recorded, the demo's, and one damaged in every
# way --verify tells (a byte changed, a file cut short or gone, a comment
# changed, snapshot.json gone or cut short, no hashes kept, a temporary
# folder left).
hurt="$base/beschädigt"
cp -r "$base/linux" "$hurt"
snapshots=($(cd "$hurt" && ls -d 2*))
[ "${#snapshots[@]}" -ge 7 ] || fail "the demo gave ${#snapshots[@]} snapshots, 7 needed"
flip() {
  python3 -c 'import sys
with open(sys.argv[1], "r+b") as f:
    f.seek(int(sys.argv[2])); b = f.read(1); f.seek(int(sys.argv[2])); f.write(bytes([b[0] ^ 0x20]))' "$@"
}
kept() { echo "$hurt/${snapshots[$1]}/${snapshots[$1]#*_}.$2"; }
flip "$(kept 0 DAT)" 27000
truncate -s -100 "$(kept 1 DAT)"
rm "$(kept 2 DAT)"
flip "$(kept 3 CMT)" 2
rm "$hurt/${snapshots[4]}/snapshot.json"
truncate -s 40 "$hurt/${snapshots[5]}/snapshot.json"
sed -i 's/,"sha256":"[0-9a-f]*","comment_sha256":[^,}]*//' "$hurt/${snapshots[6]}/snapshot.json"
mkdir "$hurt/.kestrelmark-123.tmp"
"$WIN_LINUX_BUILD/tools/make_demo_saves" "$base/demo-again" > /dev/null || fail "cannot make the demo saves"
for journal in "$base/Журнал" "$base/linux" "$base/demo-again/kestrelmark-journal" "$hurt"; do
  wine "$WIN_PROGRAM" --verify --journal "$journal" > "$base/windows.out" 2> "$base/windows.err" < /dev/null
  windows_status=$?
  "$LINUX_PROGRAM" --verify --journal "$journal" > "$base/linux.out" 2> "$base/linux.err" < /dev/null
  linux_status=$?
  [ "$windows_status" = "$linux_status" ] && cmp -s "$base/windows.out" "$base/linux.out" &&
    cmp -s "$base/windows.err" "$base/linux.err" ||
    fail "--verify of $(basename "$journal"): Windows (status $windows_status) and Linux (status $linux_status) differ:
$(diff "$base/windows.out" "$base/linux.out"; diff "$base/windows.err" "$base/linux.err")"
done
grep -c ': damaged: ' "$base/linux.out" | grep -qx 4 && grep -c ': not a snapshot ' "$base/linux.out" | grep -qx 2 &&
  grep -qF 'recorded before hashes were kept' "$base/linux.out" &&
  grep -qF '1 temporary folder left' "$base/linux.out" || fail "the damaged journal: $(cat "$base/linux.out")"
pass "--verify gives the same lines and status under Wine as on Linux, a journal damaged every way included"

for check in crash interrupt; do
  mkdir "$base/$check"
  python3 "$here/../cli/journal_check.py" "$check" "wine:$WIN_PROGRAM" "$base/demo" "$base/$check" ||
    fail "journal_check.py $check"
done
pass "kills and Ctrl+C while recording leave only whole snapshots"

# --journal makes the journal's own folder, never the ones above it; a
# drive that is not there is said to be none.
for journal in 'Q:\j' "$base/none/j"; do
  wine "$WIN_PROGRAM" --record --dir "$base/saves" --journal "$journal" > "$base/out" 2> "$base/err" < /dev/null
  status=$?
  grep -v '^[0-9a-f]*:\|wine32\|multiarch\|dpkg --add\|apt-get install' "$base/err" > "$base/said"
  case $journal in
    Q:*) expected='kestrelmark: Q:\j: cannot list: no such drive; nothing recorded' ;;
    *) expected="kestrelmark: $journal: the journal cannot be made: $base/none: no such folder" ;;
  esac
  [ "$status" = 1 ] && [ "$(cat "$base/said")" = "$expected" ] ||
    fail "--journal $journal: status $status: $(cat "$base/err")"
done
[ ! -e "$base/none" ] || fail "--journal made the folder above the journal"
pass "--journal on a missing drive or under a missing folder: said, and nothing made"
