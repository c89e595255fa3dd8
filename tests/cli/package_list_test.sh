#!/usr/bin/env bash
# The one list of packages (tools/packages.txt) and its installer
# (tools/packages.sh): every line well formed, doc/building.md's table the
# one the list makes, and what packages_ensure does for each kind of machine
# (root, sudo, neither, no apt-get, no dpkg, KESTREL_NO_INSTALL), run with
# stand-ins for dpkg-query, apt-get, sudo and id that record their calls.
. "$(dirname "$0")/lib.sh"
list=$source/tools/packages.txt

while read -r name need what; do
  case $name in '' | '#'*) continue ;; esac
  case $need in run | quick | all | fresh) ;; *) fail "tools/packages.txt: $name has the need '$need'" ;; esac
  [ -n "$what" ] || fail "tools/packages.txt: $name does not say what it is"
done <"$list"

run bash "$source/tools/packages.sh" --doc
expect_status "tools/packages.sh --doc" 0
doc=$(sed -n '/^<!-- packages: tools\/packages.sh --doc -->$/,/^<!-- packages: end -->$/p' \
  "$source/doc/building.md" | sed '1d;$d')
expect_equal "doc/building.md's package table (write it with tools/packages.sh --doc)" "$doc" "${OUT%$'\n'}"

# What a hint says to install ("... is missing (Debian: wine wine64)") is
# what the list installs, or part of every Debian system.
essential=" bsdutils dpkg mount "
while read -r name; do
  awk -v name="$name" '$1 == name { found = 1 } END { exit !found }' "$list" || [[ $essential == *" $name "* ]] ||
    fail "a hint names the package $name, which tools/packages.txt does not install"
done < <(cd "$source" && grep -rhE '(echo|message|print|fail)\b.*\(Debian: ' run.sh test.sh tests cmake |
  sed -nE 's/.*\(Debian: ([a-z0-9.+ -]+)[,)].*/\1/p' | tr ' ' '\n' | grep .)

# The stand-ins: dpkg-query knows the packages of $FAKE_INSTALLED as
# installed; apt-get and sudo record their arguments (apt-get its
# DEBIAN_FRONTEND too) and apt-get fails when $FAKE_APT_FAILS is set; id -u
# says $FAKE_UID.
fake=$CLI_WORK/fake
mkdir -p "$fake/all" "$fake/no-sudo" "$fake/no-apt" "$fake/no-dpkg"
cat >"$fake/all/dpkg-query" <<'FAKE'
#!/bin/bash
for arg in "$@"; do
  case $arg in -*) ;; *) case " $FAKE_INSTALLED " in *" $arg "*) echo "$arg install ok installed" ;; esac ;; esac
done
FAKE
cat >"$fake/all/apt-get" <<'FAKE'
#!/bin/bash
if [ "$1" = -s ]; then  # a simulation, as packages_install_size asks for it
  echo "Inst cmake (3.25.1-1 Debian:12/stable [amd64])"
  echo "Inst cmake-data (3.25.1-1 Debian:12/stable [all])"
  exit 0
fi
echo "apt-get${DEBIAN_FRONTEND:+ (DEBIAN_FRONTEND=$DEBIAN_FRONTEND)} $*" >>"$FAKE_LOG"
echo "Setting up a package (1.0) ..."
[ -z "${FAKE_APT_FAILS:-}" ]
FAKE
cat >"$fake/all/apt-cache" <<'FAKE'
#!/bin/bash
printf 'Package: cmake\nSize: 11000000\nInstalled-Size: 1000000\n\nPackage: cmake-data\nSize: 1500000\nInstalled-Size: 500000\n'
FAKE
cat >"$fake/all/sudo" <<'FAKE'
#!/bin/bash
printf 'sudo ' >>"$FAKE_LOG"
"$@"
FAKE
cat >"$fake/all/id" <<'FAKE'
#!/bin/bash
echo "$FAKE_UID"
FAKE
chmod +x "$fake"/all/*
mkdir "$fake/no-apt-cache"
for tool in dpkg-query apt-get sudo id; do ln -s "$fake/all/$tool" "$fake/no-apt-cache/$tool"; done
for tool in dpkg-query apt-get id; do ln -s "$fake/all/$tool" "$fake/no-sudo/$tool"; done
for tool in dpkg-query id; do ln -s "$fake/all/$tool" "$fake/no-apt/$tool"; done
ln -s "$fake/all/id" "$fake/no-dpkg/id"
bash=$(command -v bash)

# ensure CASE TOOLS UID INSTALLED [VARIABLE=VALUE...]: packages_ensure for
# the need "run" on a machine with the stand-ins of $fake/TOOLS only.
ensure() {
  local case=$1 tools=$2 uid=$3 installed=$4
  shift 4
  LOG=$CLI_WORK/$case.log
  : >"$LOG"
  run env -i PATH="$fake/$tools" PACKAGES_LOG="$CLI_WORK/packages.log" FAKE_LOG="$LOG" FAKE_UID="$uid" FAKE_INSTALLED="$installed" "$@" \
    "$bash" -c '. "$1" && packages_ensure "the build tools it needs" run' ensure "$source/tools/packages.sh"
  CALLS=$(cat "$LOG")
}
all_but_two="make libncurses-dev nlohmann-json3-dev libssl-dev"
lock="-o DPkg::Lock::Timeout=600 -o Dpkg::Use-Pty=0"
printed_root="  apt-get update && apt-get install --no-install-recommends cmake g++"
printed_sudo="  sudo apt-get update && sudo apt-get install --no-install-recommends cmake g++"

ensure all-there all 1000 "cmake g++ $all_but_two"
expect_status "nothing missing" 0
expect_equal "nothing missing: what it says" "$ERR" ""
expect_equal "nothing missing: what it runs" "$CALLS" ""

# One line a step, apt-get's own lines in the log, and how much is to come.
ensure root all 0 "$all_but_two"
expect_status "root" 0
expect_equal "root: what it says" "$(sed 's/in [0-9]* s$/in N s/' <<<"$ERR")" "kestrelmark: installing the build tools it needs: cmake g++
kestrelmark: updating the package lists
kestrelmark: installing 2 packages with what they need: 12 MB to download, 1.5 GB on disk
kestrelmark: installed in N s"
expect_equal "root: the package manager's log" "$(cat "$CLI_WORK/packages.log")" "Setting up a package (1.0) ...
Setting up a package (1.0) ..."
expect_equal "root: what it runs" "$CALLS" \
  "apt-get (DEBIAN_FRONTEND=noninteractive) $lock update -qq
apt-get (DEBIAN_FRONTEND=noninteractive) $lock install -y -qq --no-install-recommends cmake g++"

ensure sudo no-apt-cache 1000 "$all_but_two"
expect_status "sudo" 0
expect_contains "sudo, no apt-cache: no size" "$ERR" "kestrelmark: installing them
"
expect_contains "sudo: what it says" "$ERR" "kestrelmark: installing the build tools it needs: cmake g++"
expect_equal "sudo: what it runs" "$CALLS" "sudo apt-get $lock update -qq
sudo apt-get $lock install -y -qq --no-install-recommends cmake g++"

ensure no-sudo no-sudo 1000 "$all_but_two"
expect_status "not root, no sudo" 1
expect_contains "not root, no sudo: what is missing" "$ERR" "cmake g++ (CMake 3.25, a C++20 compiler)"
expect_contains "not root, no sudo: the command" "$ERR" "$printed_sudo"
expect_equal "not root, no sudo: what it runs" "$CALLS" ""

ensure no-install all 0 "$all_but_two" KESTREL_NO_INSTALL=1
expect_status "KESTREL_NO_INSTALL=1" 0
expect_contains "KESTREL_NO_INSTALL=1: the command" "$ERR" "$printed_root"
expect_equal "KESTREL_NO_INSTALL=1: what it runs" "$CALLS" ""

ensure no-apt no-apt 0 "$all_but_two"
expect_status "no apt-get" 1
expect_contains "no apt-get: what is missing" "$ERR" "cmake g++ (CMake 3.25, a C++20 compiler)"
expect_equal "no apt-get: what it runs" "$CALLS" ""

ensure apt-fails all 0 "$all_but_two" FAKE_APT_FAILS=1
expect_status "apt-get fails" 1
expect_contains "apt-get fails: the log" "$ERR" "kestrelmark: installing failed; the end of the package manager's output ($CLI_WORK/packages.log):
  Setting up a package (1.0) ..."
expect_contains "apt-get fails: the command" "$ERR" "$printed_root"

ensure no-dpkg no-dpkg 0 ""
expect_status "no dpkg" 0
expect_equal "no dpkg: what it says" "$ERR" ""

cli_finish
