#!/usr/bin/env bash
# The command line of the built program: usage errors wherever they stand,
# slot lists that say what is wrong, no raw control byte on stderr, write
# errors of --help and --version, and --output: the document in a file,
# byte for byte what stdout gets, an old file kept whole when it cannot be
# replaced.
. "$(dirname "$0")/lib.sh"

demo=$CLI_WORK/demo
make_demo_folder "$demo"
before=$(ls -l --time-style=+ "$demo")

# Usage errors: status 2, the reason on stderr's first line, nothing touched.
while IFS='|' read -r line reason; do
  # shellcheck disable=SC2086
  run "$kestrelmark" $line --dir "$demo"
  expect_status "$line" 2
  expect_equal "$line" "${ERR%%$'\n'*}" "kestrelmark: $reason"
  expect_contains "$line" "$ERR" "usage:"
  expect_equal "$line: stdout" "$OUT" ""
done <<'CASES'
--bogus --version|unknown argument '--bogus'
--version --bogus|unknown argument '--bogus'
--help --bogus|unknown argument '--bogus'
--report all --report 1|--report is given twice
--list --format json --format csv|--format is given twice
--list --edition email --edition scenario|--edition is given twice
--list --dir /|--dir is given twice
--list -o a --output b|--output is given twice
--report 5-3|'5-3' runs backwards; write 3-5
--report 99999999999999999999|no slot 99999999999999999999 (slots are 1 to 200)
--report 201|no slot 201 (slots are 1 to 200)
--report 1-3 --edition email|no slot 3 (slots are 1 to 2)
--report 1 -o out.txt|--output goes with --list, --compare, --history or --report --format json|html
--report 1 --format csv --output out.csv|--output goes with --list, --compare, --history or --report --format json|html
--list --format=csv|--list prints text or json
CASES
expect_equal "usage errors touch nothing" "$(ls -l --time-style=+ "$demo")" "$before"

# A control byte in a bad argument reaches stderr (often a terminal) escaped.
run "$kestrelmark" --report $'7\e]0;title\a' --dir "$demo"
expect_status "--report with an escape sequence" 2
expect_equal "--report with an escape sequence" "${ERR%%$'\n'*}" \
  "kestrelmark: '7\\x1b]0;title\\x07' is not a slot number or range"
run "$kestrelmark" --list --dir "$CLI_WORK/no"$'\e[2J'"where"
expect_equal "a missing --dir with an escape sequence" "$ERR" \
  "kestrelmark: $CLI_WORK/no\\x1b[2Jwhere: no such folder
"

# Write errors of every command that prints: the message with its reason, and status 1.
if [ -w /dev/full ]; then
  for command in --help --version "--list --dir $demo" "--report all --format json --dir $demo"; do
    # shellcheck disable=SC2086
    "$kestrelmark" $command >/dev/full 2>"$CLI_WORK/.err"
    status=$?
    [ "$status" = 1 ] || fail "$command > /dev/full: status $status, expected 1"
    expect_equal "$command > /dev/full" "$(cat "$CLI_WORK/.err")" "kestrelmark: cannot write to the standard output: No space left on device"
  done
else
  echo "skipped: no /dev/full"
fi

# --output: the same bytes as stdout, the file put in place whole.
out=$CLI_WORK/out
mkdir "$out"
for command in "--list" "--list --format json" "--report all --format json" "--report all --format html"; do
  # shellcheck disable=SC2086
  LC_ALL=C.UTF-8 "$kestrelmark" $command --dir "$demo" >"$CLI_WORK/stdout" 2>/dev/null
  echo "an older document" >"$out/doc"
  # shellcheck disable=SC2086
  LC_ALL=C.UTF-8 run "$kestrelmark" $command --dir "$demo" -o "$out/doc"
  expect_status "$command -o FILE" 0
  expect_equal "$command -o FILE: stdout" "$OUT" ""
  cmp -s "$CLI_WORK/stdout" "$out/doc" || fail "$command -o FILE: the file is not stdout's bytes"
  [ -s "$out/doc" ] || fail "$command -o FILE: the file is empty"
done
(cd "$out" && "$kestrelmark" --list --dir "$demo" --output=relative.txt) &&
  cmp -s "$out/relative.txt" <("$kestrelmark" --list --dir "$demo") ||
  fail "--output=FILE relative to the current folder"
# A slot that fails still gives the document, and status 1, as on stdout.
run "$kestrelmark" --report 1,12 --format json --dir "$demo" -o "$out/doc"
expect_status "--output with an empty slot named" 1
grep -q '"slot":1,' "$out/doc" || fail "--output with an empty slot named: slot 1 missing"
expect_equal "no temporary files beside the output" "$(ls -A "$out")" "doc
relative.txt"

# What cannot be replaced stays as it was: a file in a folder the user
# cannot write (tried as nobody, where root can drop its rights). Folders,
# devices, pipes and links: output_places_test.sh.
as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$CLI_WORK" && chmod -R a+rX,u+w "$demo"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${as_user[@]}" true 2>/dev/null || as_user=(skip)
fi
if [ "${as_user[*]}" = skip ]; then
  echo "skipped: --output in a read-only folder (root, and privileges cannot be dropped)"
else
  locked=$CLI_WORK/locked
  mkdir "$locked" && echo "yesterday's listing" >"$locked/slots.txt" && chmod 555 "$locked"
  run "${as_user[@]}" "$kestrelmark" --list --dir "$demo" -o "$locked/slots.txt"
  expect_status "--output in a read-only folder" 1
  expect_contains "--output in a read-only folder" "$ERR" "kestrelmark: $locked/slots.txt: cannot create: Permission denied"
  expect_equal "--output in a read-only folder keeps the old file" "$(cat "$locked/slots.txt")" "yesterday's listing"
  expect_equal "--output in a read-only folder: nothing beside it" "$(ls -A "$locked")" "slots.txt"
  chmod 755 "$locked"
  # A read-only file in a folder the user may write: refused as the
  # shell's > refuses it, though a rename could replace it.
  open=$CLI_WORK/open
  mkdir "$open" && echo "yesterday's listing" >"$open/slots.json" && chmod 444 "$open/slots.json"
  chown 65534:65534 "$open" 2>/dev/null || chmod 777 "$open"
  for command in "--list --format json" "--report 1 --format json" "--compare 1 2"; do
    # shellcheck disable=SC2086
    run "${as_user[@]}" "$kestrelmark" $command --dir "$demo" -o "$open/slots.json"
    expect_status "--output onto a read-only file ($command)" 1
    expect_equal "--output onto a read-only file ($command): one line" "$ERR" \
      "kestrelmark: $open/slots.json: cannot create: Permission denied
"
    expect_equal "--output onto a read-only file ($command): stdout" "$OUT" ""
    expect_equal "--output onto a read-only file ($command) keeps it" "$(cat "$open/slots.json")" "yesterday's listing"
    expect_equal "--output onto a read-only file ($command): nothing beside it" "$(ls -A "$open")" "slots.json"
  done
fi

cli_finish
