#!/usr/bin/env bash
# The Debian package: cpack -G DEB from the build gives a package that holds
# usr/bin/kestrelmark, which runs once unpacked (dpkg-deb -x), and
# usr/share/man/man1/kestrelmark.1; and a plain configure of the sources
# needs neither GoogleTest nor Google Benchmark, and builds the program only.
. "$(dirname "$0")/lib.sh"
cpack=$(dirname "$cmake")/cpack

if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "skipped: dpkg-deb is missing (Debian: dpkg)"
  exit 77
fi

run "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$CLI_WORK/package"
expect_status "cpack -G DEB" 0
packages=("$CLI_WORK"/package/kestrelmark_*.deb)
if [ ! -f "${packages[0]}" ]; then
  fail "cpack made no kestrelmark_*.deb: $OUT"
else
  run dpkg-deb -f "${packages[0]}" Package Version
  expect_equal "the package's name and version" "$OUT" "Package: kestrelmark
Version: $("$1" --version | cut -d' ' -f2)
"
  run dpkg-deb -x "${packages[0]}" "$CLI_WORK/unpacked"
  expect_status "dpkg-deb -x" 0
  run "$CLI_WORK/unpacked/usr/bin/kestrelmark" --version
  expect_status "the packaged program's --version" 0
  [[ "$OUT" =~ ^kestrelmark\ [0-9]+\.[0-9]+\.[0-9]+$'\n'$ ]] || fail "the packaged program's --version says: $OUT"
  [ -f "$CLI_WORK/unpacked/usr/share/man/man1/kestrelmark.1" ] || fail "the package holds no manual page"
fi

# The lean build: configured with GoogleTest and Google Benchmark out of
# reach, the default target makes kestrelmark and nothing of the tests.
lean=$CLI_WORK/lean
run "$cmake" -S "$source" -B "$lean" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
expect_status "a plain configure without GoogleTest and Google Benchmark" 0
# A dry run (make -n) names every target the build would make; with nothing
# built, the link steps cannot be planned (-k goes on past them).
run "$cmake" --build "$lean" -- -n -k
expect_contains "the plain build" "$OUT" "kestrelmark"
for target in kestrel_tests kestrel_test_support make_demo_saves kestrel_bench terminal_probe; do
  case $OUT in *"$target"*) fail "the plain build makes $target" ;; esac
done

cli_finish
