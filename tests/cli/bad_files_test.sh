#!/usr/bin/env bash
# One bad file among the slots, as a user meets it: a comment file nobody
# may read, a saved game cut short, a named pipe and a folder in slot files'
# places, a read-only roster. Each gets its line on stderr, the batch
# commands go on with every other slot, nothing hangs, and an old pair of
# report files stays whole.
. "$(dirname "$0")/lib.sh"

demo=$CLI_WORK/demo
make_demo_folder "$demo"
# Readable by all (nobody, below, when root), the journal's folders still
# entered: a chmod 644 of everything would lock its owner out of them.
chmod 755 "$CLI_WORK"
chmod -R a+rX,u+w "$demo"

as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as_user[@]}" true 2>/dev/null || as_user=(skip)
fi
if [ "${as_user[*]}" = skip ]; then
  echo "skipped: an unreadable comment file and a read-only roster (root, and privileges cannot be dropped)"
else
  chmod 777 "$demo"
  chmod 000 "$demo/SAVE002.CMT"
  line="kestrelmark: slot 2: SAVE002.CMT: cannot open: Permission denied"
  for command in "--list" "--list --format json" "--report all" "--report 2,3"; do
    # shellcheck disable=SC2086
    run "${as_user[@]}" "$kestrelmark" $command --dir "$demo"
    expect_status "$command beside an unreadable comment file" 1
    expect_equal "$command beside an unreadable comment file: stderr" "$ERR" "$line
"
    [ -n "$OUT" ] || fail "$command beside an unreadable comment file printed nothing"
  done
  run "${as_user[@]}" "$kestrelmark" --report 1 --dir "$demo"
  expect_status "--report 1 beside an unreadable comment file" 0
  chmod 644 "$demo/SAVE002.CMT"

  # A read-only roster: the run stops on it, and the force report stays.
  echo "yesterday's force report" >"$demo/frc_v1.txt"
  echo "yesterday's roster" >"$demo/ros_v1.txt"
  chmod 666 "$demo/frc_v1.txt"
  chmod 444 "$demo/ros_v1.txt"
  run "${as_user[@]}" "$kestrelmark" --report 1 --dir "$demo"
  expect_status "--report 1 with a read-only roster" 1
  expect_contains "--report 1 with a read-only roster" "$ERR" "ros_v1.txt: cannot create: Permission denied"
  expect_equal "the force report beside a read-only roster" "$(cat "$demo/frc_v1.txt")" "yesterday's force report"
  rm -f "$demo/frc_v1.txt" "$demo/ros_v1.txt"
fi

# A saved game of one byte: the reports say nothing, but the run is no success.
head -c 1 "$demo/SAVE003.DAT" >"$CLI_WORK/cut" && mv "$CLI_WORK/cut" "$demo/SAVE003.DAT"
run "$kestrelmark" --report 3 --dir "$demo"
expect_status "--report of a 1-byte saved game" 1
expect_equal "--report of a 1-byte saved game" "$OUT" "frc_v3.txt & ros_v3.txt generated
"
expect_equal "--report of a 1-byte saved game: stderr" "$ERR" \
  "kestrelmark: slot 3: SAVE003.DAT is shorter than a saved game: 1 byte, 27301 expected
"

# A named pipe and a folder where saved games should be: said, never opened.
rm "$demo/SAVE007.DAT" && mkfifo "$demo/SAVE007.DAT"
rm "$demo/SAVE025.DAT" && mkdir "$demo/SAVE025.DAT"
run timeout 10 "$kestrelmark" --report 7,25 --dir "$demo"
expect_status "--report of a named pipe and a folder" 1
expect_equal "--report of a named pipe and a folder" "$ERR" \
  "kestrelmark: slot 7: SAVE007.DAT is a named pipe (FIFO), not a saved game
kestrelmark: slot 25: SAVE025.DAT is a directory, not a saved game
"
run timeout 10 "$kestrelmark" --report all --format json --dir "$demo"
expect_status "--report all beside special files" 1  # the 1-byte saved game
expect_contains "--report all beside special files" "$ERR" "SAVE007.DAT is a named pipe (FIFO), not a saved game"

# The same, and a folder and a link loop where comment files should be, as
# --compare, --record and --list meet them: each said as --report says it.
rm "$demo/SAVE008.CMT" && mkdir "$demo/SAVE008.CMT"
rm "$demo/SAVE004.CMT" && ln -s loop "$demo/SAVE004.CMT" && ln -s SAVE004.CMT "$demo/loop"
run timeout 10 "$kestrelmark" --compare 7 1 --dir "$demo"
expect_status "--compare of a named pipe" 1
expect_equal "--compare of a named pipe" "$ERR" \
  "kestrelmark: before: slot 7: SAVE007.DAT is a named pipe (FIFO), not a saved game
"
run timeout 10 "$kestrelmark" --compare 1 8 --dir "$demo"
expect_equal "--compare beside a folder for a comment file" "$ERR" \
  "kestrelmark: after: slot 8: SAVE008.CMT is a directory, not a comment file
"
specials="kestrelmark: slot 4: SAVE004.CMT is a link loop, not a comment file
kestrelmark: slot 7: SAVE007.DAT is a named pipe (FIFO), not a saved game
kestrelmark: slot 8: SAVE008.CMT is a directory, not a comment file
kestrelmark: slot 25: SAVE025.DAT is a directory, not a saved game
"
run timeout 10 "$kestrelmark" --record --dir "$demo"
expect_status "--record beside special files" 1  # the 1-byte saved game
expect_equal "--record beside special files" "$(grep -v 'SAVE003' <<<"$ERR")" "${specials%$'\n'}"
run timeout 10 "$kestrelmark" --list --dir "$demo"
expect_status "--list beside special files" 0
expect_equal "--list beside special files" "$ERR" "$(grep CMT <<<"$specials")
"

# A snapshot whose kept saved game is a named pipe or a folder: said what it is.
journal=$demo/kestrelmark-journal
for slot in 1 2; do
  snapshot=$(cd "$journal" && ls -d -- *_SAVE00$slot | tail -n 1)
  rm "$journal/$snapshot/SAVE00$slot.DAT"
  if [ $slot = 1 ]; then mkfifo "$journal/$snapshot/SAVE001.DAT"; else mkdir "$journal/$snapshot/SAVE002.DAT"; fi
  number=$(cd "$journal" && ls -d -- *_SAVE00$slot | wc -l)
  run timeout 10 "$kestrelmark" --history $slot --dir "$demo"
  expect_status "--history of a snapshot without its saved game" 1
  what=$([ $slot = 1 ] && echo "a named pipe (FIFO)" || echo "a directory")
  expect_equal "--history of a snapshot whose saved game is $what" "$ERR" \
    "kestrelmark: snapshot $number ($snapshot) left out of the history: $snapshot/SAVE00$slot.DAT is $what in the journal, not a file
"
done

# A snapshot.json written by hand whose recorded time holds a line break:
# the snapshot is passed over with one line, and the CSV keeps its rows.
snapshot=$(cd "$journal" && ls -d -- *_SAVE005)
python3 - "$journal/$snapshot/snapshot.json" <<'PY'
import json, sys
path = sys.argv[1]
facts = json.load(open(path))
facts["recorded"] = facts["recorded"][:10] + "\n" + facts["recorded"][10:]
open(path, "w").write(json.dumps(facts) + "\n")
PY
run "$kestrelmark" --history 5 --format csv --dir "$demo"
expect_status "--history of a snapshot whose recorded time holds a line break" 1
expect_equal "--history of a snapshot whose recorded time holds a line break: stdout" "$OUT" ""
[ "$(grep -c "$snapshot" <<<"$ERR")" = 1 ] || fail "--history of a bad recorded time: not one line naming $snapshot: $ERR"

# A link loop, and a file where the journal's folder should be: each line
# says the name once ("loop-a: loop-a: cannot open" was the fault).
cd "$CLI_WORK" || exit 1
ln -s loop-b loop-a && ln -s loop-a loop-b && echo "not a folder" >FILE
while IFS='|' read -r args line; do
  # shellcheck disable=SC2086
  run timeout 10 "$kestrelmark" $args --dir "$demo"
  expect_status "$args" 1
  expect_contains "$args" "$ERR" "$line"
  grep -qE '(^| )([^ :]+): \2:' <<<"$ERR" && fail "$args: a name said twice: $ERR"
done <<'CASES'
--compare loop-a 1|kestrelmark: before: loop-a: cannot open: Too many levels of symbolic links
--compare 1 loop-b|kestrelmark: after: loop-b: cannot open: Too many levels of symbolic links
--history 1 --journal FILE|kestrelmark: FILE: 
--history 1 --journal loop-a|kestrelmark: loop-a: 
--record --journal FILE|kestrelmark: FILE: cannot list: Not a directory
CASES
cd / || exit 1

cli_finish
