#!/usr/bin/env bash
# Batch runs ended by a signal (TERM, HUP, INT) while they write files under
# temporary names: the run's own temporary files are gone and the run ends
# as the signal says; while they write report files, the files left come in
# whole pairs; temporary files a kill left long ago are removed by a later
# run, fresh ones and everyone else's files stay.
. "$(dirname "$0")/lib.sh"

need_python3

saves=$CLI_WORK/saves
mkdir "$saves"
"$fixture" game "$saves/SAVE001.DAT" 100 100 100 100
"$fixture" comment "$saves/SAVE001.CMT" "Full armies"
for n in $(seq 2 200); do
  slot=$(printf '%03d' "$n")
  cp "$saves/SAVE001.DAT" "$saves/SAVE$slot.DAT"
  cp "$saves/SAVE001.CMT" "$saves/SAVE$slot.CMT"
done
out=$CLI_WORK/out
mkdir "$out"

# A background job of a script starts with SIGINT ignored: this puts the
# default back before it runs the program, as a terminal's job would have it
# (exec: the job's id is the program's, for kill and wait).
with_default_signals() {
  exec python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.execv(sys.argv[1], sys.argv[1:])' "$@"
}

temporaries() { ls -A "$saves" "$out" | grep '\.tmp$'; }

# Every slot holds the same game: each report file is that of slot 1.
reference=$CLI_WORK/reference
mkdir "$reference"
cp "$saves/SAVE001.DAT" "$saves/SAVE001.CMT" "$reference/"
"$kestrelmark" --report 1 --dir "$reference" >/dev/null || fail "--report 1"

# Each frc_vN.txt has its ros_vN.txt and the other way round, both whole.
check_pairs() {
  local file name n
  for file in "$saves"/frc_v*.txt "$saves"/ros_v*.txt; do
    [ -e "$file" ] || continue
    name=$(basename "$file")
    n=${name#???_v}
    n=${n%.txt}
    [ -e "$saves/frc_v$n.txt" ] && [ -e "$saves/ros_v$n.txt" ] || fail "$1: slot $n has only $name"
    cmp -s "$file" "$reference/${name%%_*}_v1.txt" || fail "$1: $name is not whole"
  done
}

for signal in TERM HUP INT; do
  number=$(kill -l "$signal")
  for command in "--report all" "--report all --format csv" "--report all --format json -o $out/campaign.json"; do
    interrupted=0
    for try in 1 2 3 4 5 6 7 8; do
      # shellcheck disable=SC2086
      with_default_signals "$kestrelmark" $command --dir "$saves" >/dev/null 2>&1 &
      pid=$!
      # The moment a temporary file (or a text report) is there, the signal.
      until [ -n "$(temporaries)" ] || [ -e "$saves/frc_v2.txt" ] || ! kill -0 "$pid" 2>/dev/null; do :; done
      kill -s "$signal" "$pid" 2>/dev/null
      wait "$pid"
      status=$?
      [ -z "$(temporaries)" ] || fail "$command, SIG$signal (status $status, try $try): left $(temporaries | tr '\n' ' ')"
      check_pairs "$command, SIG$signal (status $status, try $try)"
      rm -f "$saves"/frc_v*.txt "$saves"/ros_v*.txt
      case $status in
        0) ;;
        $((128 + number))) interrupted=$((interrupted + 1)) ;;
        *) fail "$command, SIG$signal: status $status, expected $((128 + number))" ;;
      esac
      [ "$interrupted" -ge 2 ] && break
    done
    [ "$interrupted" -gt 0 ] || fail "$command: SIG$signal never came while a file was written"
  done
done

# Leftovers of a kill that could not be caught: removed once older than ten
# minutes by a later run writing there; never listed, never reported.
stale=.frc_v9.csv.kestrel-0123456789abcdef.tmp
fresh=.ros_v9.csv.kestrel-fedcba9876543210.tmp
for name in "$stale" "$fresh" .notes.tmp; do echo x >"$saves/$name"; done
touch -d '11 minutes ago' "$saves/$stale" "$saves/.notes.tmp"
cp "$saves/SAVE001.CMT" "$saves/.SAVE201.CMT.kestrel-0123456789abcdef.tmp"
run "$kestrelmark" --list --dir "$saves"
expect_equal "--list beside temporary files: slots" "$(grep -c . <<<"$OUT")" 200
[ -e "$saves/$stale" ] || fail "--list, which writes nothing, removed a stale temporary file"
run "$kestrelmark" --report 1 --format csv --dir "$saves"
expect_status "--report 1 --format csv" 0
[ -e "$saves/$stale" ] && fail "a stale temporary file was left"
[ -e "$saves/$fresh" ] || fail "a fresh temporary file (perhaps another run's) was removed"
[ -e "$saves/.notes.tmp" ] || fail "a file not of the program's own naming was removed"

cli_finish
