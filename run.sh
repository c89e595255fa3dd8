#!/usr/bin/env bash
# Builds Kestrelmark if needed and runs it.
#   ./run.sh                  on a fresh copy of the bundled demo saves
#   ./run.sh DIR [options]    on the saved games in DIR
#   ./run.sh --dir DIR ...    the same
#   ./run.sh --option ...     options only: on a fresh copy of the demo saves
# What the build needs and is missing (tools/packages.txt, need "run") is
# installed first, saying so; KESTREL_NO_INSTALL=1 only says what is missing.
# Everything this script says goes to stderr: stdout is the program's alone,
# so that ./run.sh --list --format json > slots.json is the document.
# The demo copy is removed at the end when nothing was written into it, and
# kept and named when something was (report files, a journal recorded).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/build"
. "$here/tools/packages.sh"

mkdir -p "$build"  # for the package manager's log, build/packages.log
packages_ensure "the build tools it needs" run || exit 1
if ! command -v cmake >/dev/null 2>&1; then
  echo "kestrelmark: cmake not found; the build needs $(packages_what run)" >&2
  exit 1
fi

# build_step LOG WHAT COMMAND...: runs a step of the build with its output
# in LOG. On a terminal its progress shows on one line ("configuring",
# "building: 45% src/shell/pager.cpp"); at a failure the end of the log is
# shown. Called where a failure is tested (errexit is off inside).
build_step() {
  local log=$1 what=$2
  shift 2
  local status=0
  if [ -t 2 ] && [ "${TERM:-dumb}" != dumb ]; then
    local width
    width=$(stty size 0<&2 2>/dev/null | cut -d' ' -f2)
    [ "${width:-0}" -ge 20 ] 2>/dev/null || width=80  # a terminal that does not say
    printf '\r%s\033[K' "$what" >&2
    # make counts each target's share of the work apart: the figure shown
    # never goes back.
    local most=0
    "$@" 2>&1 | tee -a "$log" | while IFS= read -r line; do
      case $line in
        "["*"%] Building "*)
          local percent=${line%%"%]"*} file=${line##*.dir/}
          percent=$((10#${percent//[^0-9]/}))
          [ "$percent" -le "$most" ] || most=$percent
          local shown="building: $most% ${file%.o}"
          printf '\r%s\033[K' "${shown:0:$((width - 1))}" >&2
          ;;
      esac
    done
    status=${PIPESTATUS[0]}
    printf '\r\033[K' >&2
  else
    "$@" >>"$log" 2>&1 || status=$?
  fi
  if [ "$status" != 0 ]; then
    echo "kestrelmark: the build failed; the end of its log ($log):" >&2
    tail -n 25 "$log" >&2
  fi
  return "$status"
}

# The first build says so, as it takes a while; later ones are quick and
# say nothing unless they fail.
log="$build/run-build.log"
if [ ! -x "$build/kestrelmark" ] || [ ! -d "$build/demo-saves" ]; then
  echo "kestrelmark: building the program first, once (about a minute on 2 cores)" >&2
  started=$SECONDS
fi
: >"$log"
# A configure that failed leaves a cache but no build system behind: then
# configure again, not build.
if [ ! -f "$build/CMakeCache.txt" ] || { [ ! -f "$build/Makefile" ] && [ ! -f "$build/build.ninja" ]; }; then
  if ! build_step "$log" configuring cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release; then
    echo "kestrelmark: configuring the build failed; it needs $(packages_what run)" >&2
    exit 1
  fi
fi
# Only what is run: the program and the demo saves.
build_step "$log" building cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target kestrelmark demo_saves || exit 1
[ -z "${started:-}" ] || echo "kestrelmark: built in $((SECONDS - started)) s" >&2

# A folder named first, or with --dir anywhere: the program on it as it is.
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  dir=$1
  shift
  exec "$build/kestrelmark" --dir "$dir" "$@"
fi
for argument in "$@"; do
  [ "$argument" != --dir ] || exec "$build/kestrelmark" "$@"
done

demo="$build/demo-saves"
if [ ! -d "$demo" ]; then
  exec "$build/kestrelmark" "$@"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrelmark-demo-XXXXXX")
# However the program ends (Ctrl+C during --watch included), the copy is
# looked at: kept and named when something was written into it.
finish() {
  if diff -r -q "$demo" "$work" >/dev/null 2>&1; then
    rm -rf "$work"
  else
    echo "kestrelmark: the demo folder, with what was written into it, is $work" >&2
  fi
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
cp -Rp "$demo"/. "$work"/  # the saves and their journal
status=0
"$build/kestrelmark" --dir "$work" "$@" || status=$?
exit "$status"
