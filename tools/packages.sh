#!/usr/bin/env bash
# The Debian packages of tools/packages.txt: what is missing, and installing
# it. Sourced by run.sh and test.sh (packages_ensure); run on its own:
#   tools/packages.sh --list NEED...   the packages of those needs, one a line
#   tools/packages.sh --doc            the table doc/building.md shows
# Only bash's own commands besides dpkg-query, apt-get, sudo and id, so that
# a test can stand in for each of those.

packages_file=${BASH_SOURCE[0]%/*}
[ "$packages_file" != "${BASH_SOURCE[0]}" ] || packages_file=.
packages_file=$(cd "$packages_file" && pwd)/packages.txt

# packages_read NEED...: PACKAGE_NAMES, PACKAGE_NEEDS and PACKAGE_WHATS, the
# packages of those needs in the list's order (every package with no NEED).
packages_read() {
  PACKAGE_NAMES=()
  PACKAGE_NEEDS=()
  PACKAGE_WHATS=()
  local name need what wanted
  while read -r name need what; do
    case $name in '' | '#'*) continue ;; esac
    for wanted in "${@:-$need}"; do
      if [ "$need" = "$wanted" ]; then
        PACKAGE_NAMES+=("$name")
        PACKAGE_NEEDS+=("$need")
        PACKAGE_WHATS+=("$what")
        break
      fi
    done
  done <"$packages_file"
}

# packages_what NEED...: what those packages are, for a system with no Debian
# packages ("CMake 3.25, a C++20 compiler, …").
packages_what() {
  packages_read "$@"
  local text= what
  for what in "${PACKAGE_WHATS[@]}"; do
    text+="${text:+, }$what"
  done
  printf '%s\n' "$text"
}

# packages_missing: MISSING_NAMES, those of PACKAGE_NAMES that dpkg does not
# have installed.
packages_missing() {
  MISSING_NAMES=()
  local installed=" " name status
  while read -r name status; do
    [ "$status" = "install ok installed" ] && installed+="$name "
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGE_NAMES[@]}" 2>/dev/null)
  for name in "${PACKAGE_NAMES[@]}"; do
    case $installed in *" $name "*) ;; *) MISSING_NAMES+=("$name") ;; esac
  done
}

# packages_ensure WHY NEED...: installs the packages of those needs that are
# missing, saying so first in one line ("kestrelmark: installing WHY: …"):
# as root with apt-get, otherwise through sudo (its password prompt is the
# user's consent). Where it cannot (no apt-get, not root and no sudo) it
# says what is missing and the command that installs it, and fails. With
# KESTREL_NO_INSTALL=1 it only says so and succeeds: the caller goes on
# with what there is. On a system without dpkg there is nothing to ask, and
# it succeeds: the build names what it lacks. Its messages and apt-get's go
# to stderr.
packages_ensure() {
  local why=$1
  shift
  command -v dpkg-query >/dev/null 2>&1 || return 0
  packages_read "$@"
  packages_missing
  [ ${#MISSING_NAMES[@]} -gt 0 ] || return 0

  local sudo=
  [ "$(id -u)" = 0 ] || sudo="sudo "
  local list="${MISSING_NAMES[*]}"
  local command="${sudo}apt-get update && ${sudo}apt-get install --no-install-recommends $list"

  local reason=
  if [ "${KESTREL_NO_INSTALL:-}" = 1 ]; then
    reason="KESTREL_NO_INSTALL=1: nothing is installed"
  elif ! command -v apt-get >/dev/null 2>&1; then
    reason="there is no apt-get to install them with"
  elif [ -n "$sudo" ] && ! command -v sudo >/dev/null 2>&1; then
    reason="not root and no sudo: nothing is installed"
  fi
  if [ -n "$reason" ]; then
    {
      echo "kestrelmark: missing $why: $list ($(packages_what_of_missing))"
      echo "kestrelmark: $reason; on Debian and Ubuntu this installs them:"
      echo "  $command"
    } >&2
    [ "${KESTREL_NO_INSTALL:-}" = 1 ]
    return
  fi

  echo "kestrelmark: installing $why: $list" >&2
  # Another apt-get at work (an update on a shared machine) is waited for.
  local lock=(-o DPkg::Lock::Timeout=600 -o Dpkg::Use-Pty=0)
  if [ -z "$sudo" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" update -qq >&2 &&
      DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq --no-install-recommends \
        "${MISSING_NAMES[@]}" >&2
  else
    sudo apt-get "${lock[@]}" update -qq >&2 &&
      sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${MISSING_NAMES[@]}" >&2
  fi || {
    echo "kestrelmark: installing failed; the command was:" >&2
    echo "  $command" >&2
    return 1
  }
}

# What the missing packages are, in the list's words.
packages_what_of_missing() {
  local text= i name
  for i in "${!PACKAGE_NAMES[@]}"; do
    for name in "${MISSING_NAMES[@]}"; do
      [ "$name" = "${PACKAGE_NAMES[i]}" ] && text+="${text:+, }${PACKAGE_WHATS[i]}"
    done
  done
  printf '%s\n' "$text"
}

# The table of doc/building.md.
packages_doc() {
  packages_read
  echo "| Package | What it is | Installed by |"
  echo "|---|---|---|"
  local i by
  for i in "${!PACKAGE_NAMES[@]}"; do
    case ${PACKAGE_NEEDS[i]} in
      run) by="\`./run.sh\`, \`./test.sh\`" ;;
      quick) by="\`./test.sh\`, \`./test.sh --quick\`" ;;
      all) by="\`./test.sh\`" ;;
      fresh) by="the fresh-system stage of \`./test.sh\`" ;;
      *) by=${PACKAGE_NEEDS[i]} ;;
    esac
    echo "| \`${PACKAGE_NAMES[i]}\` | ${PACKAGE_WHATS[i]} | $by |"
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case ${1:-} in
    --list)
      shift
      packages_read "$@"
      printf '%s\n' "${PACKAGE_NAMES[@]}"
      ;;
    --doc) packages_doc ;;
    *)
      echo "usage: tools/packages.sh --list NEED... | --doc" >&2
      exit 2
      ;;
  esac
fi
