#!/usr/bin/env bash
# kestrelmark.exe's batch commands under Wine, without a console, in a folder
# whose name is not ASCII (the command line comes in as UTF-16): --list,
# --report and their messages as the same UTF-8 bytes as the Linux build's,
# in a file and in a pipe; the report files byte for byte; --compare; --help,
# --version and a missing folder's message.
#   batch_test.sh PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD

here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh" "$@"
. "$here/../terminal/program_lib.sh"
win_need_linux_build

name='Kampagne Café Über 戦'
for side in linux windows; do
  dir=$TERM_TEST_DIR/$side/$name
  mkdir -p "$dir"
  km_comment "$dir" 1 "Twenty-one units"
  km_game "$dir" 1 21 0 20 1
  km_comment "$dir" 3 $'Caf\x82 at Saint-L\x93 \xcd\xb0'
  km_game "$dir" 3 3 2 1 1
done
linux_dir=$TERM_TEST_DIR/linux/$name
windows_dir=$TERM_TEST_DIR/windows/$name
out=$TERM_TEST_DIR/out
mkdir -p "$out"

# same COMMAND...: the Windows and the Linux program give the same stdout
# (to a file), stderr and status for the same arguments, {} standing for
# each one's folder.
same() {
  local args_w=() args_l=() arg
  for arg in "$@"; do
    args_w+=("${arg//\{\}/$windows_dir}")
    args_l+=("${arg//\{\}/$linux_dir}")
  done
  wine "$WIN_PROGRAM" "${args_w[@]}" > "$out/w.out" 2> "$out/w.err" < /dev/null
  echo $? > "$out/w.status"
  "$LINUX_PROGRAM" "${args_l[@]}" > "$out/l.out" 2> "$out/l.err" < /dev/null
  echo $? > "$out/l.status"
  sed -i "s|$windows_dir|{}|g" "$out/w.err"
  sed -i "s|$linux_dir|{}|g" "$out/l.err"
  for part in out err status; do
    cmp -s "$out/w.$part" "$out/l.$part" || {
      diff "$out/l.$part" "$out/w.$part" >&2
      fail "kestrelmark $*: the Windows build's std$part (>) is not the Linux build's (<)"
    }
  done
}

# --help as the Linux build's, but for where the manual is and what the
# screen is shown in; every line within 80 columns. Without a console the
# interactive program says it needs a console window.
diff <("$LINUX_PROGRAM" --help | sed '$d; s/in the terminal:$/in the console window:/') \
  <(wine "$WIN_PROGRAM" --help | sed '$d') >&2 ||
  fail "--help of the Windows build (>) is not the Linux build's (<)"
[ "$("$LINUX_PROGRAM" --help | tail -n 1)" = "More in the manual: man kestrelmark" ] ||
  fail "--help on Linux does not end by naming man kestrelmark"
[ "$(wine "$WIN_PROGRAM" --help | tail -n 1)" = "More in the manual: kestrelmark-manual.txt, beside kestrelmark.exe" ] ||
  fail "--help on Windows does not end by naming the manual beside the exe"
wide=$(wine "$WIN_PROGRAM" --help | awk 'length($0) > 80')
[ -z "$wide" ] || fail "--help on Windows has lines wider than 80 columns: $wide"
wine "$WIN_PROGRAM" < /dev/null > /dev/null 2> "$out/w.err"
[ "$(cat "$out/w.err")" = "kestrelmark: the interactive program needs a console window (--report and --list work without one)" ] ||
  fail "the interactive program without a console: $(cat "$out/w.err")"
same --version
same --list --dir {}
grep -qF "Café at Saint-Lô ═░" "$out/w.out" || fail "--list does not show the code page 437 title in UTF-8"
[ "$(wine "$WIN_PROGRAM" --list --dir "$windows_dir" | od -An -tx1)" = "$(od -An -tx1 < "$out/l.out")" ] ||
  fail "--list into a pipe differs from the Linux build's"
pass "--help (but for where the manual is), --version and --list (into a file and a pipe) as the Linux build's bytes"

same --report 1,3 --dir {}
for report in frc_v1.txt ros_v1.txt frc_v3.txt ros_v3.txt; do
  cmp "$linux_dir/$report" "$windows_dir/$report" || fail "$report differs from the Linux build's"
done
pass "--report in a folder named '$name': messages and report files as on Linux"

# The command line as on Linux: usage errors wherever they stand, and what
# is wrong with a slot list.
for line in "--version --bogus" "--report all --report 1" "--report 5-3" \
  "--report 99999999999999999999" "--report 1 --format csv -o x.csv"; do
  # shellcheck disable=SC2086
  same $line --dir {}
  [ "$(cat "$out/w.status")" = 2 ] || fail "kestrelmark $line: status $(cat "$out/w.status"), expected 2"
done
pass "usage errors wherever they stand, with the reasons of the Linux build"

# --output: the file holds stdout's bytes, which are the Linux build's.
for command in "--list" "--list --format json" "--report 1,3 --format json"; do
  # shellcheck disable=SC2086
  same $command --dir {}
  echo "an older document" > "$out/w.doc"
  # shellcheck disable=SC2086
  wine "$WIN_PROGRAM" $command --dir "$windows_dir" -o "$out/w.doc" > "$out/w.stdout" < /dev/null
  status=$?
  [ "$status" = 0 ] || fail "kestrelmark $command -o FILE: status $status"
  [ -s "$out/w.stdout" ] && fail "kestrelmark $command -o FILE printed on stdout"
  cmp "$out/l.out" "$out/w.doc" || fail "kestrelmark $command -o FILE: the file is not stdout's bytes"
done
mkdir "$out/folder"
wine "$WIN_PROGRAM" --list --dir "$windows_dir" -o "$out/folder" > /dev/null 2> "$out/w.err" < /dev/null
status=$?
[ "$status" = 1 ] || fail "--output onto a folder: status $status, expected 1"
grep -qF "cannot create: it is a directory" "$out/w.err" || fail "--output onto a folder: $(cat "$out/w.err")"
[ -d "$out/folder" ] || fail "--output onto a folder: the folder is gone"
[ -z "$(ls -A "$out" | grep '\.tmp$')" ] || fail "--output left a temporary file: $(ls -A "$out")"
pass "--output: the file holds the bytes of stdout and of the Linux build; a folder in its place stays"

# The devices: NUL takes the document and no file of that name appears;
# CON shows it in the console window, as characters, not UTF-8 bytes.
(cd "$out" && wine "$WIN_PROGRAM" --list --dir "$windows_dir" -o NUL > "$out/w.stdout" 2> "$out/w.err" < /dev/null)
status=$?
[ "$status" = 0 ] || fail "--output NUL: status $status: $(cat "$out/w.err")"
[ -s "$out/w.stdout" ] && fail "--output NUL printed on stdout"
ls -A "$out" | grep -qi '^nul' && fail "--output NUL made a file: $(ls -A "$out")"
win_start con 80 25 "$WIN_PROGRAM" --list --dir "$windows_dir" -o CON
[ "$(term_wait_dead con)" = 0 ] || fail "--output CON: status $(cat "$TERM_TEST_DIR/status.con")"
term_screen con | grep -qF "Café at Saint-Lô ═░" || fail "--output CON: the listing is not in the console window: $(term_screen con)"
pass "--output NUL and CON: the devices take the document, status 0"

if [ -w /dev/full ]; then
  for command in --help --version; do
    wine "$WIN_PROGRAM" $command > /dev/full 2> "$out/w.err" < /dev/null
    status=$?
    [ "$status" = 1 ] || fail "$command > /dev/full: status $status, expected 1"
    grep -qF "cannot write to the standard output" "$out/w.err" || fail "$command > /dev/full: $(cat "$out/w.err")"
  done
  pass "--help and --version into a full disk: the message and status 1"
fi

same --list --dir "{}/missing"
[ "$(cat "$out/w.status")" = 2 ] || fail "a missing folder gives status $(cat "$out/w.status"), expected 2"
grep -qF "$name" "$out/w.err" || grep -qF "{}" "$out/w.err" || fail "the message does not name the folder"
pass "a missing folder: the same message and status 2"

# A reader that closes the pipe early ends the program quietly, with the
# status a shell shows for SIGPIPE on Linux (the document is larger than a
# pipe holds, so the program is still writing when head has gone).
for side in linux windows; do
  dir=$TERM_TEST_DIR/$side/many
  mkdir -p "$dir"
  for slot in 1 2 3; do
    km_comment "$dir" "$slot" "Full armies $slot"
    km_game "$dir" "$slot" 100 100 100 100
  done
done
for side in linux windows; do
  if [ "$side" = linux ]; then runner=("$LINUX_PROGRAM"); else runner=(wine "$WIN_PROGRAM"); fi
  for command in "--report all --format json"; do
    # shellcheck disable=SC2086
    "${runner[@]}" $command --dir "$TERM_TEST_DIR/$side/many" 2> "$out/closed.err" < /dev/null | head -c 20 > "$out/closed.out"
    statuses="${PIPESTATUS[0]}"
    [ "$(wc -c < "$out/closed.out")" -le 20 ] || fail "head read more than it asked for"
    [ ! -s "$out/closed.err" ] || fail "$side: $command into a pipe closed early says: $(cat "$out/closed.err")"
    [ "$statuses" = 141 ] || fail "$side: $command into a pipe closed early ends with status $statuses, expected 141"
  done
done
pass "a pipe closed early ends the JSON report quietly with status 141, as on Linux"

# --compare: the text and the JSON the same bytes as the Linux build's, for
# two slots and for a file named relative to the current folder (not to
# --dir), and the same message for a file that is not there.
same --compare 1 3 --dir {}
same --compare 3 1 --format json --dir {}
for side in linux windows; do
  cp "$TERM_TEST_DIR/$side/$name/SAVE003.DAT" "$TERM_TEST_DIR/$side/kept 3.dat"
done
for arguments in "kept 3.dat|3" "kept 3.dat|1" "missing.dat|1"; do
  a=${arguments%|*}
  b=${arguments#*|}
  (cd "$TERM_TEST_DIR/windows" && wine "$WIN_PROGRAM" --compare "$a" "$b" --format json --dir "$name" \
    > "$out/w.out" 2> "$out/w.err" < /dev/null; echo $? > "$out/w.status")
  (cd "$TERM_TEST_DIR/linux" && "$LINUX_PROGRAM" --compare "$a" "$b" --format json --dir "$name" \
    > "$out/l.out" 2> "$out/l.err" < /dev/null; echo $? > "$out/l.status")
  for part in out err status; do
    cmp -s "$out/w.$part" "$out/l.$part" || {
      diff "$out/l.$part" "$out/w.$part" >&2
      fail "kestrelmark --compare '$a' $b: the Windows build's std$part (>) is not the Linux build's (<)"
    }
  done
done
grep -qF '"file":"missing.dat"' "$out/w.out" && fail "a missing file was compared"
[ "$(cat "$out/w.status")" = 1 ] || fail "--compare of a missing file gives status $(cat "$out/w.status"), expected 1"
pass "--compare of slots and of a file as the Linux build's bytes"

# In a console the text is the same characters.
s=console-list
win_start "$s" 80 25 "$WIN_PROGRAM" --list --dir "$windows_dir"
[ "$(term_wait_dead "$s")" = 0 ] || fail "--list in a console did not end with status 0"
term_history "$s" | grep -qF "Café at Saint-Lô ═░" || fail "--list in a console does not show the title's characters"
s=console-missing
win_start "$s" 80 25 "$WIN_PROGRAM" --list --dir "$windows_dir/missing"
[ "$(term_wait_dead "$s")" = 2 ] || fail "a missing folder in a console did not end with status 2"
# (the console breaks the long line where it wraps, and the capture drops the
# blanks at a row's end: compared without line ends and blanks)
term_history "$s" | tr -d '\n ' | grep -qF "$(printf '%s' "kestrelmark: $windows_dir/missing: no such folder" | tr -d ' ')" ||
  fail "the missing folder's message in a console does not show its name"
pass "--list and a message in a console show the same characters"

# A folder deeper than MAX_PATH (260 characters): every command finds its
# slots there (--record found none, its listing being the C runtime's); and
# a --dir ending in a backslash before the closing quote, which arrives as
# a trailing '"', is that folder.
deep=$TERM_TEST_DIR/deep
for part in $(printf 'a%.0s' {1..60}) $(printf 'b%.0s' {1..60}) $(printf 'c%.0s' {1..60}) $(printf 'd%.0s' {1..60}); do
  deep=$deep/$part
done
mkdir -p "$deep" && cp "$windows_dir"/SAVE00[13].* "$deep"/
deep_windows="Z:${deep//\//\\}"
[ ${#deep_windows} -gt 260 ] || fail "the deep folder is only ${#deep_windows} characters"
wine "$WIN_PROGRAM" --record --dir "$deep_windows" > "$out/w.out" 2> "$out/w.err" < /dev/null
[ "$?" = 0 ] && [ "$(tail -n 1 "$out/w.out")" = "2 snapshots made, 0 slots unchanged" ] ||
  fail "--record in a folder of ${#deep_windows} characters: $(cat "$out/w.out" "$out/w.err")"
wine "$WIN_PROGRAM" --history 3 --dir "$deep_windows" > "$out/w.out" 2> "$out/w.err" < /dev/null
[ "$?" = 0 ] && grep -q "^Campaign history of slot 3" "$out/w.out" || fail "--history in the deep folder: $(cat "$out/w.err")"
wine "$WIN_PROGRAM" --report all --format csv --dir "$deep_windows" > "$out/w.out" 2> "$out/w.err" < /dev/null
[ "$?" = 0 ] && [ -s "$deep/frc_v3.csv" ] || fail "--report all --format csv in the deep folder: $(cat "$out/w.err")"
wine "$WIN_PROGRAM" --verify --dir "$deep_windows" > "$out/w.out" 2> "$out/w.err" < /dev/null
[ "$?" = 0 ] && [ "$(cat "$out/w.out")" = "2 snapshots verified, 0 damaged" ] || fail "--verify in the deep folder: $(cat "$out/w.out" "$out/w.err")"
wine "$WIN_PROGRAM" --list --dir "Z:${windows_dir//\//\\}\"" > "$out/w.out" 2> "$out/w.err" < /dev/null
[ "$?" = 0 ] && grep -qF "Café at Saint-Lô" "$out/w.out" || fail "--dir with a trailing quote: $(cat "$out/w.err")"
pass "a folder of ${#deep_windows} characters and a --dir ending in \\\" work as any other"
