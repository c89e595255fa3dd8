#!/usr/bin/env bash
# The data formats of the built program on saved games the fixture writer
# makes: full armies, awkward names, a saved game cut short and one with an
# id letter beyond code 255 among them, in two editions. data_check.py reads
# the JSON and CSV back with Python's json and csv modules and compares them
# with the saved games' bytes and the text reports; this script checks what
# reaches the folder, stdout and stderr, and the usage errors.
. "$(dirname "$0")/lib.sh"

need_python3

saves=$CLI_WORK/saves
mkdir "$saves"
"$fixture" game "$saves/SAVE001.DAT" 100 100 100 100
"$fixture" comment "$saves/SAVE001.CMT" "Full armies, both sides"
"$fixture" awkward "$saves/save002.dat"
"$fixture" comment "$saves/save002.cmt" $'Comma, "quote" and caf\x82'
"$fixture" awkward "$saves/SAVE003.DAT"
head -c 27150 "$saves/SAVE003.DAT" >"$CLI_WORK/cut" && mv "$CLI_WORK/cut" "$saves/SAVE003.DAT"
"$fixture" comment "$saves/SAVE003.CMT" "Cut short"
"$fixture" awkward "$saves/SAVE004.DAT"
printf '\310' | dd of="$saves/SAVE004.DAT" bs=1 seek=17101 conv=notrunc status=none  # id letter 200
"$fixture" comment "$saves/SAVE004.CMT" "Id letter beyond 255"
"$fixture" comment "$saves/SAVE005.CMT" "Title without a saved game"
: >"$saves/SAVE006.CMT"
"$fixture" awkward "$saves/SAVE006.DAT"
"$fixture" awkward "$saves/SAVE200.DAT"
"$fixture" comment "$saves/SAVE200.CMT" "The last slot"
"$fixture" awkward "$saves/SCEN042.DAT"
"$fixture" comment "$saves/SCEN042.CMT" "A scenario"

before=$(cd "$saves" && ls -l --time-style=+)

run "$kestrelmark" --report all --format json --dir "$saves"
expect_status "--format json" 1
expect_equal "--format json: stderr" "$ERR" "kestrelmark: slot 3: SAVE003.DAT: the field at offset 27200 lies beyond the end of the 27150-byte saved game
kestrelmark: slot 4: SAVE004.DAT: at offset 17101, the id letter 200 gives character code 264, beyond 255
"
expect_equal "--format json writes no file" "$(cd "$saves" && ls -l --time-style=+)" "$before"
json_err=$ERR
json_out=$OUT

# The page holds the same document, escaped, and leaves out the same slots.
run "$kestrelmark" --report all --format html --dir "$saves"
expect_status "--format html" 1
expect_equal "--format html: stderr" "$ERR" "$json_err"
expect_equal "--format html writes no file" "$(cd "$saves" && ls -l --time-style=+)" "$before"
held=$(printf '%s' "$OUT" | python3 -c 'import json, re, sys
page = sys.stdin.read()
data = re.search(r"<script type=\"application/json\" id=\"page-data\">(.*?)</script>", page, re.S).group(1)
print(json.dumps(json.loads(data), sort_keys=True))')
expect_equal "--format html: the document it holds" "$held" \
  "$(printf '%s' "$json_out" | python3 -c 'import json, sys; print(json.dumps(json.load(sys.stdin), sort_keys=True))')"

run "$kestrelmark" --report 5,2 --format csv --dir "$saves"
expect_status "--report 5,2 --format csv" 1
expect_equal "--report 5,2 --format csv" "$OUT" 'frc_v2.csv & ros_v2.csv generated
'
expect_contains "--report 5,2 --format csv" "$ERR" "slot 5 is empty: SAVE005.DAT is missing or empty"

run python3 "$source/tests/cli/data_check.py" "$kestrelmark" "$saves" savefile --bad 3,4
expect_status "data_check.py, saved games" 0
[ "$STATUS" = 0 ] || echo "$OUT" >&2
run python3 "$source/tests/cli/data_check.py" "$kestrelmark" "$saves" scenario
expect_status "data_check.py, scenarios" 0
[ "$STATUS" = 0 ] || echo "$OUT" >&2

# The data runs created the CSV files and, for data_check.py's text run,
# the text reports; nothing else came or went.
after=$(cd "$saves" && ls | grep -v -E '^(frc|ros)_[vs][0-9]+\.(csv|txt)$')
expect_equal "files besides the reports" "$after" "$(cd "$saves" && ls -1 SAVE* save* SCEN*)"
expect_equal "CSV files" "$(cd "$saves" && ls ./*.csv | tr '\n' ' ')" \
  "./frc_s42.csv ./frc_v1.csv ./frc_v2.csv ./frc_v200.csv ./ros_s42.csv ./ros_v1.csv ./ros_v2.csv ./ros_v200.csv "

# Usage errors touch nothing.
listing=$(cd "$saves" && ls -l --time-style=+)
for bad in "--format json" "--format csv --dir $saves" "--report 1 --format xml" \
  "--list --format csv" "--list --format html" "--report 1 --format"; do
  # shellcheck disable=SC2086
  run "$kestrelmark" $bad
  expect_status "$bad" 2
  expect_contains "$bad" "$ERR" "usage:"
done
expect_equal "usage errors touch nothing" "$(cd "$saves" && ls -l --time-style=+)" "$listing"

cli_finish
