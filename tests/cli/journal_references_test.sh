#!/usr/bin/env bash
# Snapshots named as a user names them, on a copy of the demo saves with
# their journal: --compare 7:-1 7 (what changed since the last snapshot),
# --compare 7:3 7:5, --history 7 --snapshots, the usage errors of forms that
# name no snapshot (and a file named as one); and a --journal path that holds an ESC shown escaped in
# every command's line, never raw.
. "$(dirname "$0")/lib.sh"

make_demo_folder "$CLI_WORK/demo"
demo=$CLI_WORK/demo
newest=$(cd "$demo/kestrelmark-journal" && ls -d -- *_SAVE007 | tail -n 1)

run "$kestrelmark" --compare 7:-1 7 --dir "$demo"
expect_status "--compare 7:-1 7" 0
expect_contains "--compare 7:-1 7" "$OUT" "before: snapshot $newest, \"Winter line at Ortona\"
after:  slot 7, SAVE007.DAT, \"Winter line at Ortona\""
run "$kestrelmark" --compare 7:3 7:5 --format markdown --dir "$demo"
expect_status "--compare 7:3 7:5" 0
expect_contains "--compare 7:3 7:5" "$OUT" "snapshot ${newest%%_*}\\_SAVE007 of slot 7"

run "$kestrelmark" --history 7 --snapshots 2..3 --dir "$demo"
expect_status "--history 7 --snapshots 2..3" 0
expect_equal "--history 7 --snapshots 2..3" "$(grep -E '^ +[0-9]+  2026' <<<"$OUT" | cut -c1-4)" "   2
   3"
run "$kestrelmark" --history 7 --snapshots 7:-2.. --format csv --dir "$demo"
expect_status "--history 7 --snapshots 7:-2.." 0
expect_equal "--history 7 --snapshots 7:-2.. --format csv" "$(cut -d, -f1 <<<"$OUT" | sort -u | grep -c _SAVE007)" 2

run "$kestrelmark" --compare 7:9 7 --dir "$demo"
expect_status "--compare 7:9 7" 1
expect_contains "--compare 7:9 7" "$ERR" "before: 7:9 names no snapshot: the journal $demo/kestrelmark-journal holds 5 snapshots of slot 7 (savefile), 7:1 to 7:5 (7:-1 the newest; --history 7 lists them)"

for bad in "--restore 7:0" "--restore 7:-0" "--restore 0:1" "--restore 201:1" "--restore 7:x" \
  "--history 7 --snapshots .." "--history 7 --snapshots 7:0.." "--report 7 --snapshots 2..3" \
  "--compare 201:1 7" "--list --journal $demo/kestrelmark-journal"; do
  # shellcheck disable=SC2086
  run "$kestrelmark" $bad --dir "$demo"
  expect_status "$bad" 2
done

# Text that is meant as a snapshot but is of neither form (a colon after a
# slot's digits or at the start) is the same usage error, unless a file of
# that name is there; "./7:" always names a file, and "x:3" (a letter before
# the colon, as a drive's) is a path.
for bad in "7:" "7:x" ":3" "7:-x"; do
  run "$kestrelmark" --compare 7 "$bad" --dir "$demo"
  expect_status "--compare 7 $bad" 2
  expect_contains "--compare 7 $bad" "$ERR" "kestrelmark: '$bad' is not a snapshot (SLOT:N such as 7:3, SLOT:-N such as 7:-1 for the newest, or a folder name of the journal such as 20261225T103107Z_SAVE007)
usage: kestrelmark "
done
cd "$demo" || exit 1
run "$kestrelmark" --compare x:3 7
expect_status "--compare x:3 7" 1
expect_equal "--compare x:3 7" "$ERR" "kestrelmark: before: x:3: no such file
"
run "$kestrelmark" --compare ./7: 7
expect_status "--compare ./7: 7, no such file" 1
cp SAVE007.DAT 7:
for named in 7: ./7:; do
  run "$kestrelmark" --compare "$named" 7
  expect_status "--compare $named 7, a file of that name there" 0
  expect_contains "--compare $named 7, a file of that name there" "$OUT" "before: file $named"
done
rm 7:
cd - >/dev/null || exit 1

# A journal whose path holds an ESC (and a folder above it missing): every
# command says so in one line, the ESC written as \x1b.
journal=$CLI_WORK/$(printf 'j\033[2Jx')/none/journal
for command in "--record" "--history 7" "--verify" "--compare 7:1 7" "--restore 7:1" "--history 7 --snapshots 7:1.."; do
  # shellcheck disable=SC2086
  run "$kestrelmark" $command --journal "$journal" --dir "$demo"
  expect_status "$command with an ESC in --journal" 1
  case $ERR in
    *$'\033'*) fail "$command with an ESC in --journal: the ESC printed raw: $ERR" ;;
  esac
  expect_contains "$command with an ESC in --journal" "$ERR" 'j\x1b[2Jx'
done
cli_finish
