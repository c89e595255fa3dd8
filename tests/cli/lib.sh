# Helpers for the command-line tests (source this file from bash): a private
# work folder removed at the end, failures counted, and a runner that keeps a
# command's status, stdout and stderr with stdin and stdout not a terminal.

set -u

CLI_WORK=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-cli.XXXXXX")
trap 'rm -rf "$CLI_WORK"' EXIT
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

cli_finish() {
  if [ "$CLI_FAILURES" -gt 0 ]; then
    echo "$CLI_FAILURES failure(s)" >&2
    exit 1
  fi
  echo "all passed"
}
