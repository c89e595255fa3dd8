#!/usr/bin/env bash
# Measures the built kestrelmark as a whole process with public tools and
# prints a Markdown table of the results against their goals. Each measure
# is one script in bench/measures/ (what it measures is said at its top),
# run in the order of their names; a new measure is one more file there.
# Run by hand, never by ctest. Installs nothing: a missing tool is named
# with its Debian package and its rows say so.
#   bench/run.sh [BUILD_DIR [MEASURE...]]   (default: build, every measure;
#                  a MEASURE is a script's name without .sh: startup, verify)
#   KESTREL_BENCH_CPU=N bench/run.sh ...     pins the start-up runs to CPU N
set -u
cd "$(dirname "$0")/.." || exit 2
build=$(realpath -m "${1:-build}")
[ $# -gt 0 ] && shift
for needed in kestrelmark tests/make_fixture bench/bare_curses_c bench/bare_curses_cpp; do
  if [ ! -x "$build/$needed" ]; then
    echo "bench/run.sh: build first: cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release -DKESTREL_TESTS=ON -DKESTREL_BENCHMARKS=ON && cmake --build $build" >&2
    exit 2
  fi
done
measures=()
if [ $# -gt 0 ]; then
  for name in "$@"; do
    [ -f "bench/measures/$name.sh" ] || { echo "bench/run.sh: no measure bench/measures/$name.sh" >&2; exit 2; }
    measures+=("bench/measures/$name.sh")
  done
else
  measures=(bench/measures/*.sh)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/rows"
export BENCH_PROGRAM=$build/kestrelmark BENCH_BUILD=$build BENCH_WORK=$work

rows=()
notes=()
for measure in "${measures[@]}"; do
  name=$(basename "$measure" .sh)
  echo "bench/run.sh: $name" >&2
  bash "$measure" > "$work/rows/$name"
  status=$?
  while IFS= read -r line; do
    case $line in
      '| '*) rows+=("$line") ;;
      'note: '*) notes+=("$line") ;;
      *) echo "$line" >&2 ;;
    esac
  done < "$work/rows/$name"
  [ "$status" = 0 ] || rows+=("| $name | did not finish (status $status; its stderr above) | — |")
done

echo "Kestrelmark $("$BENCH_PROGRAM" --version | cut -d' ' -f2), $(uname -sm), $(nproc) CPUs," \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo
echo "| Measure | Result | Goal |"
echo "|---|---|---|"
printf '%s\n' "${rows[@]+"${rows[@]}"}"
printf '%s\n' "${notes[@]+"${notes[@]}"}" | sort -u | sed '/^$/d'
