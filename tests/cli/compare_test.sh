#!/usr/bin/env bash
# --compare as a player tries it after a battle, on a fresh demo folder: two
# demo saves, and a demo save against a copy edited by a script (a unit
# knocked out, a leader promoted); the text's lines and width in both
# character sets, the JSON read back by Python, files relative to the
# current folder, and everything that is not a saved game. Nothing in the
# folder may change.
. "$(dirname "$0")/lib.sh"

need_python3

demo=$CLI_WORK/demo
make_demo_folder "$demo"

# The battle, by hand: side 1's second unit knocked out, its first gains
# experience, its first leader promoted with two more kills.
mkdir "$CLI_WORK/kept"
python3 - "$demo/SAVE007.DAT" "$CLI_WORK/kept/after battle.dat" <<'PY'
import sys
data = bytearray(open(sys.argv[1], 'rb').read())
data[26901 + 1] = 10   # status of unit 2: -KO-
data[27101 + 1] = 100  # its damage
data[26501] += 6       # experience of unit 1
data[8501] += 1        # rank of leader 1
data[12502] += 2       # kills of leader 1
open(sys.argv[2], 'wb').write(data)
PY
before=$(ls -l --time-style=+ "$demo" "$CLI_WORK/kept")

# widest FILE: the most columns of any line (characters, all one column wide).
widest() { python3 -c 'import sys; print(max(len(l.rstrip("\n")) for l in open(sys.argv[1], encoding="utf-8")))' "$1"; }

cd "$CLI_WORK/kept" || exit 1
LC_ALL=C.UTF-8 run "$kestrelmark" --compare 7 "after battle.dat" --dir "$demo"
expect_status "--compare 7 'after battle.dat'" 0
expect_equal "--compare: stderr" "$ERR" ""
for line in 'before: slot 7, SAVE007.DAT, "Winter line at Ortona"' \
  'after:  file after battle.dat' \
  '  units             12     12         10        2     0    0  experience +6' \
  '  leaders           12     12         11        1     0    0  kills +2' \
  ' changed Sherman V       A0   experience 41 to 47 (+6)' \
  ' changed Sherman V       B0   damage 19 to 100 (+81), status ---- to -KO-' \
  ' changed Tremblay             rank CPT to MAJ, kills 3 to 5 (+2)'; do
  grep -qxF -- "$line" "$CLI_WORK/.out" || fail "--compare 7 'after battle.dat': no line '$line' in:
$OUT"
done

# Two demo saves of different battles: every entry gone or new, every line
# within 80 columns, in either character set.
for locale in C.UTF-8 C; do
  LC_ALL=$locale run "$kestrelmark" --compare 2 1 --dir "$demo"
  expect_status "--compare 2 1 ($locale)" 0
  [ "$(widest "$CLI_WORK/.out")" -le 80 ] || fail "--compare 2 1 ($locale): a line is wider than 80 columns"
done
expect_contains "--compare 2 1 in the C locale" "$OUT" '"Hedgerows before Saint-Lo"'
LC_ALL=C.UTF-8 run "$kestrelmark" --compare 2 1 --dir "$demo"
expect_contains "--compare 2 1 in UTF-8" "$OUT" '"Hedgerows before Saint-Lô"'

# The JSON, read back.
run "$kestrelmark" --compare 7 "after battle.dat" --format json --dir "$demo"
expect_status "--compare --format json" 0
python3 - "$CLI_WORK/.out" <<'PY' || fail "--compare --format json: the document is not as expected"
import json, sys
doc = json.load(open(sys.argv[1], encoding='utf-8'))
assert list(doc) == ['edition', 'before', 'after', 'sides'], list(doc)
assert doc['edition'] == 'savefile'
assert doc['before'] == {'slot': 7, 'file': 'SAVE007.DAT', 'title': 'Winter line at Ortona'}, doc['before']
assert doc['after'] == {'slot': None, 'file': 'after battle.dat', 'title': None}, doc['after']
units = doc['sides'][0]['units']
assert [u['change'] for u in units].count('changed') == 2
knocked = units[1]
assert knocked['before']['status_text'] == '----' and knocked['after']['status_text'] == '-KO-', knocked
assert knocked['after']['damage'] == 100
leader = doc['sides'][0]['leaders'][0]
assert (leader['change'], leader['before']['rank_text'], leader['after']['rank_text']) == ('changed', 'CPT', 'MAJ')
assert all(u['change'] == 'unchanged' for u in doc['sides'][1]['units'])
PY

# --output: the same bytes in the file, put in place whole; a comparison
# that cannot be made leaves an old file as it was.
for format in text json; do
  run "$kestrelmark" --compare 7 "after battle.dat" --format $format --dir "$demo"
  printed=$OUT
  run "$kestrelmark" --compare 7 "after battle.dat" --format $format --dir "$demo" --output "$CLI_WORK/diff"
  expect_status "--compare --format $format --output" 0
  expect_equal "--compare --format $format --output: stdout" "$OUT" ""
  expect_equal "--compare --format $format --output: the file" "$(cat "$CLI_WORK/diff"; echo x)" "${printed}x"
done
run "$kestrelmark" --compare 7 missing.dat --dir "$demo" --output "$CLI_WORK/diff"
expect_status "--compare of a missing file with --output" 1
expect_equal "an old --output file stays" "$(cat "$CLI_WORK/diff"; echo x)" "${printed}x"
rm "$CLI_WORK/diff"

# A slot and a file are read as given: a path is relative to the current
# folder, not to --dir; a word of digits is always a slot.
cp "$demo/SAVE007.DAT" "$CLI_WORK/kept/7"
run "$kestrelmark" --compare SAVE007.DAT 7 --dir "$demo"
expect_status "a file name that is only in --dir" 1
expect_equal "a file name that is only in --dir" "$ERR" "kestrelmark: before: SAVE007.DAT: no such file
"
run "$kestrelmark" --compare ./7 7 --dir "$demo"
expect_status "./7 is the file, 7 the slot" 0
expect_contains "./7 is the file" "$OUT" "before: file ./7"
rm "$CLI_WORK/kept/7"

# What is no saved game: nothing on stdout, the reason on stderr, status 1;
# a named pipe is not waited on.
mkfifo "$CLI_WORK/kept/pipe"
head -c 27300 "$demo/SAVE007.DAT" > "$CLI_WORK/kept/short.dat"
for case in "pipe:is not a regular file" "$CLI_WORK:is a folder, not a saved game" \
  "missing.dat:no such file" "short.dat is cut short: 27300 bytes, where a saved game has at least 27301"; do
  what=${case%%:*}
  what=${what%% is cut short*}
  run timeout 10 "$kestrelmark" --compare 7 "$what" --dir "$demo"
  expect_status "--compare 7 $what" 1
  expect_equal "--compare 7 $what: stdout" "$OUT" ""
  if [ "$what" = short.dat ]; then
    expect_equal "--compare 7 $what" "$ERR" "kestrelmark: after: $case
"
  else
    expect_equal "--compare 7 $what" "$ERR" "kestrelmark: after: $what: ${case#*:}
"
  fi
done
rm "$CLI_WORK/kept/pipe" "$CLI_WORK/kept/short.dat"
run "$kestrelmark" --compare 12 6 --dir "$demo"
expect_status "two empty slots" 1
expect_equal "two empty slots" "$ERR" "kestrelmark: before: slot 12 is empty: SAVE012.DAT is missing or empty
kestrelmark: after: slot 6 is empty: SAVE006.CMT is missing or empty
"

# Root reads any file: the unreadable one is tried as nobody, where that works.
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$CLI_WORK" "$CLI_WORK/kept"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as_user[@]}" true 2>/dev/null || as_user=()
else
  as_user=(env)
fi
if [ ${#as_user[@]} -gt 0 ]; then
  cp "$demo/SAVE007.DAT" "$CLI_WORK/kept/locked.dat" && chmod 0 "$CLI_WORK/kept/locked.dat"
  run "${as_user[@]}" "$kestrelmark" --compare locked.dat "after battle.dat"
  expect_status "an unreadable file" 1
  expect_equal "an unreadable file" "$ERR" "kestrelmark: before: locked.dat: cannot open: Permission denied
"
  rm -f "$CLI_WORK/kept/locked.dat"
else
  echo "skipped: an unreadable file (root, and privileges cannot be dropped)"
fi

# Usage errors: status 2, nothing read.
for bad in "--compare" "--compare 7" "--compare 1 201" "--compare 0 1" "--compare 1 3 --edition email" \
  "--compare 1 2 --format csv" "--compare 1 2 --report 1" "--compare 1 2 --list"; do
  # shellcheck disable=SC2086
  run "$kestrelmark" $bad --dir "$demo"
  expect_status "$bad" 2
  expect_equal "$bad: stdout" "$OUT" ""
done

expect_equal "--compare changed nothing" "$(ls -l --time-style=+ "$demo" "$CLI_WORK/kept")" "$before"
cli_finish
