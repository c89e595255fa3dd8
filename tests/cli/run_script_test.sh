#!/usr/bin/env bash
# ./run.sh as a user meets it, in a checkout of its own with a stand-in for
# cmake (make_run_sh): the first build says so in one line, shows its
# progress on a terminal only and the end of its log when it fails; stdout
# is the program's alone; ./run.sh DIR and ./run.sh --dir DIR both run on
# DIR; a demo copy nothing was written into is removed, one with reports or
# a recorded journal is kept and named.
. "$(dirname "$0")/lib.sh"

checkout=$CLI_WORK/checkout
make_run_sh "$checkout"
mkdir "$CLI_WORK/tmp"
make_demo_folder "$CLI_WORK/saves"
listing=$("$kestrelmark" --list --dir "$CLI_WORK/saves")

# run_sh ARG...: ./run.sh with its demo copies in $CLI_WORK/tmp.
run_sh() { run env PATH="$checkout/bin:$PATH" KESTREL_NO_INSTALL=1 TMPDIR="$CLI_WORK/tmp" "$checkout/run.sh" "$@"; }
copies() { ls -A "$CLI_WORK/tmp"; }

# A build that fails: the end of its log, and nothing run.
FAKE_BUILD_FAILS=1 run_sh --list
expect_status "a build that fails" 1
expect_equal "a build that fails: stdout" "$OUT" ""
expect_contains "a build that fails" "$ERR" "kestrelmark: building the program first, once (about a minute on 2 cores)"
expect_contains "a build that fails" "$ERR" "kestrelmark: the build failed; the end of its log ($checkout/build/run-build.log):"
expect_contains "a build that fails" "$ERR" "src/shell/pager.cpp:1:1: error: the build broke here"

# The first build, not on a terminal: one line before, one after, no progress.
run_sh --list
expect_status "the first ./run.sh --list" 0
expect_equal "the first ./run.sh --list: stdout" "$OUT" "$listing
"
[ "$(grep -c . <<<"$ERR")" = 2 ] && expect_contains "the first build" "$ERR" "kestrelmark: built in " ||
  fail "the first build, not on a terminal: not two lines: $ERR"
grep -q 'building: ' <<<"$ERR" && fail "the build's progress shown where stderr is no terminal: $ERR"

# On a terminal (script gives the run one), the progress on one line.
if command -v script >/dev/null; then
  rm -rf "$checkout/build"
  PATH="$checkout/bin:$PATH" KESTREL_NO_INSTALL=1 TMPDIR="$CLI_WORK/tmp" TERM=xterm \
    script -qec "$checkout/run.sh --version" /dev/null </dev/null >"$CLI_WORK/typescript" 2>&1
  expect_contains "the first build on a terminal" "$(cat "$CLI_WORK/typescript")" \
    $'\r'"building: 50% src/shell/pager.cpp"$'\e[K'
else
  echo "skipped: the build's progress on a terminal (script, Debian: bsdutils, is missing)"
fi

# Later runs say nothing of the build, and leave no copy nothing was written into.
for arguments in "--list" "--help" "--compare 7 8 --format markdown" "--no-such-option"; do
  # shellcheck disable=SC2086
  run_sh $arguments
  expect_equal "./run.sh $arguments: stderr" "$(grep '^kestrelmark: b' <<<"$ERR")" ""
  [ -z "$(copies)" ] || fail "./run.sh $arguments left the demo copy $(copies)"
done
run_sh --list
expect_equal "./run.sh --list again" "$OUT$ERR" "$listing
"

# A folder first, or --dir anywhere: that folder, not the demo saves.
rm "$CLI_WORK/saves/SAVE002.CMT"
mine=$("$kestrelmark" --list --dir "$CLI_WORK/saves")
for arguments in "$CLI_WORK/saves --list" "--dir $CLI_WORK/saves --list" "--list --dir $CLI_WORK/saves"; do
  # shellcheck disable=SC2086
  run_sh $arguments
  expect_status "./run.sh $arguments" 0
  expect_equal "./run.sh $arguments" "$OUT$ERR" "$mine
"
done

# What writes into the demo copy keeps it, named on stderr.
for arguments in "--report 7" "--record"; do
  # shellcheck disable=SC2086
  run_sh $arguments
  expect_status "./run.sh $arguments" 0
  kept=$(copies)
  [ "$(wc -w <<<"$kept")" = 1 ] || { fail "./run.sh $arguments: not one demo copy kept: $kept"; continue; }
  expect_contains "./run.sh $arguments" "$ERR" "kestrelmark: the demo folder, with what was written into it, is $CLI_WORK/tmp/$kept"
  [ "$arguments" = "--record" ] || [ -f "$CLI_WORK/tmp/$kept/frc_v7.txt" ] || fail "./run.sh --report 7: no frc_v7.txt in $kept"
  grep -q 'demo folder' <<<"$OUT" && fail "./run.sh $arguments: the demo folder named on stdout"
  rm -rf "${CLI_WORK:?}/tmp/$kept"
done
cli_finish
