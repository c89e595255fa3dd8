# Helpers for the command-line tests (source this file from bash, with the
# script's arguments): the arguments by name, a private work folder removed
# at the end, failures counted, and a runner that keeps a command's status,
# stdout and stderr with stdin and stdout not a terminal.

set -u

# What CMake gives every script: the program, make_demo_saves, the source
# folder, the build folder and cmake.
kestrelmark=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
make_demo=$2
source=$3
build=$4
cmake=$5
fixture=$build/tests/make_fixture
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

CLI_WORK=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-cli.XXXXXX")
# Whatever a test left read-only or locked is opened to its owner first: an
# ordinary user cannot remove a folder's files without the rights to it.
trap 'chmod -R u+rwX "$CLI_WORK" 2>/dev/null; rm -rf "$CLI_WORK"' EXIT
CLI_FAILURES=0

fail() {
  echo "FAIL: $*" >&2
  CLI_FAILURES=$((CLI_FAILURES + 1))
}

# run COMMAND...: sets STATUS, OUT and ERR (stdin /dev/null, stdout a file).
run() {
  "$@" </dev/null >"$CLI_WORK/.out" 2>"$CLI_WORK/.err"
  STATUS=$?
  OUT=$(cat "$CLI_WORK/.out"; echo x)
  OUT=${OUT%x}
  ERR=$(cat "$CLI_WORK/.err"; echo x)
  ERR=${ERR%x}
}

# expect_status WHAT N
expect_status() {
  [ "$STATUS" -eq "$2" ] || fail "$1: status $STATUS, expected $2 (stderr: $ERR)"
}

# expect_equal WHAT ACTUAL EXPECTED
expect_equal() {
  [ "$2" = "$3" ] || fail "$1: got
$2
expected
$3"
}

# expect_contains WHAT TEXT PART
expect_contains() {
  case "$2" in
    *"$3"*) ;;
    *) fail "$1: '$3' not in: $2" ;;
  esac
}

# Ends the script unless python3 is there.
need_python3() {
  if ! command -v python3 >/dev/null; then
    echo "python3 is missing (Debian: python3)" >&2
    exit 1
  fi
}

# need_strace WHAT: WHAT's faults are put in with strace; the test is
# skipped (status 77) with one line where strace cannot run, or under the
# sanitizers (LeakSanitizer does not run under ptrace).
need_strace() {
  if [ -n "${KESTREL_SANITIZED:-}" ]; then
    echo "skipped: strace's faults under the sanitizers (LeakSanitizer does not run under ptrace)"
    exit 77
  fi
  if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
    echo "skipped: $1 need strace (Debian: strace) and the right to trace"
    exit 77
  fi
}

# make_demo_folder DIR: the demo saves in DIR.
make_demo_folder() {
  run "$make_demo" "$1"
  expect_status "make_demo_saves" 0
}

# make_run_sh DIR: ./run.sh in DIR as in a checkout (with tools/packages.*),
# and in DIR/bin a stand-in for cmake: its configure makes the build system's
# files, its build prints a line of progress and puts the built program and
# the demo saves into DIR/build, or fails at an error when FAKE_BUILD_FAILS
# is set. So ./run.sh is run as a user meets it, without building anything.
make_run_sh() {
  local dir=$1
  mkdir -p "$dir/tools" "$dir/bin"
  cp "$source/run.sh" "$dir/"
  cp "$source/tools/packages.sh" "$source/tools/packages.txt" "$dir/tools/"
  cat >"$dir/bin/cmake" <<FAKE
#!/bin/bash
if [ "\$1" = --build ]; then
  echo "[ 50%] Building CXX object CMakeFiles/kestrel_shell.dir/src/shell/pager.cpp.o"
  if [ -n "\${FAKE_BUILD_FAILS:-}" ]; then
    echo "src/shell/pager.cpp:1:1: error: the build broke here"
    exit 2
  fi
  cp "$kestrelmark" "\$2/kestrelmark"
  [ -d "\$2/demo-saves" ] || "$make_demo" "\$2/demo-saves" >/dev/null
  echo "[100%] Built target demo_saves"
else
  while [ "\$1" != -B ]; do shift; done
  mkdir -p "\$2" && touch "\$2/CMakeCache.txt" "\$2/Makefile"
  echo "-- Build files have been written to: \$2"
fi
FAKE
  chmod +x "$dir/bin/cmake"
}

cli_finish() {
  if [ "$CLI_FAILURES" -gt 0 ]; then
    echo "$CLI_FAILURES failure(s)" >&2
    exit 1
  fi
  echo "all passed"
}
