#!/usr/bin/env bash
# The Debian packages of tools/packages.txt: what is missing, and installing
# it. Sourced by run.sh and test.sh (packages_ensure); run on its own:
#   tools/packages.sh --list NEED...   the packages of those needs, one a line
#   tools/packages.sh --doc            the table doc/building.md shows
# Only bash's own commands besides dpkg-query, apt-get, apt-cache, sudo and
# id, so that a test can stand in for each of those.

packages_file=${BASH_SOURCE[0]%/*}
[ "$packages_file" != "${BASH_SOURCE[0]}" ] || packages_file=.
packages_checkout=$(cd "$packages_file/.." && pwd)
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
# user's consent). Each step then says itself in one line (the package
# lists updated, how much is to be installed, done); apt-get's and dpkg's
# own lines go to the log PACKAGES_LOG (build/packages.log of the checkout
# by default; its folder must be there), whose end is shown when a step
# fails. Where it cannot install (no apt-get, not root and no sudo) it says
# what is missing and the command that installs it, and fails. With
# KESTREL_NO_INSTALL=1 it only says so and succeeds: the caller goes on
# with what there is. On a system without dpkg there is nothing to ask, and
# it succeeds: the build names what it lacks. Its messages go to stderr.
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

  local log=${PACKAGES_LOG:-$packages_checkout/build/packages.log}
  [ -d "${log%/*}" ] || log=/dev/stderr
  echo "kestrelmark: installing $why: $list" >&2
  local started=$SECONDS
  echo "kestrelmark: updating the package lists" >&2
  if packages_apt "$sudo" update -qq >"$log" 2>&1; then
    local size
    size=$(packages_install_size "${MISSING_NAMES[@]}")
    echo "kestrelmark: installing ${size:-them}" >&2
    if packages_apt "$sudo" install -y -qq --no-install-recommends "${MISSING_NAMES[@]}" >>"$log" 2>&1; then
      echo "kestrelmark: installed in $((SECONDS - started)) s" >&2
      return 0
    fi
  fi
  {
    echo "kestrelmark: installing failed; the end of the package manager's output ($log):"
    local lines
    mapfile -t lines <"$log"
    [ ${#lines[@]} -le 15 ] || lines=("${lines[@]: -15}")
    printf '  %s\n' "${lines[@]}"
    echo "kestrelmark: the command was:"
    echo "  $command"
  } >&2
  return 1
}

# packages_apt SUDO ARG...: apt-get, as root or through sudo. Another
# apt-get at work (an update on a shared machine) is waited for. Nothing is
# asked: no standard input, and as root no questions from debconf.
packages_apt() {
  local lock=(-o DPkg::Lock::Timeout=600 -o Dpkg::Use-Pty=0)
  if [ -z "$1" ]; then
    shift
    DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" "$@" </dev/null
  else
    shift
    sudo apt-get "${lock[@]}" "$@" </dev/null
  fi
}

# packages_install_size PACKAGE...: what installing them brings, with what
# they need, as words ("120 packages with what they need: 430 MB to
# download, 1.6 GB on disk"), or nothing where apt cannot tell (no
# apt-cache). Simulated, so it needs no root.
packages_install_size() {
  command -v apt-cache >/dev/null 2>&1 || return 0
  local names=() line
  while read -r line; do
    case $line in "Inst "*) line=${line#Inst } && names+=("${line%% *}") ;; esac
  done < <(apt-get -s -qq --no-install-recommends install "$@" 2>/dev/null)
  [ ${#names[@]} -gt 0 ] || return 0
  local download=0 disk=0 field value
  while read -r field value; do
    case $field in
      Size:) download=$((download + value)) ;;
      Installed-Size:) disk=$((disk + value * 1024)) ;;
    esac
  done < <(apt-cache show --no-all-versions "${names[@]}" 2>/dev/null)
  local packages="${#names[@]} packages with what they need"
  [ ${#names[@]} != 1 ] || packages="1 package"
  printf '%s: %s to download, %s on disk\n' "$packages" "$(packages_bytes "$download")" "$(packages_bytes "$disk")"
}

# packages_bytes N: N bytes as a person reads them ("430 MB", "1.6 GB").
packages_bytes() {
  local megabytes=$(($1 / 1000000))
  if [ "$megabytes" -ge 1000 ]; then
    printf '%d.%d GB\n' $((megabytes / 1000)) $((megabytes % 1000 / 100))
  elif [ "$megabytes" -ge 1 ]; then
    printf '%d MB\n' "$megabytes"
  else
    printf '%d kB\n' $(($1 / 1000))
  fi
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
