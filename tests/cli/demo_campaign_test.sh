#!/usr/bin/env bash
# The demo campaign as README's examples run it on a copy of the demo saves
# (as ./run.sh copies them, with their journal): --compare 7 8 is an
# after-action comparison, --history 7 and --history 3-5 tell a campaign,
# --history 2 tells apart the two battles saved in one slot,
# and the journal is up to date with the folder.
. "$(dirname "$0")/lib.sh"

make_demo_folder "$CLI_WORK/demo"
demo=$CLI_WORK/copy
mkdir "$demo"
cp -Rp "$CLI_WORK/demo"/. "$demo"/

run "$kestrelmark" --compare 7 8 --dir "$demo"
expect_status "--compare 7 8" 0
for line in 'after:  slot 8, SAVE008.DAT, "Winter line at Ortona, day 2"' \
  ' gone    Sherman V       B2   ' ' new     Sherman VC      B3   ' 'status ---- to -KO-' \
  ' changed Boucher              rank 1LT to CPT, kills 8 to 9 (+1)'; do
  expect_contains "--compare 7 8" "$OUT" "$line"
done

run "$kestrelmark" --history 7 --dir "$demo"
expect_status "--history 7" 0
expect_contains "--history 7" "$OUT" "Campaign history of slot 7 (Savefile), 5 snapshots"
expect_contains "--history 7" "$OUT" "  Bren Carrier    D2    44  45  48   .   .      +4  -KO- gone"
expect_contains "--history 7" "$OUT" "  PIAT Team       E0     .   .  44  46  48      +4  ----"

run "$kestrelmark" --history 3-5 --dir "$demo"
expect_status "--history 3-5" 0
expect_contains "--history 3-5" "$OUT" "Campaign history of slots 3-5 (Savefile), 3 snapshots
   1  slot   3  2026-12-08T19:05:00Z  Desert patrol south of Gazala
   2  slot   4  2026-12-10T20:40:00Z  Gazala: the Cauldron
   3  slot   5  2026-12-12T18:15:00Z  Gazala: Knightsbridge"
expect_contains "--history 3-5" "$OUT" "  Grant           C3     .  44  53      +9  ----"

for format in json csv html; do
  run "$kestrelmark" --history 3-5 --format "$format" --dir "$demo"
  expect_status "--history 3-5 --format $format" 0
  expect_contains "--history 3-5 --format $format" "$OUT" "20261212T181500Z_SAVE005"
done

# Slot 2 saved over by another battle: two histories, and nothing of the
# first battle gone where the second begins.
run "$kestrelmark" --history 2 --dir "$demo"
expect_status "--history 2" 0
expect_contains "--history 2" "$OUT" "Campaign history of slot 2 (Savefile), 4 snapshots, 2 battles

Battle 1 of 2: slot 2, snapshots 1 to 2: Carentan causeway"
expect_contains "--history 2" "$OUT" "
Battle 2 of 2: slot 2, snapshots 3 to 4: Hedgerows before Saint-L"
case "$OUT" in *gone*) fail "--history 2: an entry gone where the slot was saved over" ;; esac
run "$kestrelmark" --history all --dir "$demo"
expect_status "--history all" 0
expect_contains "--history all" "$OUT" "Campaign history of slots 2-5, 7 (Savefile), 12 snapshots, 4 battles"
expect_contains "--history all" "$OUT" "Battle 3 of 4: slots 3-5, snapshots 5 to 7: Desert patrol south of Gazala"
expect_contains "--history all" "$OUT" "Battle 4 of 4: slot 7, snapshots 8 to 12: Winter line at Ortona"

# Two different battles compared: said so, and compared all the same.
run "$kestrelmark" --compare 1 7 --dir "$demo"
expect_status "--compare 1 7" 0
expect_contains "--compare 1 7" "$ERR" "kestrelmark: before and after do not continue each other ("
expect_contains "--compare 1 7" "$OUT" "before: slot 1, SAVE001.DAT"

# The journal holds the newest save of slots 2, 3, 4, 5 and 7 already.
run "$kestrelmark" --record --dir "$demo"
expect_status "--record on the demo" 0
expect_contains "--record on the demo" "$OUT" "3 snapshots made, 5 slots unchanged"

# A save brought back: slot 7's second snapshot into slot 7, whose save is
# the journal's newest already, then into slot 8, whose save is recorded
# first (or found there already).
run "$kestrelmark" --restore 7:2 --dir "$demo"
expect_status "--restore 7:2" 0
expect_equal "--restore 7:2" "$OUT" "SAVE007.DAT restored from 20261216T213500Z_SAVE007 (the save it replaced recorded as 20261223T213000Z_SAVE007)
"
cmp -s "$demo/SAVE007.DAT" "$demo/kestrelmark-journal/20261216T213500Z_SAVE007/SAVE007.DAT" ||
  fail "slot 7 does not hold the snapshot's saved game"
cp "$demo/SAVE008.DAT" "$CLI_WORK/eight.DAT"
run "$kestrelmark" --restore 20261214T201000Z_SAVE007 --to 8 --dir "$demo"
expect_status "--restore --to 8" 0
expect_contains "--restore --to 8" "$OUT" "SAVE008.DAT restored from 20261214T201000Z_SAVE007 (the save it replaced recorded as "
kept=$(sed -E 's/.* recorded as ([^)]*)\)$/\1/' <<<"$OUT")
cmp -s "$demo/kestrelmark-journal/$kept/SAVE008.DAT" "$CLI_WORK/eight.DAT" ||
  fail "the save slot 8 held is not in the journal as $kept"
run "$kestrelmark" --history 7 --dir "$demo"
expect_contains "--history 7 after the restore" "$OUT" "5 snapshots"
for bad in "--restore 7" "--restore 7:0" "--to 8 --history 7" "--restore 7:1 --to 201"; do
  # shellcheck disable=SC2086
  run "$kestrelmark" $bad --dir "$demo"
  expect_status "$bad" 2
done
run "$kestrelmark" --restore 7:9 --dir "$demo"
expect_status "--restore 7:9" 1
expect_contains "--restore 7:9" "$ERR" "7:9 names no snapshot: the journal $demo/kestrelmark-journal holds 5 snapshots of slot 7 (savefile), 7:1 to 7:5 (7:-1 the newest; --history 7 lists them)"
cli_finish
