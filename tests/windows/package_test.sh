#!/usr/bin/env bash
# The Windows zip as a new user gets it: cpack -G ZIP makes
# kestrelmark-VERSION-windows-x86_64.zip holding kestrelmark.exe, the README
# and the demo saves; unpacked, the exe lists the demo saves as the Linux
# build does, and started in the demo folder under Wine it shows the list
# and quits with Esc.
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
want=$( (echo "./$name/README.md"; echo "./$name/kestrelmark.exe";
  cd "$WIN_LINUX_BUILD" && find demo-saves -type f | sed "s|^|./$name/|") | sort)
[ "$listing" = "$want" ] || { diff <(echo "$want") <(echo "$listing") >&2; fail "the zip holds other files (>) than the exe, README and demo saves (<)"; }
exe=$unpacked/$name/kestrelmark.exe
cmp "$unpacked/$name/README.md" "$here/../../README.md" || fail "the README in the zip is not the project's"
pass "$name.zip holds kestrelmark.exe, README.md and the demo saves"

# Nothing beside it: only DLLs every Windows has.
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  [ "$dlls" = "kernel32.dll msvcrt.dll " ] || fail "kestrelmark.exe needs $dlls"
  pass "kestrelmark.exe needs only kernel32.dll and msvcrt.dll"
fi

[ "$(wine "$exe" --list --dir "$unpacked/$name/demo-saves")" = "$("$LINUX_PROGRAM" --list --dir "$WIN_LINUX_BUILD/demo-saves")" ] ||
  fail "--list of the demo saves differs from the Linux build's"
pass "the unpacked exe lists the demo saves as the Linux build does"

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
pass "the unpacked exe started in the demo folder shows its list and quits with Esc"
