#!/usr/bin/env bash
# One wording for one cause, under Wine: what kestrelmark.exe says of a file
# it cannot have, for each cause (a file another program holds open, access
# denied, a drive that is not there, no such file or folder, a device) in
# each command that can meet it. A system's error is told in the system's
# own words (FormatMessageW's, asked of the system here), the same in every
# command; a drive that is not there as "no such drive"; what the program
# finds itself in the words the Linux build uses. No line carries the C
# runtime's words.
#   errors_test.sh PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD

here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh" "$@"
. "$here/../terminal/program_lib.sh"
win_need_linux_build

tools=$(dirname "$WIN_CONSOLE_PROBE")
holder=$tools/file_holder.exe
words=$tools/system_words.exe
[ -f "$holder" ] && [ -f "$words" ] || fail "no file_holder.exe or system_words.exe beside the console probe"

base=$TERM_TEST_DIR/errors
mkdir -p "$base"
"$WIN_LINUX_BUILD/tools/make_demo_saves" "$base/seed" >/dev/null || fail "cannot make the demo saves"
snapshot=$(ls "$base/seed/kestrelmark-journal" | grep '_SAVE007$' | sort | head -n 1)
[ -n "$snapshot" ] || fail "the demo journal holds no snapshot of slot 7"

# The system's words for each cause, asked of the system.
system_words() { wine "$words" "$@" </dev/null || fail "system_words $*"; }
held=$(system_words 32)            # ERROR_SHARING_VIOLATION
denied=$(system_words 5)           # ERROR_ACCESS_DENIED
no_path=$(system_words 3)          # ERROR_PATH_NOT_FOUND
not_a_folder=$(system_words 267)   # ERROR_DIRECTORY
lpt1_writing=$(system_words --open-writing LPT1)
con_writing=$(system_words --open-writing CON)
lpt1_reading=$(system_words --open-reading LPT1)
con_reading=$(system_words --open-reading CON)
no_drive="no such drive"
for said in "$held" "$denied" "$no_path" "$not_a_folder" "$lpt1_writing" "$con_writing"; do
  [ -n "$said" ] && [ "$said" != opened ] || fail "the system gave no words for a cause: '$said'"
done
drive=Q
[ -e "$WINEPREFIX/dosdevices/q:" ] && fail "the Wine prefix has a drive Q:, which the test takes for missing"

# The C runtime's words (strerror), which a Windows message never says.
unix_words='No such file or directory|Permission denied|Input/output error|Not a directory|Bad file descriptor|Invalid argument|No such device'

unprivileged=0
if win_unprivileged; then unprivileged=1; fi

failures=()
rows=0
# row CAUSE STATUS STREAM EXPECTED [--hold FILE] [--unprivileged] [--setup SHELL] -- ARG...
# runs kestrelmark ARG... in a fresh copy of the demo saves (folder d, its
# journal d\kestrelmark-journal), from the folder above it, and checks its
# status and that STREAM (err or out) holds the line EXPECTED (a pattern, as
# [[ == ]] takes it; - for no line at all). --hold runs it while another
# program holds FILE without sharing; --unprivileged as a user whom access
# rights stop; --setup runs a shell command in the folder first.
row() {
  local cause=$1 status=$2 stream=$3 expected=$4
  shift 4
  local hold="" unprivileged_row=0 setup=""
  while [ "$1" != -- ]; do
    case $1 in
      --hold) hold=$2; shift 2 ;;
      --unprivileged) unprivileged_row=1; shift ;;
      --setup) setup=$2; shift 2 ;;
      *) fail "row: unknown $1" ;;
    esac
  done
  shift
  if [ "$unprivileged_row" = 1 ] && [ "$unprivileged" = 0 ]; then return; fi
  rows=$((rows + 1))
  local run=$base/run
  rm -rf "$run" && mkdir -p "$run" && cp -R "$base/seed" "$run/d" || fail "cannot copy the demo saves"
  local runner=(wine)
  if [ "$unprivileged_row" = 1 ]; then
    runner=("${WIN_AS_USER[@]}" wine)
    [ "$(id -u)" = 0 ] && chown -R 65534:65534 "$run"
  fi
  [ -z "$setup" ] || (cd "$run" && eval "$setup") || fail "setup '$setup'"
  [ -z "$hold" ] || runner=("${runner[@]}" "$holder" "$hold")
  (cd "$run" && "${runner[@]}" "$WIN_PROGRAM" "$@" >"$base/out" 2>"$base/err" </dev/null)
  local got_status=$? line found=0
  if [ "$expected" = - ]; then
    [ -s "$base/$stream" ] || found=1
  else
    local pattern=${expected//\\/\\\\}  # a backslash is a backslash; * stands for any text
    while IFS= read -r line; do
      # shellcheck disable=SC2053
      [[ $line == $pattern ]] && found=1
    done <"$base/$stream"
  fi
  if [ "$found" = 0 ] || [ "$got_status" != "$status" ]; then
    failures+=("$cause | $* | status $got_status, expected $status
    expected: $expected
    got:      $(sed -n '1,3p' "$base/$stream" | sed '2,$s/^/              /')")
  fi
  if grep -qE "$unix_words" "$base/err" "$base/out"; then
    failures+=("$cause | $* | the C runtime's words: $(grep -hE "$unix_words" "$base/err" "$base/out" | head -n 1)")
  fi
}

# A file another program holds open without sharing: its system's words.
row "held open" 1 err "kestrelmark: slot 7: SAVE007.CMT: cannot open: $held" --hold 'd\SAVE007.CMT' -- --dir d --list
row "held open" 1 err "kestrelmark: slot 7: frc_v7.txt: cannot create: $held" --hold 'd\frc_v7.txt' -- --dir d --report 7
row "held open" 1 err "kestrelmark: slot 7: frc_v7.csv: cannot create: $held" --hold 'd\frc_v7.csv' -- \
  --dir d --report 7 --format csv
row "held open" 1 err "kestrelmark: d\\slots.json: cannot create: $held" --hold 'd\slots.json' -- \
  --dir d --list --format json -o 'd\slots.json'
row "held open" 1 err "kestrelmark: before: slot 7: SAVE007.DAT: cannot open: $held" --hold 'd\SAVE007.DAT' -- \
  --dir d --compare 7 8
row "held open" 1 err "kestrelmark: after: d\\SAVE008.DAT: cannot open: $held" --hold 'd\SAVE008.DAT' -- \
  --dir d --compare 7 'd\SAVE008.DAT'
# (recording and --restore take a save held open for the game still writing it)
row "held open" 1 err "kestrelmark: SAVE007.DAT: another program has it open for writing (the game may be writing it); not recorded" \
  --hold 'd\SAVE007.DAT' -- --dir d --record
row "held open" 1 err "kestrelmark: .kestrelmark-lock: cannot open the lock: $held; nothing recorded" \
  --hold 'd\kestrelmark-journal\.kestrelmark-lock' -- --dir d --record
row "held open" 0 err "kestrelmark: snapshot 1 ($snapshot) left out of the history: snapshot.json: cannot open: $held" \
  --hold "d\\kestrelmark-journal\\$snapshot\\snapshot.json" -- --dir d --history 7
row "held open" 1 out "$snapshot: damaged: SAVE007.DAT: cannot open: $held" \
  --hold "d\\kestrelmark-journal\\$snapshot\\SAVE007.DAT" -- --dir d --verify
row "held open" 1 err "kestrelmark: SAVE007.DAT: another program has it open for writing (the game may be writing it); nothing restored (run it again once the game has saved)" \
  --hold 'd\SAVE007.DAT' -- --dir d --restore 7:1
row "held open" 1 err "kestrelmark: d\\h.html: cannot create: $held" --hold 'd\h.html' -- \
  --dir d --history 7 --format html -o 'd\h.html'

# Access denied: a file or folder the user may not read or write.
row "access denied" 1 err "kestrelmark: d\\slots.json: cannot create: $denied" --unprivileged \
  --setup 'echo old >d/slots.json && chmod 444 d/slots.json' -- --dir d --list --format json -o 'd\slots.json'
row "access denied" 1 err "kestrelmark: slot 7: frc_v7.txt: cannot create: $denied" --unprivileged \
  --setup 'echo old >d/frc_v7.txt && chmod 444 d/frc_v7.txt' -- --dir d --report 7
row "access denied" 1 err "kestrelmark: slot 7: SAVE007.CMT: cannot open: $denied" --unprivileged \
  --setup 'chmod 000 d/SAVE007.CMT' -- --dir d --list
row "access denied" 1 err "kestrelmark: before: slot 7: SAVE007.DAT: cannot open: $denied" --unprivileged \
  --setup 'chmod 000 d/SAVE007.DAT' -- --dir d --compare 7 8
row "access denied" 1 err "kestrelmark: SAVE007.DAT: cannot open: $denied; not recorded" --unprivileged \
  --setup 'chmod 000 d/SAVE007.DAT' -- --dir d --record
row "access denied" 1 err "kestrelmark: d\\kestrelmark-journal: cannot read the journal: $denied" --unprivileged \
  --setup 'chmod 000 d/kestrelmark-journal' -- --dir d --verify
row "access denied" 1 err "kestrelmark: d\\kestrelmark-journal: cannot list: $denied" --unprivileged \
  --setup 'chmod 000 d/kestrelmark-journal' -- --dir d --history 7
row "access denied" 1 err "kestrelmark: the record of a restore stopped part way cannot be read: .kestrelmark-restore.json: cannot look it up: $denied; nothing restored until it is" \
  --unprivileged --setup 'chmod 000 d/kestrelmark-journal' -- --dir d --restore 7:1
row "access denied" 1 err "kestrelmark: SAVE007.DAT: cannot create: $denied; the slot is as it was (--to another slot restores the snapshot beside it)" --unprivileged \
  --setup 'chmod 444 d/SAVE007.DAT' -- --dir d --restore 7:1
row "access denied" 1 err "kestrelmark: d\\kestrelmark-journal: the journal cannot be written, so nothing is watched: .kestrelmark-*.tmp: cannot create the folder: $denied" \
  --unprivileged --setup 'chmod 555 d/kestrelmark-journal' -- --dir d --watch

# A drive that is not there: one wording, whatever the system answered.
row "no such drive" 1 err "kestrelmark: $drive:\\x.json: cannot create: $no_drive" -- --dir d --list -o "$drive:\\x.json"
row "no such drive" 1 err "kestrelmark: $drive:\\sub\\c.md: cannot create: $no_drive" -- \
  --dir d --compare 7 8 --format markdown -o "$drive:\\sub\\c.md"
row "no such drive" 1 err "kestrelmark: before: $drive:\\x.dat: cannot open: $no_drive" -- --dir d --compare "$drive:\\x.dat" 7
row "no such drive" 2 err "kestrelmark: $drive:\\d: $no_drive" -- --dir "$drive:\\d" --list
row "no such drive" 2 err "kestrelmark: $drive:\\: $no_drive" -- --dir "$drive:" --report all
row "no such drive" 1 err "kestrelmark: $drive:\\j: cannot list: $no_drive; nothing recorded" -- --dir d --record --journal "$drive:\\j"
row "no such drive" 1 err "kestrelmark: $drive:\\j: the journal cannot be written, so nothing is watched: $drive:\\: $no_drive" -- \
  --dir d --watch --journal "$drive:\\j"
row "no such drive" 1 err "kestrelmark: $drive:\\a\\j: the journal cannot be written, so nothing is watched: $drive:\\: $no_drive" -- \
  --dir d --watch --journal "$drive:\\a\\j"
row "no such drive" 1 err "kestrelmark: $drive:\\j: cannot read the journal: $no_drive" -- --dir d --verify --journal "$drive:\\j"
row "no such drive" 1 err "kestrelmark: $drive:\\j: cannot list: $no_drive" -- --dir d --history 7 --journal "$drive:\\j"
row "no such drive" 1 err "kestrelmark: $drive:\\j: cannot list: $no_drive; nothing restored" -- \
  --dir d --restore 7:1 --journal "$drive:\\j"

# No such file or folder: the system's words where its error is told, the
# program's own (as on Linux) where it looks for itself.
row "no such file" 1 err "kestrelmark: none\\x.json: cannot create: $no_path" -- --dir d --list -o 'none\x.json'
row "no such file" 1 err "kestrelmark: d\\kestrelmark-journal: cannot read the journal: $no_path" \
  --setup 'rm -r d/kestrelmark-journal' -- --dir d --verify
row "no such file" 1 err "kestrelmark: none: cannot read the journal: $no_path" -- --dir d --verify --journal none
row "no such file" 1 err "kestrelmark: before: none.dat: no such file" -- --dir d --compare none.dat 7
row "no such file" 2 err "kestrelmark: none: no such folder" -- --dir none --list
row "no such file" 1 err "kestrelmark: none\\j: the journal cannot be made: none: no such folder" -- \
  --dir d --record --journal 'none\j'
row "no such file" 1 err "kestrelmark: the journal none holds no snapshot of slot 7 (savefile); --record or --watch makes them" -- \
  --dir d --history 7 --journal none

# A device (there is no console here, and no printer port): written into
# where it opens, else the system's words for opening it; never a folder,
# never a saved game.
row "device" 0 err - -- --dir d --list -o NUL
row "device" 0 err - -- --dir d --report 7 --format json -o 'd\nul.json'
row "device" 1 err "kestrelmark: LPT1: cannot open: $lpt1_writing" -- --dir d --list -o LPT1
row "device" 1 err "kestrelmark: CON: cannot open: $con_writing" -- --dir d --compare 7 8 -o CON
row "device" 1 err "kestrelmark: before: NUL: is not a regular file" -- --dir d --compare NUL 7
row "device" 1 err "kestrelmark: after: LPT1: cannot open: $lpt1_reading" -- --dir d --compare 7 LPT1
row "device" 1 err "kestrelmark: before: CON: cannot open: $con_reading" -- --dir d --compare CON 7
row "device" 1 err "kestrelmark: NUL: cannot list: $not_a_folder; nothing recorded" -- --dir d --record --journal NUL
row "device" 1 err "kestrelmark: LPT1: cannot read the journal: $not_a_folder" -- --dir d --verify --journal LPT1
row "device" 1 err "kestrelmark: CON: cannot list: $not_a_folder" -- --dir d --history 7 --journal CON
row "device" 1 err "kestrelmark: NUL: cannot list: $not_a_folder; nothing restored" -- --dir d --restore 7:1 --journal NUL
row "device" 2 err "kestrelmark: NUL: not a folder" -- --dir NUL --list
row "device" 2 err "kestrelmark: d\\LPT1: not a folder" -- --dir 'd\LPT1' --report all

if [ ${#failures[@]} -gt 0 ]; then
  printf '%s\n' "${failures[@]}" >&2
  fail "${#failures[@]} of the $rows cases did not say what was expected (above)"
fi
[ "$unprivileged" = 1 ] || echo "the cases of access denied were left out (see above)"
pass "$rows cases: each cause in one wording in every command, the system's own for its errors"

# The interactive program's line on stderr, once the console is put back:
# the same words, with the error's number.
saves=$base/interactive
cp -R "$base/seed" "$saves" || fail "cannot copy the demo saves"
s=interactive-held
win_start "$s" 80 25 "$holder" "Z:${saves//\//\\}\\frc_v1.txt" "$WIN_PROGRAM" --dir "$saves"
km_wait_list "$s"
term_send "$s" Enter
[ "$(term_wait_dead "$s")" = 1 ] || fail "a report file held open in the interactive program: status not 1"
line="kestrelmark: frc_v1.txt: cannot create: $held (error 70)"
term_history "$s" | tr -d '\n ' | grep -qF "$(printf '%s' "$line" | tr -d ' ')" ||
  fail "a report file held open in the interactive program: no line '$line'"
pass "the interactive program says a held report file in the same words: $line"
win_end_unprivileged
