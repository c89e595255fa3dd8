#!/usr/bin/env bash
# A machine that has never built Kestrelmark: a minimal Debian 12 (apt and
# sudo, nothing else: no compiler, no CMake, no Python) made with
# mmdebstrap, with an ordinary user who may use sudo, and in a chroot there,
# with a clean environment (no LANG, as env -i gives it) and no standard
# input, what a new user types:
#   KESTREL_NO_INSTALL=1 ./run.sh --list   root and the user: installs
#                                          nothing, prints the command
#   ./run.sh --list                        root: installs with apt-get,
#                                          builds, lists the demo saves
#   ./run.sh --list                        the user, in a clone of their own
#   a configure that failed, then ./run.sh --list, which configures again
#                                          and installs what went through sudo
#   ./test.sh --quick                      the user: installs the test tools
#                                          through sudo and passes
#   the page tests in Chromium             the user, where Chromium's sandbox
#                                          finds no user namespace
# and that the user's runs leave nothing in the temporary folder.
# Needs root; installs mmdebstrap (tools/packages.txt, need "fresh") when
# missing. Status 77 (skipped, said in one line) where it cannot run: not
# root, no mmdebstrap to be had, the package mirror out of reach.
#   fresh_machine.sh SOURCE WORK
# WORK keeps the Debian image (bookworm-sudo.tar, made again after a week)
# and the logs of each step (STEP.out, STEP.err); the system itself
# (WORK/root) is removed at the end, never while anything is mounted in it.
set -uo pipefail
skip() {
  echo "skipped: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "the fresh-system test needs root (mmdebstrap, mount, chroot)"

source=$(cd "$1" && pwd)
work=$2
mkdir -p "$work"
work=$(cd "$work" && pwd)
root=$work/root
image=$work/bookworm-sudo.tar
rm -f "$work/bookworm.tar"  # the image of before, without sudo

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
step() { printf 'fresh: %s (%s s)\n' "$*" "$SECONDS"; }

git -C "$source" rev-parse --verify -q HEAD >/dev/null 2>&1 ||
  skip "the fresh-system test clones a git checkout; $source is none"
. "$source/tools/packages.sh"

# The machine's own Debian mirror, read from its apt sources (never kept in
# a file of ours).
mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && / bookworm / {
    for (i = 2; i <= NF; i++) if ($i ~ /^[a-z+]+:\/\//) { print $i; exit } }' /etc/apt/sources.list 2>/dev/null)
[ -n "$mirror" ] || skip "no Debian mirror in this machine's apt sources"
/usr/lib/apt/apt-helper download-file "$mirror/dists/bookworm/Release" "$work/Release" >/dev/null 2>&1 ||
  skip "the package mirror $mirror is out of reach"
if ! command -v mmdebstrap >/dev/null 2>&1; then
  packages_ensure "what the fresh-system test needs" fresh >/dev/null ||
    skip "mmdebstrap is missing and could not be installed"
fi

# Processes still running inside the system are ended (by their ids), then
# everything mounted in it is unmounted; only then, and only if nothing is
# left mounted, is it removed: with /dev bound in, removing it would remove
# the machine's own /dev.
mounts_inside() {
  awk -v r="$root" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo || echo "(unknown)"
  local place
  for place in dev proc sys; do
    mountpoint -q "$root/$place" && echo "$root/$place"
  done
  return 0
}
remove_system() {
  [ -e "$root" ] || return 0
  local proc
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -KILL "${proc#/proc/}" 2>/dev/null
  done
  local mount
  for mount in $(mounts_inside | sort -ru); do
    umount -R "$mount" 2>/dev/null || umount -R -l "$mount" 2>/dev/null
  done
  if [ -n "$(mounts_inside)" ]; then
    echo "fresh: still mounted, so $root is left in place:" $(mounts_inside) >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}
trap remove_system EXIT
trap 'exit 130' INT TERM HUP
remove_system || exit 1

SECONDS=0
if [ ! -f "$image" ] || [ -n "$(find "$image" -mtime +7)" ]; then
  step "making a minimal Debian 12 (apt and sudo) with mmdebstrap"
  rm -f "$image"
  mmdebstrap --quiet --variant=apt --include=sudo bookworm "$work/new.tar" "$mirror" >"$work/mmdebstrap.log" 2>&1 || {
    cat "$work/mmdebstrap.log"
    fail "mmdebstrap could not make the system"
    exit 1
  }
  mv "$work/new.tar" "$image"
fi
mkdir -p "$root"
tar -xf "$image" -C "$root" || { fail "unpacking $image"; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
# An installed Debian gets its updates too (bookworm-updates, -security):
# the system takes this machine's own sources where it has them, so that it
# installs what this machine has, not what Debian 12 first shipped.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  rm -f "$root/etc/apt/sources.list"
  cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
fi
mount -t proc proc "$root/proc" &&
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" &&
  mount -t sysfs sysfs "$root/sys" || { fail "mounting /proc, /dev and /sys in the system"; exit 1; }

# The user: player (uid 1000), who may run anything through sudo without a
# password (nothing could type one), with a home and a clone of their own.
user=player
echo "$user:x:1000:1000::/home/$user:/bin/bash" >>"$root/etc/passwd"
echo "$user:x:1000:" >>"$root/etc/group"
echo "$user:*:19000:0:99999:7:::" >>"$root/etc/shadow"  # no password, and not locked
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"       # for sudo, which looks the host up
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user" && chmod 440 "$root/etc/sudoers.d/$user"
mkdir -p "$root/home/$user"
commit=$(git -C "$source" rev-parse HEAD)
for checkout in "$root/root/kestrelmark" "$root/home/$user/kestrelmark"; do
  git clone --quiet --no-hardlinks "$source" "$checkout" &&
    git -C "$checkout" checkout --quiet --detach "$commit" || { fail "cloning $source"; exit 1; }
done
chown -R 1000:1000 "$root/home/$user"
[ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ] ||
  echo "fresh: the clone holds the last commit, not the changes made since"

# in_system LOG WHO SCRIPT: SCRIPT in WHO's checkout (root or the user), as a
# new user's first run: a clean environment with no LANG, no standard input.
# Waited for with wait, which a signal interrupts: the trap then ends what
# runs inside and unmounts at once.
in_system() {
  local log=$1 who=$2 script=$3 home=/root spec=0:0
  [ "$who" = root ] || { home=/home/$user; spec=1000:1000; }
  chroot --userspec="$spec" "$root" /usr/bin/env -i HOME="$home" USER="$who" LOGNAME="$who" \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin bash -c "cd $home/kestrelmark && $script" \
    </dev/null >"$work/$log.out" 2>"$work/$log.err" &
  wait $!
}
show() { echo "--- $1: stdout"; tail -n 40 "$work/$1.out"; echo "--- $1: stderr"; tail -n 40 "$work/$1.err"; }
installed() { chroot "$root" dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

run_packages=$(packages_read run && echo "${PACKAGE_NAMES[*]}")

step "KESTREL_NO_INSTALL=1 ./run.sh --list, as root and as $user"
for who in root "$user"; do
  in_system "no-install-$who" "$who" 'KESTREL_NO_INSTALL=1 ./run.sh --list'
  [ $? != 0 ] || fail "KESTREL_NO_INSTALL=1 ./run.sh --list ($who) on a system with no compiler says status 0"
  sudo=$([ "$who" = root ] || echo "sudo ")
  grep -qxF "  ${sudo}apt-get update && ${sudo}apt-get install --no-install-recommends $run_packages" \
    "$work/no-install-$who.err" ||
    { fail "KESTREL_NO_INSTALL=1 ./run.sh --list ($who) does not print the command that installs $run_packages"; show "no-install-$who"; }
done
installed cmake && fail "KESTREL_NO_INSTALL=1 ./run.sh --list installed cmake"

# The demo saves' titles as the program lists them without UTF-8.
expected=""
if [ -x "$source/build/kestrelmark" ] && [ -d "$source/build/demo-saves" ]; then
  expected=$(env -u LANG -u LC_ALL -u LC_CTYPE "$source/build/kestrelmark" --list --dir "$source/build/demo-saves")
fi
# check_listing LOG WHAT: the run's stdout is the demo saves' listing alone.
check_listing() {
  if [ -n "$expected" ]; then
    [ "$(cat "$work/$1.out")" = "$expected" ] || { fail "$2 does not list the demo saves alone"; show "$1"; }
  elif ! grep -qE $'^[0-9]+\t.' "$work/$1.out"; then
    fail "$2 printed no demo titles"
    show "$1"
  fi
}

step "./run.sh --list, as root (installs with apt-get)"
if ! in_system run-root root './run.sh --list'; then
  fail "./run.sh --list as root on a fresh system fails"
  show run-root
else
  grep -qxF "kestrelmark: installing the build tools it needs: $run_packages" "$work/run-root.err" ||
    { fail "./run.sh --list did not say what it installs"; show run-root; }
  check_listing run-root "./run.sh --list as root"
fi

step "./run.sh --list, as $user"
if in_system run-user "$user" './run.sh --list'; then
  check_listing run-user "./run.sh --list as $user"
  grep -qF "kestrelmark: building the program first" "$work/run-user.err" ||
    { fail "./run.sh --list as $user did not say it builds"; show run-user; }
else
  fail "./run.sh --list as $user on a fresh system fails"
  show run-user
fi

# The build system goes, the objects stay: the configure that fails writes
# its cache, and then ./run.sh has to configure again, not only build; what
# went missing comes back through sudo.
step "a configure that failed (nlohmann-json removed), then ./run.sh --list, as $user"
chroot "$root" apt-get remove -y -qq nlohmann-json3-dev >/dev/null 2>&1 || fail "removing nlohmann-json3-dev"
in_system failed-configure "$user" 'rm -f build/CMakeCache.txt build/Makefile && cmake -S . -B build'
if [ $? = 0 ] || [ ! -f "$root/home/$user/kestrelmark/build/CMakeCache.txt" ]; then
  fail "the configure without nlohmann-json did not fail leaving its cache behind"
fi
in_system again "$user" './run.sh --list' || { fail "./run.sh --list after a configure that failed"; show again; }
installed nlohmann-json3-dev || { fail "./run.sh --list did not install nlohmann-json3-dev again through sudo"; show again; }

step "./test.sh --quick, as $user (installs through sudo)"
if in_system quick "$user" './test.sh --quick'; then
  tail -n 1 "$work/quick.out"
else
  fail "./test.sh --quick as $user on a fresh system fails"
  show quick
fi
grep -q '^kestrelmark: installing what the build and its tests need: ' "$work/quick.err" ||
  fail "./test.sh --quick did not say what it installs"
grep -q '^Setting up ' "$work/quick.err" "$work/quick.out" && fail "./test.sh --quick showed the package manager's lines"

# Chromium's sandbox wants a user namespace, which a chroot does not give.
step "the page tests in Chromium, as $user"
# What the list says the pages' tests need.
browser_packages=()
packages_read all
for i in "${!PACKAGE_NAMES[@]}"; do
  [[ ${PACKAGE_WHATS[i]} != *"the pages' tests"* ]] || browser_packages+=("${PACKAGE_NAMES[i]}")
done
chroot "$root" env -i PATH=/usr/bin:/bin:/usr/sbin:/sbin DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${browser_packages[@]}" </dev/null >"$work/browser-install.log" 2>&1 ||
  { fail "installing ${browser_packages[*]}"; tail -n 20 "$work/browser-install.log"; }
if in_system browser "$user" 'ctest --test-dir build -L browser --output-on-failure -V'; then
  grep -m 1 "the browser's sandbox cannot start here" "$work/browser.out" | sed 's/^[0-9]*: //'
  grep -E 'tests passed, 0 tests failed out of [1-9]' "$work/browser.out" || { fail "no page tests ran"; show browser; }
  grep -q '(Skipped)' "$work/browser.out" && { fail "page tests skipped"; show browser; }
else
  fail "the page tests as $user fail"
  show browser
fi

# What the user's runs left in the temporary folder.
left=$(find "$root/tmp" "$root/var/tmp" -mindepth 1 -maxdepth 1 -user 1000 2>/dev/null)
[ -z "$left" ] || fail "the runs as $user left in the temporary folder: $left"

step "done"
[ "$failures" = 0 ]
