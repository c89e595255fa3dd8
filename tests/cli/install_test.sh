#!/usr/bin/env bash
# The install: cmake --install into a temporary prefix gives bin/kestrelmark,
# which runs, and share/man/man1/kestrelmark.1, which renders cleanly and
# names the options --help gives (and the README's usage section too).
. "$(dirname "$0")/lib.sh"

prefix=$CLI_WORK/prefix
run "$cmake" --install "$build" --prefix "$prefix"
expect_status "cmake --install" 0
installed=$prefix/bin/kestrelmark
manual=$prefix/share/man/man1/kestrelmark.1
[ -x "$installed" ] || fail "bin/kestrelmark is not installed"
[ -f "$manual" ] || fail "share/man/man1/kestrelmark.1 is not installed"

run "$installed" --version
expect_status "--version" 0
[[ "$OUT" =~ ^kestrelmark\ [0-9]+\.[0-9]+\.[0-9]+$'\n'$ ]] || fail "--version says: $OUT"

run "$make_demo" "$CLI_WORK/demo"
run "$installed" --report 1 --dir "$CLI_WORK/demo"
expect_status "the installed program reports" 0
expect_equal "the installed program reports" "$OUT" 'frc_v1.txt & ros_v1.txt generated
'

if command -v groff >/dev/null 2>&1; then
  run groff -man -Tutf8 -ww -z "$manual"
  expect_status "groff on the manual" 0
  expect_equal "groff warnings on the manual" "$ERR" ""
fi
if command -v man >/dev/null 2>&1; then
  MANWIDTH=80 run man -l "$manual"
  expect_status "man -l" 0
  for section in NAME SYNOPSIS KEYS EDITIONS OPTIONS FILES "EXIT STATUS" "THE PC SCREEN ON A TERMINAL"; do
    expect_contains "man -l" "$OUT" "$section"
  done
fi

# The long options: the same set in --help and the manual, all in the README.
run "$installed" --help
expect_status "--help" 0
help_options=$(grep -o -- '--[a-z]*' <<<"$OUT" | sort -u)
manual_options=$(sed 's/\\-/-/g' "$manual" | grep -o -- '--[a-z]*' | sort -u)
expect_equal "options of --help and of the manual" "$help_options" "$manual_options"
readme_usage=$(sed -n '/^## Usage/,/^## [^U]/p' "$source/README.md")
for option in $help_options; do
  expect_contains "the README's usage section" "$readme_usage" "$option"
done

cli_finish
