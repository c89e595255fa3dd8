#!/usr/bin/env bash
# kestrelmark.exe in a console under Wine, ended by Ctrl+C while
# --report all --format csv writes its files under temporary names: the
# run's own temporary files are gone, and it ends as Ctrl+C ends a console
# program.
#   interrupt_test.sh PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD

here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh" "$@"
. "$here/../terminal/program_lib.sh"
win_need_linux_build

saves=$TERM_TEST_DIR/saves
mkdir -p "$saves"
"$KM_FIXTURE" game "$saves/SAVE001.DAT" 100 100 100 100
"$KM_FIXTURE" comment "$saves/SAVE001.CMT" "Full armies"
for n in $(seq 2 200); do
  slot=$(printf '%03d' "$n")
  cp "$saves/SAVE001.DAT" "$saves/SAVE$slot.DAT"
  cp "$saves/SAVE001.CMT" "$saves/SAVE$slot.CMT"
done
temporaries() { ls -A "$saves" | grep '\.tmp$'; }

interrupted=0
for try in 1 2 3 4 5 6; do
  s=interrupt-$try
  rm -f "$saves"/*.csv
  win_start "$s" 80 25 "$WIN_PROGRAM" --report all --format csv --dir "$saves"
  deadline=$((SECONDS + TERM_WAIT_LIMIT))
  until [ -n "$(temporaries)" ] || [ -s "$TERM_TEST_DIR/status.$s" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no temporary file came"
  done
  term_send "$s" C-c
  status=$(term_wait_dead "$s")
  [ -z "$(temporaries)" ] || fail "Ctrl+C (status $status) left $(temporaries | tr '\n' ' ')"
  # Ended by Ctrl+C as the console ends a program (0xC000013A on Windows;
  # Wine gives 0): told from a finished run by the CSV files it wrote.
  written=$(ls "$saves" | grep -c '\.csv$')
  case $status in
    0 | 58) [ "$written" -lt 400 ] && interrupted=$((interrupted + 1)) ;;
    *) fail "status $status after Ctrl+C" ;;
  esac
  [ "$interrupted" -ge 2 ] && break
done
[ "$interrupted" -gt 0 ] || fail "Ctrl+C never came while a file was written"
pass "Ctrl+C during --report all --format csv leaves no temporary file ($interrupted runs ended by it)"
