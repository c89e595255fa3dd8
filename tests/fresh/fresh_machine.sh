#!/usr/bin/env bash
# A machine that has never built Kestrelmark: a minimal Debian 12 (apt and
# nothing else: no compiler, no CMake, no Python) made with mmdebstrap, a
# clone of the checkout's last commit in it, and in a chroot there, with a
# clean environment and no standard input, what a new user types:
#   KESTREL_NO_INSTALL=1 ./run.sh --list   installs nothing, prints the command
#   ./run.sh --list                        installs, builds, lists the demo saves
#   a configure that failed, then ./run.sh --list, which configures again
#   ./test.sh --quick                      installs the test tools and passes
# Needs root; installs mmdebstrap (tools/packages.txt, need "fresh") when
# missing. Status 77 (skipped, said in one line) where it cannot run: not
# root, no mmdebstrap to be had, the package mirror out of reach.
#   fresh_machine.sh SOURCE WORK
# WORK keeps the Debian image (bookworm.tar, made again after a week) and
# the logs; the system itself (WORK/root) is removed at the end, never while
# anything is mounted in it.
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
image=$work/bookworm.tar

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
  step "making a minimal Debian 12 with mmdebstrap"
  rm -f "$image"
  mmdebstrap --quiet --variant=apt bookworm "$work/new.tar" "$mirror" >"$work/mmdebstrap.log" 2>&1 || {
    cat "$work/mmdebstrap.log"
    fail "mmdebstrap could not make the system"
    exit 1
  }
  mv "$work/new.tar" "$image"
fi
mkdir -p "$root"
tar -xf "$image" -C "$root" || { fail "unpacking $image"; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" &&
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" &&
  mount -t sysfs sysfs "$root/sys" || { fail "mounting /proc, /dev and /sys in the system"; exit 1; }

git clone --quiet --no-hardlinks "$source" "$root/root/kestrelmark" &&
  git -C "$root/root/kestrelmark" checkout --quiet --detach "$(git -C "$source" rev-parse HEAD)" ||
  { fail "cloning $source"; exit 1; }
[ -z "$(git -C "$source" status --porcelain --untracked-files=no)" ] ||
  echo "fresh: the clone holds the last commit, not the changes made since"

# in_system LOG SCRIPT: SCRIPT in the checkout, as a new user's first run.
# Waited for with wait, which a signal interrupts: the trap then ends what
# runs inside and unmounts at once.
in_system() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    bash -c "cd /root/kestrelmark && $2" </dev/null >"$work/$1.out" 2>"$work/$1.err" &
  wait $!
}
show() { echo "--- $1: stdout"; tail -n 40 "$work/$1.out"; echo "--- $1: stderr"; tail -n 40 "$work/$1.err"; }
installed() { chroot "$root" dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

run_packages=$(packages_read run && echo "${PACKAGE_NAMES[*]}")

step "KESTREL_NO_INSTALL=1 ./run.sh --list"
in_system no-install 'KESTREL_NO_INSTALL=1 ./run.sh --list'
status=$?
[ "$status" != 0 ] || fail "KESTREL_NO_INSTALL=1 ./run.sh --list on a system with no compiler says status 0"
grep -qxF "  apt-get update && apt-get install --no-install-recommends $run_packages" "$work/no-install.err" ||
  { fail "KESTREL_NO_INSTALL=1 ./run.sh --list does not print the command that installs $run_packages"; show no-install; }
installed cmake && fail "KESTREL_NO_INSTALL=1 ./run.sh --list installed cmake"

step "./run.sh --list"
if ! in_system run './run.sh --list'; then
  fail "./run.sh --list on a fresh system fails"
  show run
else
  grep -qxF "kestrelmark: installing the build tools it needs: $run_packages" "$work/run.err" ||
    { fail "./run.sh --list did not say what it installs"; show run; }
  titles=$(grep -v '^The demo folder' "$work/run.out")
  if [ -x "$source/build/kestrelmark" ] && [ -d "$source/build/demo-saves" ]; then
    expected=$("$source/build/kestrelmark" --list --dir "$source/build/demo-saves")
    [ "$titles" = "$expected" ] || { fail "./run.sh --list does not list the demo saves"; show run; }
  elif ! grep -qE $'^[0-9]+\t.' <<<"$titles"; then
    fail "./run.sh --list printed no demo titles"
    show run
  fi
fi

# The build system goes, the objects stay: the configure that fails writes
# its cache, and then ./run.sh has to configure again, not only build.
step "a configure that failed (nlohmann-json removed), then ./run.sh --list"
chroot "$root" apt-get remove -y -qq nlohmann-json3-dev >/dev/null 2>&1 || fail "removing nlohmann-json3-dev"
in_system failed-configure 'rm -f build/CMakeCache.txt build/Makefile && cmake -S . -B build'
if [ $? = 0 ] || [ ! -f "$root/root/kestrelmark/build/CMakeCache.txt" ]; then
  fail "the configure without nlohmann-json did not fail leaving its cache behind"
fi
in_system again './run.sh --list' || { fail "./run.sh --list after a configure that failed"; show again; }
installed nlohmann-json3-dev || fail "./run.sh --list did not install nlohmann-json3-dev again"

step "./test.sh --quick"
if in_system quick './test.sh --quick'; then
  tail -n 1 "$work/quick.out"
else
  fail "./test.sh --quick on a fresh system fails"
  show quick
fi
grep -q '^kestrelmark: installing what the build and its tests need: ' "$work/quick.err" ||
  fail "./test.sh --quick did not say what it installs"

step "done"
[ "$failures" = 0 ]
