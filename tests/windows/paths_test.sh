#!/usr/bin/env bash
# kestrelmark.exe's paths under Wine: --dir, --journal, --output and the
# files of --compare each take every form of a Windows path (a drive letter
# alone, the literal \\?\ form, a blank or a dot at the end, which Windows
# drops); --output onto a file the user may not write is refused with one
# line and status 1, the old file left (as an unprivileged user).
#   paths_test.sh PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD

here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh" "$@"
win_need_linux_build

base=$TERM_TEST_DIR/paths
saves=$base/saves
mkdir -p "$saves"
"$WIN_LINUX_BUILD/tools/make_demo_saves" "$saves" >/dev/null || fail "cannot make the demo saves"
rm -r "$saves/kestrelmark-journal"
windows() { printf 'Z:%s' "${1//\//\\}"; }
listing=$("$LINUX_PROGRAM" --list --dir "$saves")

# Each form of a path, {} standing for it as Windows usually shows it.
forms=("{}" '\\?\{}' "{} " "{}." "{}. .")
form_of() { local form=$1; printf '%s' "${form//\{\}/$(windows "$2")}"; }

for form in "${forms[@]}" Z:; do
  typed=$(form_of "$form" "$saves")
  # The drive alone is its current folder: the save folder here.
  got=$(cd "$saves" && wine "$WIN_PROGRAM" --list --dir "$typed" 2>&1 < /dev/null)
  [ "$got" = "$listing" ] || fail "--dir '$typed': $got"
done
pass "--dir takes a drive letter alone, the \\\\?\\ form and a blank or dots at the end"

n=0
for form in "${forms[@]}" Z:; do
  n=$((n + 1))
  mkdir "$base/journal$n"
  journal=$(form_of "$form" "$base/journal$n")
  out=$(cd "$base/journal$n" && wine "$WIN_PROGRAM" --record --dir "$(windows "$saves")" --journal "$journal" 2>&1 < /dev/null)
  [ $? = 0 ] && [ "${out##*$'\n'}" = "8 snapshots made, 0 slots unchanged" ] || fail "--journal '$journal': $out"
  [ "$(ls "$base/journal$n" | grep -c _SAVE)" = 8 ] || fail "--journal '$journal' did not fill journal$n: $(ls "$base")"
  out=$(cd "$base/journal$n" && wine "$WIN_PROGRAM" --verify --journal "$journal" 2>&1 < /dev/null)
  [ "$out" = "8 snapshots verified, 0 damaged" ] || fail "--verify --journal '$journal': $out"
  [ "$form" = Z: ] && continue  # a file's path names more than a drive
  document=$(form_of "$form" "$base/slots$n.txt")
  wine "$WIN_PROGRAM" --list --dir "$(windows "$saves")" -o "$document" < /dev/null || fail "-o '$document'"
  [ "$(cat "$base/slots$n.txt")" = "$listing" ] || fail "-o '$document' did not write slots$n.txt: $(ls "$base")"
  game=$(form_of "$form" "$saves/SAVE007.DAT")
  out=$(wine "$WIN_PROGRAM" --compare "$game" 7 --dir "$(windows "$saves")" 2>&1 < /dev/null)
  [ $? = 0 ] || fail "--compare '$game' 7: $out"
done
[ -z "$(ls "$base" | grep -v -e '^saves$' -e '^journal[0-9]$' -e '^slots[0-9]\.txt$')" ] ||
  fail "names other than those meant: $(ls "$base")"
pass "--journal, --output and --compare take the same forms and name the same files"

# --output onto a read-only file (the read-only attribute Windows shows for a
# file its user may not write) is refused as cmd's > refuses it.
if win_unprivileged; then
  open=$base/open
  mkdir "$open"
  chmod 777 "$open"
  chmod -R a+rX "$saves"
  echo "yesterday's listing" >"$open/slots.json"
  chmod 444 "$open/slots.json"
  for command in "--list --format json" "--report 7 --format json" "--compare 7 8"; do
    # shellcheck disable=SC2086
    "${WIN_AS_USER[@]}" wine "$WIN_PROGRAM" $command --dir "$(windows "$saves")" -o "$(windows "$open/slots.json")" \
      >"$base/out" 2>"$base/err" </dev/null
    status=$?
    [ "$status" = 1 ] || fail "--output onto a read-only file ($command): status $status, expected 1: $(cat "$base/err")"
    [ "$(wc -l <"$base/err")" = 1 ] && grep -qF "kestrelmark: $(windows "$open/slots.json"): cannot create: " "$base/err" ||
      fail "--output onto a read-only file ($command): $(cat "$base/err")"
    [ -s "$base/out" ] && fail "--output onto a read-only file ($command) printed: $(cat "$base/out")"
    [ "$(cat "$open/slots.json")" = "yesterday's listing" ] || fail "--output onto a read-only file ($command) replaced it"
    [ "$(ls -A "$open")" = slots.json ] || fail "--output onto a read-only file ($command) left $(ls -A "$open")"
  done
  win_end_unprivileged
  pass "--output onto a read-only file: one line ($(cat "$base/err")), status 1, the file as it was"
fi
