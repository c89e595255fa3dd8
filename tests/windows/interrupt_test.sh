#!/usr/bin/env bash
# kestrelmark.exe in a console under Wine, ended by Ctrl+C while --report
# all writes the files of 200 slots: it ends with status 130,
# as on Linux; the report files it leaves come in whole pairs, each the
# slot's report as a finished run writes it; the run's own temporary files
# (--format csv) are gone. (Ctrl+Break takes the same way in the program;
# Wine's console cannot send it: GenerateConsoleCtrlEvent fails for it, and
# the terminal's ^\ is SIGQUIT, which ends Wine itself.)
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
# Every slot holds the same game: each report file is the Linux build's of slot 1.
reference=$TERM_TEST_DIR/reference
mkdir -p "$reference"
cp "$saves/SAVE001.DAT" "$saves/SAVE001.CMT" "$reference/"
"$LINUX_PROGRAM" --report 1 --dir "$reference" >/dev/null || fail "the Linux build's --report 1"
"$LINUX_PROGRAM" --report 1 --format csv --dir "$reference" >/dev/null || fail "the Linux build's --report 1 --format csv"

temporaries() { ls -A "$saves" | grep '\.tmp$'; }

# check_pairs EXT WHAT: each frc_vN.EXT has its ros_vN.EXT and the other way
# round, both whole; says how many pairs there are.
check_pairs() {
  local ext=$1 what=$2 file n pairs=0
  for file in "$saves"/frc_v*."$ext" "$saves"/ros_v*."$ext"; do
    [ -e "$file" ] || continue
    n=$(basename "$file")
    n=${n#???_v}
    n=${n%."$ext"}
    [ -e "$saves/frc_v$n.$ext" ] && [ -e "$saves/ros_v$n.$ext" ] || fail "$what: slot $n has only $(basename "$file")"
    cmp -s "$file" "$reference/$(basename "$file" | sed "s/_v$n\./_v1./")" || fail "$what: $(basename "$file") is not whole"
    case $file in */frc_v*) pairs=$((pairs + 1)) ;; esac
  done
  echo "$pairs"
}

# The break while files are being written (a few pairs there, most to come).
for format in text csv; do
  case="Ctrl+C during --report all --format $format"
  ext=$format
  [ "$format" = text ] && ext=txt
  interrupted=0
  for try in 1 2 3 4 5 6; do
    s=interrupt-$format-$try
    rm -f "$saves"/frc_* "$saves"/ros_*
    win_start "$s" 80 25 "$WIN_PROGRAM" --report all --format "$format" --dir "$saves"
    deadline=$((SECONDS + TERM_WAIT_LIMIT))
    until [ "$(ls "$saves" | grep -c "^ros_v.*\.$ext\$")" -ge 3 ] || [ -s "$TERM_TEST_DIR/status.$s" ]; do
      [ "$SECONDS" -lt "$deadline" ] || fail "$case: no report files came"
    done
    term_send "$s" C-c
    status=$(term_wait_dead "$s")
    [ -z "$(temporaries)" ] || fail "$case (status $status) left $(temporaries | tr '\n' ' ')"
    pairs=$(check_pairs "$ext" "$case") || exit 1
    if [ "$pairs" -lt 200 ]; then
      [ "$status" = 130 ] || fail "$case: status $status after $pairs of 200 slots, expected 130"
      interrupted=$((interrupted + 1))
    else
      [ "$status" = 0 ] || fail "$case: status $status after all 200 slots"
    fi
    [ "$interrupted" -ge 2 ] && break
  done
  [ "$interrupted" -gt 0 ] || fail "$case never came while the files were written"
  pass "$case: status 130, whole pairs only, no temporary file ($interrupted runs)"
done
