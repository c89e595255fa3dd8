#!/usr/bin/env bash
# The batch commands of the built program as cron or a pipe runs them, on a
# fresh demo folder: --list, --report with every kind of slot and their exit
# statuses, and the interactive program refusing to start without a terminal.
. "$(dirname "$0")/lib.sh"

demo=$CLI_WORK/demo
make_demo_folder "$demo"

listing='1	Kharkov counterstroke, March 1943
2	Hedgerows before Saint-Lô
3	Desert patrol south of Gazala
4	Gazala: the Cauldron
5	Gazala: Knightsbridge
7	Winter line at Ortona
8	Winter line at Ortona, day 2
12	Rhine crossing (save lost)
25	Forest road ambush, Suomussalmi
'
LC_ALL=C.UTF-8 run "$kestrelmark" --list --dir "$demo"
expect_status "--list" 0
expect_equal "--list in a UTF-8 locale" "$OUT" "$listing"
LC_ALL=C run "$kestrelmark" --list --dir "$demo"
expect_equal "--list in the C locale" "$OUT" "${listing/Saint-Lô/Saint-Lo}"
(cd "$demo" && LC_ALL=C.UTF-8 run "$kestrelmark" --list && [ "$OUT" = "$listing" ]) ||
  fail "--list in the current folder"

before=$(ls "$demo")
run "$kestrelmark" --report 201 --dir "$demo"
expect_status "--report 201" 2
expect_contains "--report 201" "$ERR" "no slot 201 (slots are 1 to 200)"
run "$kestrelmark" --report 1-3 --edition email --dir "$demo"
expect_status "--report 1-3 --edition email" 2
expect_equal "a usage error writes nothing" "$(ls "$demo")" "$before"

run "$kestrelmark" --report all --dir "$demo"
expect_status "--report all" 0
expect_equal "--report all" "$OUT" 'frc_v1.txt & ros_v1.txt generated
frc_v2.txt & ros_v2.txt generated
frc_v3.txt & ros_v3.txt generated
frc_v4.txt & ros_v4.txt generated
frc_v5.txt & ros_v5.txt generated
frc_v7.txt & ros_v7.txt generated
frc_v8.txt & ros_v8.txt generated
frc_v25.txt & ros_v25.txt generated
'
expect_equal "--report all: stderr" "$ERR" ""
for n in 1 2 3 4 5 7 8 25; do
  [ -s "$demo/frc_v$n.txt" ] && [ -s "$demo/ros_v$n.txt" ] || fail "report files of slot $n"
done

run "$kestrelmark" --report 12,1,6 --dir "$demo"
expect_status "--report 12,1,6" 1
expect_equal "--report 12,1,6" "$OUT" 'frc_v1.txt & ros_v1.txt generated
'
expect_contains "--report 12,1,6" "$ERR" "slot 12 is empty"
expect_contains "--report 12,1,6" "$ERR" "slot 6 is empty"

# A saved game cut short: its files keep what was written, the batch goes on.
head -c 27150 "$demo/SAVE003.DAT" >"$CLI_WORK/cut" && mv "$CLI_WORK/cut" "$demo/SAVE003.DAT"
run "$kestrelmark" --report 3,7 --dir "$demo"
expect_status "--report of a cut saved game" 1
expect_equal "--report of a cut saved game" "$OUT" 'frc_v7.txt & ros_v7.txt generated
'
expect_contains "--report of a cut saved game" "$ERR" "slot 3: SAVE003.DAT"
expect_contains "--report of a cut saved game" "$ERR" "offset 27201"
expect_contains "--report of a cut saved game" "$ERR" "27150-byte"
[ "$(wc -l <"$demo/ros_v3.txt")" -gt 6 ] || fail "the roster of the cut saved game keeps its lines"

run "$kestrelmark" --dir "$demo"
expect_status "the interactive program without a terminal" 2
expect_equal "no screen output without a terminal" "$OUT" ""
expect_contains "the interactive program without a terminal" "$ERR" "needs a terminal"

for bad in "--report" "--report x" "--list --report 1" "--frobnicate" "--edition nine"; do
  # shellcheck disable=SC2086
  run "$kestrelmark" $bad
  expect_status "$bad" 2
  expect_contains "$bad" "$ERR" "usage:"
done
# A --dir that cannot be worked in: each says what is wrong, status 2.
# Root reads any folder: the locked one is tried as nobody, where that works.
locked=$CLI_WORK/locked
mkdir "$locked" && chmod 0 "$locked"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$CLI_WORK"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as_user[@]}" true 2>/dev/null || as_user=(skip)
fi
for case in "nowhere:no such folder" "demo/SAVE001.CMT:not a folder" "locked:no permission to read this folder"; do
  where=$CLI_WORK/${case%%:*}
  runner=()
  if [ "${case%%:*}" = locked ]; then
    runner=("${as_user[@]}")
    if [ "${runner[*]}" = skip ]; then
      echo "skipped: --dir of a locked folder (root, and privileges cannot be dropped)"
      continue
    fi
  fi
  for command in --list "--report all" ""; do
    # shellcheck disable=SC2086
    run "${runner[@]}" "$kestrelmark" $command --dir "$where"
    expect_status "--dir ${case%%:*} $command" 2
    expect_equal "--dir ${case%%:*} $command" "$ERR" "kestrelmark: $where: ${case#*:}
"
  done
done
chmod 755 "$locked"

# The batch commands only read: an empty comment file or saved game is an
# empty slot and stays, whatever is listed or reported.
: >"$demo/SAVE040.CMT"
cp "$demo/SAVE001.DAT" "$demo/SAVE040.DAT"
cp "$demo/SAVE001.CMT" "$demo/SAVE041.CMT"
: >"$demo/SAVE041.DAT"
before=$(cd "$demo" && ls -l --time-style=+ SAVE*)
run "$kestrelmark" --list --dir "$demo"
expect_status "--list beside empty files" 0
run "$kestrelmark" --report all --dir "$demo"
run "$kestrelmark" --report 40,41 --dir "$demo"
expect_status "--report of empty slots" 1
expect_contains "--report 40" "$ERR" "slot 40 is empty: SAVE040.CMT"
expect_contains "--report 41" "$ERR" "slot 41 is empty: SAVE041.DAT"
expect_equal "the slot files after --list and --report" "$(cd "$demo" && ls -l --time-style=+ SAVE*)" "$before"
[ -e "$demo/frc_v40.txt" ] || [ -e "$demo/frc_v41.txt" ] && fail "report files of empty slots"

cli_finish
