#!/usr/bin/env bash
# Builds Kestrelmark if needed and runs it.
#   ./run.sh                 on a fresh copy of the bundled demo saves
#   ./run.sh DIR [options]   on the saved games in DIR
#   ./run.sh --option ...    options only: on a fresh copy of the demo saves
# What the build needs and is missing (tools/packages.txt, need "run") is
# installed first, saying so; KESTREL_NO_INSTALL=1 only says what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/build"
. "$here/tools/packages.sh"

packages_ensure "the build tools it needs" run || exit 1
if ! command -v cmake >/dev/null 2>&1; then
  echo "kestrelmark: cmake not found; the build needs $(packages_what run)" >&2
  exit 1
fi
# A configure that failed leaves a cache but no build system behind: then
# configure again, not build.
if [ ! -f "$build/CMakeCache.txt" ] || { [ ! -f "$build/Makefile" ] && [ ! -f "$build/build.ninja" ]; }; then
  if ! cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null; then
    echo "kestrelmark: configuring the build failed; it needs $(packages_what run)" >&2
    exit 1
  fi
fi
# Only what is run: the program and the demo saves.
if ! log=$(cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target kestrelmark demo_saves 2>&1); then
  printf '%s\n' "$log" >&2
  exit 1
fi

if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  dir=$1
  shift
  exec "$build/kestrelmark" --dir "$dir" "$@"
fi

demo="$build/demo-saves"
if [ ! -d "$demo" ]; then
  exec "$build/kestrelmark" "$@"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrelmark-demo-XXXXXX")
cp -Rp "$demo"/. "$work"/  # the saves and their journal
status=0
"$build/kestrelmark" --dir "$work" "$@" || status=$?
echo "The demo folder, with any report files written, is $work"
exit "$status"
