# Sourced by each measure in bench/measures/: what bench/run.sh hands over,
# the table's rows, the tools, and the fixtures several measures share, each
# made once a run in the run's work folder.
#   BENCH_PROGRAM  the kestrelmark measured
#   BENCH_BUILD    its build folder (tests/make_fixture, bench/bare_curses_*)
#   BENCH_WORK     the run's work folder, removed at its end
# A measure prints its rows ("| measure | result | goal |") and its notes
# ("note: ...") on stdout; anything else goes to stderr.

set -u
program=$BENCH_PROGRAM
build=$BENCH_BUILD
work=$BENCH_WORK
fixture=$build/tests/make_fixture
bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# row MEASURE RESULT [GOAL [MET]]: one line of the table; MET is 1 or 0.
row() {
  local goal=${3:-—}
  if [ $# -ge 4 ]; then
    if [ "$4" = 1 ]; then goal="$goal: met"; else goal="$goal: **missed**"; fi
  fi
  echo "| $1 | $2 | $goal |"
}
# at_most VALUE LIMIT / below VALUE LIMIT: 1 or 0, for decimal numbers.
at_most() { awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? 1 : 0 }'; }
below() { awk -v v="$1" -v l="$2" 'BEGIN { print (v < l) ? 1 : 0 }'; }
# bench_fail MESSAGE: the measure cannot go on.
bench_fail() {
  echo "bench: $*" >&2
  exit 1
}

# have TOOL PACKAGE: whether TOOL is there; if not, a note says which
# package has it.
have() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "note: $1 is missing: apt-get install $2"
  return 1
}
have_gnu_time() {
  [ -x /usr/bin/time ] && return 0
  echo "note: /usr/bin/time is missing: apt-get install time"
  return 1
}

# alternate ROUNDS :: NAME COMMAND... :: NAME COMMAND...: the commands timed
# in alternation (alternate.py); its lines go to $work/alternate.out.
alternate() {
  python3 "$bench_dir/alternate.py" "$@" > "$work/alternate.out" || bench_fail "timing $* failed"
}
# alternate_ms NAME / alternate_ratio FIRST OTHER [FIELD]: from the last
# alternate's lines: a median time, or the median ratio (FIELD 4), its first
# quartile (5) or third (6).
alternate_ms() { awk -v n="$1" '$1 == "time" && $2 == n { print $3 }' "$work/alternate.out"; }
alternate_ratio() {
  awk -v a="$1" -v b="$2" -v f="${3:-4}" '$1 == "ratio" && $2 == a && $3 == b { print $f }' "$work/alternate.out"
}

# The fixtures, made on first use: each prints its folder.
# bench_games: 200 full saved games (100 units and 100 leaders listed on each
# side), each with its comment file.
bench_games() {
  local games=$work/games
  if [ ! -e "$games.done" ]; then
    rm -rf "$games" && mkdir -p "$games" || bench_fail "cannot make $games"
    local slot name
    for slot in $(seq 1 200); do
      name=$(printf 'SAVE%03d' "$slot")
      "$fixture" game "$games/$name.DAT" 100 100 100 100 >&2 &&
        "$fixture" comment "$games/$name.CMT" "Game number $slot" >&2 || bench_fail "cannot write the saved games"
    done
    touch "$games.done"
  fi
  echo "$games"
}
# bench_empty: a folder without any slot file.
bench_empty() {
  mkdir -p "$work/empty" && echo "$work/empty"
}
# bench_journal 200 | 20000: the 200 games recorded (--record), and a journal
# of 20,000 snapshots made from it: 100 a slot, the 99 earlier ones hard links
# of the newest's files (snapshot.json too).
bench_journal() {
  local small=$work/journal-200 large=$work/journal-20000
  if [ ! -e "$small.done" ]; then
    rm -rf "$small"
    "$program" --record --dir "$(bench_games)" --journal "$small" > /dev/null 2>&1 || bench_fail "--record failed"
    touch "$small.done"
  fi
  if [ "$1" = 20000 ] && [ ! -e "$large.done" ]; then
    rm -rf "$large"
    python3 - "$small" "$large" <<'PY' || bench_fail "cannot make the journal of 20,000 snapshots"
import os, sys
small, large = sys.argv[1:]
os.mkdir(large)
for name in os.listdir(small):
    if not name[:1].isdigit():
        continue
    stem = name.split("_", 1)[1]
    names = [name] + ["2025%02d%02dT000000Z_%s" % (1 + day // 28, 1 + day % 28, stem) for day in range(99)]
    for copy in names:
        os.mkdir(os.path.join(large, copy))
        for file in os.listdir(os.path.join(small, name)):
            os.link(os.path.join(small, name, file), os.path.join(large, copy, file))
PY
    touch "$large.done"
  fi
  [ "$1" = 20000 ] && echo "$large" || echo "$small"
}
