#!/usr/bin/env bash
# Builds Kestrelmark and runs every test: unit tests, whole-program tests on
# the scripted back end and real-terminal tests in a private tmux server;
# then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
# then each fuzz target for a bounded time; then the Windows build
# (mingw-w64), its unit tests and real-console tests under Wine; last, as
# root, ./run.sh and ./test.sh --quick on a fresh Debian 12 in a chroot.
#   ./test.sh            everything (a few minutes)
#   ./test.sh --quick    the normal build and its tests only
# What the stages need and is missing (tools/packages.txt) is installed
# first, saying so; KESTREL_NO_INSTALL=1 only says what is missing.
# Build folders: build (Release), build-asan (Debug, sanitizers), build-fuzz
# (clang, libFuzzer, sanitizers), build-windows (mingw-w64, with its own
# Wine prefix), build-fresh (the fresh system's image and logs).
# KESTREL_FUZZ_SECONDS sets the time per fuzz target (default 30).
set -uo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${KESTREL_FUZZ_SECONDS:-30}

quick=0
for arg in "$@"; do
  case $arg in
    --quick) quick=1 ;;
    *) echo "usage: ./test.sh [--quick]" >&2; exit 2 ;;
  esac
done

section() { printf '\n==== %s ====\n' "$*"; }

. tools/packages.sh
mkdir -p build  # for the package manager's log, build/packages.log
needs=(run quick)
[ "$quick" = 1 ] || needs+=(all)
if ! packages_ensure "what the build and its tests need" "${needs[@]}"; then
  section "summary"
  echo "setup: FAILED (the packages above are missing)"
  echo "0 passed, 1 failed"
  exit 1
fi

# Tests counted over every stage, for the closing line; a test that did not
# run (skipped for want of a tool) counts as skipped, not passed.
tests_passed=0
tests_failed=0
tests_skipped=0
count_log=$(mktemp)
trap 'rm -f "$count_log"' EXIT

# Runs ctest and adds its totals ("N% tests passed, F tests failed out of T").
run_ctest() {
  ctest "$@" | tee "$count_log"
  local status=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$count_log" | tail -n 1)
  if [ -n "$line" ]; then
    local failed total
    failed=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    local skipped
    skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .* \((Skipped|Disabled)\)$' "$count_log")
    tests_passed=$((tests_passed + total - failed - skipped))
    tests_failed=$((tests_failed + failed))
    tests_skipped=$((tests_skipped + skipped))
  elif [ "$status" != 0 ]; then
    tests_failed=$((tests_failed + 1))
  fi
  return "$status"
}

normal_pass() {
  section "build and test (Release, build/)"
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTREL_TESTS=ON -DKESTREL_BENCHMARKS=ON >/dev/null &&
    cmake --build build -j"$jobs" &&
    run_ctest --test-dir build --output-on-failure -j"$jobs"
}

sanitizer_pass() {
  section "build and test under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTREL_SANITIZE=ON \
    -DKESTREL_TESTS=ON -DKESTREL_BENCHMARKS=OFF >/dev/null &&
    cmake --build build-asan -j"$jobs" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_ctest --test-dir build-asan --output-on-failure -j"$jobs"
}

fuzz_pass() {
  section "fuzzing, ${fuzz_seconds} s a target (clang, libFuzzer, build-fuzz/)"
  if ! command -v clang++ >/dev/null; then
    echo "clang++ not found: fuzzing needs clang and its runtime (Debian: clang libclang-rt-dev)"
    return 1
  fi
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKESTREL_SANITIZE=ON -DKESTREL_FUZZ=ON -DKESTREL_BENCHMARKS=OFF >/dev/null &&
    cmake --build build-fuzz -j"$jobs" \
      --target kestrel_fuzz_report_run kestrel_fuzz_catalogue kestrel_fuzz_data_formats \
        kestrel_fuzz_journal kestrel_fuzz_seeds || return 1
  # Each fuzz target counts as one test.
  fuzz/run.sh build-fuzz "$fuzz_seconds" | tee "$count_log"
  local status=${PIPESTATUS[0]}
  tests_passed=$((tests_passed + $(grep -c ', no finding$' "$count_log")))
  tests_failed=$((tests_failed + $(grep -c ': FINDING' "$count_log")))
  return "$status"
}

windows_pass() {
  section "Windows build and tests under Wine (mingw-w64, build-windows/)"
  if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
    echo "the Windows pass needs mingw-w64 and Wine (Debian: g++-mingw-w64-x86-64-posix wine wine64)"
    return 1
  fi
  cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DKESTREL_TESTS=ON -DKESTREL_LINUX_BUILD="$PWD/build" >/dev/null &&
    cmake --build build-windows -j"$jobs" || return 1
  local failed_before=$tests_failed
  run_ctest --test-dir build-windows --output-on-failure -j"$jobs"
  local status=$?
  local failed_now=$((tests_failed - failed_before))
  # Wine, rarely (about one start in a few thousand), ends a program at once
  # with no output. A few failed tests are run once more, alone, and named
  # either way; a fault that fails twice stays failed.
  if [ "$status" != 0 ] && [ "$failed_now" -ge 1 ] && [ "$failed_now" -le 3 ]; then
    echo "the Windows tests that failed, run once more:"
    sed -n '/The following tests FAILED:/,$p' "$count_log" | grep -E '^[[:space:]]+[0-9]+ - ' || true
    if ctest --test-dir build-windows --rerun-failed --output-on-failure; then
      echo "they passed at the second run (counted as passed; see above for the first)"
      tests_failed=$failed_before
      tests_passed=$((tests_passed + failed_now))
      status=0
    fi
  fi
  # Wine's server and services outlive the last program by seconds.
  WINEPREFIX=$PWD/build-windows/wine-prefix wineserver -k 2>/dev/null
  WINEPREFIX=$PWD/build-windows/wine-prefix wineserver -w 2>/dev/null
  return "$status"
}

# The fresh system counts as one test; it is skipped (status 77) where it
# cannot run: not root, no mmdebstrap to be had, no way to the package mirror.
fresh_pass() {
  section "a fresh Debian 12 in a chroot, as root and as an ordinary user with sudo: ./run.sh --list, ./test.sh --quick, the page tests (build-fresh/)"
  bash tests/fresh/fresh_machine.sh "$PWD" "$PWD/build-fresh"
  local status=$?
  case $status in
    0) tests_passed=$((tests_passed + 1)) ;;
    77) tests_skipped=$((tests_skipped + 1)) ;;
    *) tests_failed=$((tests_failed + 1)) ;;
  esac
  return "$status"
}

stages=(normal)
[ "$quick" = 1 ] || stages+=(sanitizer fuzz windows fresh)
passed=0
failed=0
skipped=0
summary=()
for stage in "${stages[@]}"; do
  started=$SECONDS
  "${stage}_pass"
  case $? in
    0) passed=$((passed + 1)); result=passed ;;
    77) skipped=$((skipped + 1)); result=skipped ;;
    *) failed=$((failed + 1)); result=FAILED ;;
  esac
  summary+=("$stage: $result ($((SECONDS - started)) s)")
done

section "summary"
printf '%s\n' "${summary[@]}"
if [ "$skipped" = 0 ]; then
  echo "stages that passed: $passed of ${#stages[@]}"
else
  echo "stages that passed: $passed of ${#stages[@]}, skipped: $skipped"
fi
# A stage that failed before running its tests (a build error) counts as a failed test.
[ "$failed" -gt 0 ] && [ "$tests_failed" = 0 ] && tests_failed=$failed
[ "$tests_skipped" = 0 ] || echo "$tests_skipped skipped (each says why above)"
echo "$tests_passed passed, $tests_failed failed"
[ "$failed" = 0 ]
