#!/usr/bin/env bash
# The Windows zip as a new user gets it: cpack -G ZIP makes
# kestrelmark-VERSION-windows-x86_64.zip holding kestrelmark.exe, a quick
# start (README.txt), the manual as text and the demo saves; the two texts
# have CR LF lines and say what a new user needs, --help names the manual
# beside the exe; unpacked, the exe lists the demo saves as the Linux build
# does; started where it was unpacked it says after its final screen that
# no saved games are there, and started in the demo folder under Wine it
# shows the list and quits with Esc.
#   package_test.sh PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD

here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh" "$@"
. "$here/../terminal/program_lib.sh"
win_need_linux_build
cpack=$(dirname "$(command -v cmake)")/cpack
[ -x "$cpack" ] || fail "no cpack beside cmake"

version=$(sed -n 's/^CPACK_PACKAGE_VERSION:.*=//p;s/^CMAKE_PROJECT_VERSION:.*=//p' "$WIN_BUILD/CMakeCache.txt" | head -n 1)
[ -n "$version" ] || fail "no project version in $WIN_BUILD/CMakeCache.txt"
name=kestrelmark-$version-windows-x86_64
out=$TERM_TEST_DIR/package
"$cpack" -G ZIP --config "$WIN_BUILD/CPackConfig.cmake" -B "$out" >/dev/null || fail "cpack -G ZIP failed"
[ -f "$out/$name.zip" ] || fail "no $name.zip"

unpacked=$TERM_TEST_DIR/unpacked
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$out/$name.zip") || fail "cannot unpack $name.zip"
listing=$(cd "$unpacked" && find . -type f | sort)
want=$( (echo "./$name/README.txt"; echo "./$name/kestrelmark-manual.txt"; echo "./$name/kestrelmark.exe";
  cd "$WIN_LINUX_BUILD" && find demo-saves -type f | sed "s|^|./$name/|") | sort)
[ "$listing" = "$want" ] || { diff <(echo "$want") <(echo "$listing") >&2; fail "the zip holds other files (>) than the exe, README.txt, the manual and the demo saves (<)"; }
exe=$unpacked/$name/kestrelmark.exe
pass "$name.zip holds kestrelmark.exe, README.txt, kestrelmark-manual.txt and the demo saves"

# Both texts: every line ended by CR LF; the quick start in ASCII (Notepad's
# default reading), the manual in UTF-8 with a byte order mark.
readme=$unpacked/$name/README.txt
manual=$unpacked/$name/kestrelmark-manual.txt
for text in "$readme" "$manual"; do
  [ "$(tail -c 2 "$text" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$(basename "$text") does not end with CR LF"
  [ "$(grep -c $'\r$' "$text")" = "$(wc -l < "$text")" ] || fail "$(basename "$text") has lines without CR LF"
  ! tr -d '\r' < "$text" | grep -q $'\r' || fail "$(basename "$text") has a lone CR"
done
LC_ALL=C grep -q '[^ -~'$'\r'']' "$readme" && fail "README.txt holds other characters than printable ASCII"
[ "$(head -c 3 "$manual" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the manual has no UTF-8 byte order mark"
LC_ALL=C grep -q $'[\b\x1b]' "$manual" && fail "the manual holds overstriking or escape sequences"
for heading in NAME SYNOPSIS DESCRIPTION KEYS OPTIONS "EXIT STATUS"; do
  grep -q "^$heading"$'\r$' "$manual" || fail "the manual lacks its $heading section"
done
# The manual speaks of Windows: the console window, Ctrl+Break, closing the
# window and its status, and only of files in the zip; none of the Unix
# build's words.
plain=$(tr -d '\r' < "$manual")
for unix in TERM terminfo SIGTERM SIGHUP "kill(1)" "cron(8)" "standard error" doc/ ".md" "blink bit blinks" terminal "~/"; do
  grep -qF -- "$unix" <<<"$plain" && fail "kestrelmark-manual.txt says '$unix': $(grep -F -- "$unix" <<<"$plain" | head -n 1)"
done
for wanted in "console window" Ctrl+Break "closing the console window" 0xC000013A "THE PC SCREEN IN A CONSOLE WINDOW"; do
  grep -qF -- "$wanted" <<<"$(tr -s ' \n' ' ' <<<"$plain")" || fail "kestrelmark-manual.txt does not say '$wanted'"
done
pass "README.txt and kestrelmark-manual.txt have CR LF lines; the manual is the manual page as text, in Windows words"

# Both texts in Windows words only, within 80 columns; what a user types in
# them works in cmd and PowerShell alike: a program of the current folder
# as .\kestrelmark, the document by -o, never by > (PowerShell's > writes
# other bytes) or a continuation line (^ in cmd, ` in PowerShell).
quick=$(tr -d '\r' < "$readme")
for text in README.txt kestrelmark-manual.txt; do
  [ "$text" = README.txt ] && body=$quick || body=$(sed '1s/^\xef\xbb\xbf//' <<<"$plain")
  wide=$(while IFS= read -r line; do [ ${#line} -le 80 ] || echo "${#line}: $line"; done <<<"$body")
  [ -z "$wide" ] || fail "$text has lines wider than 80 columns: $wide"
  for unix in "symbolic link" "dangling link" "link loop" "named pipe" FIFO unmounted locale look-alike /dev/; do
    grep -qiF -- "$unix" <<<"$(tr -s ' \n' ' ' <<<"$body")" && fail "$text says '$unix'"
  done
  examples=$(sed -n '/^EXAMPLES$/,$p' <<<"$body")
  [ "$text" = README.txt ] && examples=$body
  examples=$(grep -E '^ +(\.\\)?kestrelmark(\.exe)? ' <<<"$examples")
  [ -n "$examples" ] || fail "$text shows no command to type"
  bad=$(grep -vE '^ +\.\\kestrelmark(\.exe)? ' <<<"$examples"; grep -E '[>|^`]' <<<"$examples")
  [ -z "$bad" ] || fail "$text has commands that do not work in both cmd and PowerShell: $bad"
done
for wanted in "SNAPSHOT is" "7:3"; do
  grep -qF -- "$wanted" <<<"$quick" || fail "README.txt does not say what SNAPSHOT is ('$wanted')"
  grep -qF -- "$wanted" <<<"$(tr -s ' \n' ' ' <<<"$plain")" || fail "the manual does not say what SNAPSHOT is ('$wanted')"
done
statuses=$(sed -n '/^EXIT STATUS$/,/^MORE$/p' <<<"$quick")
for command in --report --compare --record --watch --history --verify --restore --output; do
  grep -qF -- "$command" <<<"$statuses" || fail "README.txt's exit statuses do not say those of $command"
done
format_entry=$(sed -n '/^ *--format F$/,/^ *--list Print/p' <<<"$plain" | tr -s ' \n' ' ')
grep -qF -- "--compare: text, json, html or markdown" <<<"$format_entry" ||
  fail "the manual's --format entry does not give --compare's formats: $format_entry"
pass "README.txt and the manual: Windows words, 80 columns, commands for cmd and PowerShell, SNAPSHOT, every command's statuses"

# The quick start: how to run it in the save folder, the demo folder, where
# the reports go, the keys, every option --help names, the exit statuses.
help=$(wine "$exe" --help)
# Its examples of commands on the demo saves, typed into cmd in (a copy of)
# the unpacked folder.
examples=$TERM_TEST_DIR/examples
cp -r "$unpacked/$name" "$examples"
while read -r line; do
  (cd "$examples" && wine cmd.exe /c "$line" > "$TERM_TEST_DIR/example.out" 2>&1 < /dev/null) ||
    fail "README.txt's example '$line' fails in cmd: $(cat "$TERM_TEST_DIR/example.out")"
done < <(sed -n '/^For example/,/^EXIT STATUS/p' <<<"$quick" | grep -E '^ +\.\\kestrelmark\.exe .*--dir demo-saves' | sed 's/^ *//')
[ -s "$examples/battle.html" ] && [ -s "$examples/slot7.csv" ] && [ -s "$examples/campaign.json" ] ||
  fail "README.txt's examples did not write battle.html, slot7.csv and campaign.json: $(ls "$examples")"
[ "$(printf '%s\n' "$help" | tail -n 1)" = "More in the manual: kestrelmark-manual.txt, beside kestrelmark.exe" ] ||
  fail "--help on Windows ends with '$(printf '%s\n' "$help" | tail -n 1)'"
printf '%s\n' "$help" | grep -q 'man kestrelmark' && fail "--help on Windows names man"
for wanted in double-click "--dir demo-saves" "demo-saves" "save folder" frc_v7.txt ros_v7.txt kestrelmark-manual.txt \
  "Down, Up" "PgDn, PgUp" Enter "H or F1" "Esc or Q" Ctrl+C \
  --dir --edition --report --format --list --output --help --version; do
  grep -qF -- "$wanted" <<<"$quick" || fail "README.txt does not say '$wanted'"
done
# The manual beside it names every option --help does.
options=$(printf '%s\n' "$help" | grep -o -- '--[a-z]*' | sort -u)
[ -n "$options" ] || fail "no options in --help"
for option in $options; do
  grep -qF -- "$option" "$manual" || fail "kestrelmark-manual.txt does not name $option, which --help names"
done
for status in 0 1 2 130 141 0xC000013A; do
  grep -qE "^  $status +[a-z]" <<<"$quick" || fail "README.txt does not explain exit status $status"
done
pass "README.txt says how to run it, the demo folder, the report files, the keys, the options and the statuses; the manual names every option; --help names the manual"

# Nothing beside it: only DLLs every Windows has.
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  [ "$dlls" = "bcrypt.dll kernel32.dll msvcrt.dll " ] || fail "kestrelmark.exe needs $dlls"
  pass "kestrelmark.exe needs only bcrypt.dll, kernel32.dll and msvcrt.dll"
fi

[ "$(wine "$exe" --list --dir "$unpacked/$name/demo-saves")" = "$("$LINUX_PROGRAM" --list --dir "$WIN_LINUX_BUILD/demo-saves")" ] ||
  fail "--list of the demo saves differs from the Linux build's"
pass "the unpacked exe lists the demo saves as the Linux build does"

# Started where the zip was unpacked, as by a double-click there: no saved
# games, which it says after the final screen.
s=unpacked-top
top=$unpacked/$name
command=$(printf '%q ' env LANG=C.UTF-8 sh -c \
  'cd "$1" && shift && status_file=$1 && shift && { "$@"; echo $? > "$status_file"; }' sh "$top" \
  "$TERM_TEST_DIR/status.$s" wine "$exe")
term_server_up
term_tmux new-session -d -s "$s" -x 80 -y 25 "$command" || fail "cannot start session $s"
km_wait_list "$s"
term_send "$s" Escape
[ "$(term_wait_dead "$s")" = 0 ] || fail "Esc did not end the exe started where it was unpacked with status 0"
# Wine's path for the folder is its drive Z:, with backslashes; the console
# breaks the long line where it wraps: compared without line ends and blanks.
note="kestrelmark: no saved games found in Z:${top//\//\\} (no SAVE001.CMT ... SAVE200.CMT with a title);"
note+=" start kestrelmark in the game's save folder, or point it there with --dir FOLDER"
term_history "$s" | grep -A 3 -xF "$KM_FAREWELL_ROW" | tr -d '\n ' | grep -qF "$(printf '%s' "$note" | tr -d ' ')" ||
  fail "no line after the final screen saying '$note'"
pass "started where it was unpacked, it says after the final screen that no saved games are there"

# Started in the save folder, as by a double-click on a copy there.
s=unpacked
demo=$unpacked/$name/demo-saves
command=$(printf '%q ' env LANG=C.UTF-8 sh -c \
  'cd "$1" && shift && status_file=$1 && shift && { "$@"; echo $? > "$status_file"; }' sh "$demo" \
  "$TERM_TEST_DIR/status.$s" wine "$exe")
term_server_up
term_tmux new-session -d -s "$s" -x 80 -y 25 "$command" || fail "cannot start session $s"
km_wait_list "$s"
[ "$(term_row "$s" 2)" = "$(km_slot_row 1 'Kharkov counterstroke, March 1943')" ] || fail "the list of the demo saves is not shown"
term_send "$s" Escape
[ "$(term_wait_dead "$s")" = 0 ] || fail "Esc did not end the unpacked exe with status 0"
term_history "$s" | grep -qxF "$KM_FAREWELL_ROW" || fail "no farewell after Esc"
term_history "$s" | grep -qF "no saved games" && fail "the demo folder is said to hold no saved games"
pass "the unpacked exe started in the demo folder shows its list and quits with Esc"
