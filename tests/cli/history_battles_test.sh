#!/usr/bin/env bash
# Battles told apart, on fixture journals of the shapes a real save folder
# takes (make_fixture battle-case): a slot reused for another battle told as
# two histories in every format, an e-mail game and a campaign over two
# slots told as one, unrelated slots apart, the same units under other
# leaders apart; --compare of two different battles says so and still
# compares.
. "$(dirname "$0")/lib.sh"
need_python3

journal_of() { # CASE: a folder holding that case's journal
  local folder=$CLI_WORK/$1
  mkdir -p "$folder"
  run "$fixture" battle-case "$folder/kestrelmark-journal" "$1"
  expect_status "make_fixture battle-case $1" 0
  echo "$folder"
}

# json_check WHAT PYTHON-EXPRESSION: the expression of the document in $OUT ("d") holds.
json_check() {
  python3 -c 'import json, sys; d = json.loads(sys.stdin.read()); sys.exit(0 if eval(sys.argv[1]) else 1)' "$2" \
    <<<"$OUT" || fail "$1: $2 does not hold"
}

# --- A slot reused: two battles, each of its own, in every format. ---
reused=$(journal_of reused-slot)
run "$kestrelmark" --history 7 --dir "$reused"
expect_status "--history 7 of a reused slot" 0
expect_contains "reused, text" "$OUT" "Campaign history of slot 7 (Savefile), 5 snapshots, 2 battles

Battle 1 of 2: slot 7, snapshots 1 to 3: Ortona
   1  2026-12-01T01:00:00Z  Ortona"
expect_contains "reused, text" "$OUT" "Battle 2 of 2: slot 7, snapshots 4 to 5: Kursk
   4  2026-12-01T04:00:00Z  Kursk
   5  2026-12-01T05:00:00Z  Kursk

Side 1 units: experience in snapshots 4 to 5"
case "$OUT" in *gone*) fail "reused, text: an entry gone where the slot was saved over: $OUT" ;; esac

run "$kestrelmark" --history 7 --format json --dir "$reused"
expect_status "reused, json" 0
json_check "reused, json" 'd["slot"] == 7 and [b["battle"] for b in d["battles"]] == [1, 2]'
json_check "reused, json" '[b["title"] for b in d["battles"]] == ["Ortona", "Kursk"]'
json_check "reused, json" '[[s["number"] for s in b["snapshots"]] for b in d["battles"]] == [[1, 2, 3], [4, 5]]'
# No history runs from one battle into the other: each timeline is of its
# battle's snapshots, and the second battle has none of the first's units.
json_check "reused, json" 'all(len(e["timeline"]) == len(b["snapshots"]) for b in d["battles"] for s in b["sides"] for e in s["units"] + s["leaders"])'
json_check "reused, json" 'not any(e["name"].startswith("Cdn") for s in d["battles"][1]["sides"] for e in s["units"])'

run "$kestrelmark" --history 7 --format csv --dir "$reused"
expect_status "reused, csv" 0
expect_contains "reused, csv" "$OUT" "battle,snapshot,recorded,side,kind,history,name,index,"
expect_contains "reused, csv" "$OUT" "
2,20261201T040000Z_SAVE007,2026-12-01T04:00:00Z,1,unit,1,KG 1,1,"

run "$kestrelmark" --history 7 --format markdown --dir "$reused"
expect_status "reused, markdown" 0
expect_contains "reused, markdown" "$OUT" "## Campaign history of slot 7, Savefile edition, 5 snapshots, 2 battles"
expect_contains "reused, markdown" "$OUT" "### Battle 2 of 2: slot 7, snapshots 4 to 5: Kursk"
expect_contains "reused, markdown" "$OUT" "#### Side 2"

run "$kestrelmark" --history 7 --format html --dir "$reused"
expect_status "reused, html" 0
expect_contains "reused, html" "$OUT" '"battles":[{"battle":1,"title":"Ortona"'

# --- One story: an e-mail game's turns, and a campaign over two slots. ---
email=$(journal_of email-game)
run "$kestrelmark" --edition email --history 1 --dir "$email"
expect_status "--history 1 of an e-mail game" 0
expect_contains "e-mail game" "$OUT" "Campaign history of slot 1 (E-mail), 6 snapshots
"
case "$OUT" in *Battle*) fail "e-mail game: told as more than one battle: $OUT" ;; esac

campaign=$(journal_of campaign-slots)
run "$kestrelmark" --history 3-4 --format json --dir "$campaign"
expect_status "--history 3-4 of a campaign" 0
json_check "campaign, json" '"battles" not in d and d["slots"] == [3, 4] and len(d["snapshots"]) == 4'

opponents=$(journal_of new-opponents)
run "$kestrelmark" --history 3-4 --format json --dir "$opponents"
expect_status "--history 3-4, new opponents" 0
json_check "new opponents, json" '"battles" not in d and "force_starts" not in d["sides"][0] and d["sides"][1]["force_starts"] == [0, 2, 3]'

# --- The slot saved over by the same order of battle bought again: the
# same units, other leaders. Two battles, no leader gone, and --compare of
# the two by their references says they differ. ---
again=$(journal_of same-units-again)
run "$kestrelmark" --history 7 --dir "$again"
expect_status "--history 7, the same units again" 0
expect_contains "same units again" "$OUT" "Campaign history of slot 7 (Savefile), 5 snapshots, 2 battles"
expect_contains "same units again" "$OUT" "Battle 2 of 2: slot 7, snapshots 4 to 5: Ortona again"
case "$OUT" in *gone*) fail "same units again: a leader gone where the slot was saved over: $OUT" ;; esac
run "$kestrelmark" --compare 7:3 7:4 --dir "$again"
expect_status "--compare 7:3 7:4, the same units again" 0
expect_equal "--compare 7:3 7:4, the same units again: stderr" "$ERR" "kestrelmark: before and after do not \
continue each other (side 1: 0 of 12 leaders matched, side 2: 0 of 10 leaders): they seem to be different battles
"

# --- Unrelated slots saved turn about: apart, each its own slot's. ---
unrelated=$(journal_of unrelated-slots)
for slots in 1-2 all; do
  run "$kestrelmark" --history "$slots" --dir "$unrelated"
  expect_status "--history $slots of unrelated slots" 0
  expect_contains "unrelated, $slots" "$OUT" "Campaign history of slots 1-2 (Savefile), 5 snapshots, 2 battles"
  expect_contains "unrelated, $slots" "$OUT" "Battle 1 of 2: slot 1, 3 snapshots from 1 to 5: Ortona
   1  slot   1  2026-12-01T01:00:00Z  Ortona
   3  slot   1  2026-12-01T03:00:00Z  Ortona
   5  slot   1  2026-12-01T05:00:00Z  Ortona"
  expect_contains "unrelated, $slots" "$OUT" "Battle 2 of 2: slot 2, 2 snapshots from 2 to 4: Kursk"
done

# --- --compare of two different battles: said on stderr, in the JSON (and
# so the page) and the Markdown; compared all the same, status 0. ---
ortona=$(ls -d "$reused"/kestrelmark-journal/*T030000Z_SAVE007)/SAVE007.DAT
kursk=$(ls -d "$reused"/kestrelmark-journal/*T040000Z_SAVE007)/SAVE007.DAT
note="before and after do not continue each other (side 1: 0 of 10 units matched, side 2: 0 of 8 units): they seem to be different battles"
for format in text json html markdown; do
  run "$kestrelmark" --compare "$ortona" "$kursk" --format "$format"
  expect_status "--compare of two battles, $format" 0
  expect_equal "--compare of two battles, $format: stderr" "$ERR" "kestrelmark: $note
"
  expect_contains "--compare of two battles, $format" "$OUT" "Cdn 1"
done
run "$kestrelmark" --compare "$ortona" "$kursk" --format json
json_check "--compare of two battles, json" "d['continues'] is False and d['note'] == '$note'"
run "$kestrelmark" --compare "$ortona" "$kursk" --format markdown
expect_contains "--compare of two battles, markdown" "$OUT" "

**Note:** $note.
"
# Two turns of one battle: nothing said.
first=$(ls -d "$reused"/kestrelmark-journal/*T010000Z_SAVE007)/SAVE007.DAT
run "$kestrelmark" --compare "$first" "$ortona" --format json
expect_status "--compare of two turns" 0
expect_equal "--compare of two turns: stderr" "$ERR" ""
json_check "--compare of two turns, json" '"continues" not in d and "note" not in d'

cli_finish
