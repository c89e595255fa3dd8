"""Times commands in alternation, round after round, so that a busy spell of
the machine falls on all of them alike, and prints the medians:
  alternate.py ROUNDS :: NAME COMMAND [ARG...] :: NAME COMMAND [ARG...] ...
(no shell: each command as its words; sh -c '...' where it needs one).
For each command NAME, after one run of each not counted:
  time NAME MEDIAN_MS
and for the first command against each of the others, the median of the
rounds' ratios (each round's time of the first over the other's) and the
middle half of them (first to third quartile):
  ratio FIRST OTHER MEDIAN Q1 Q3
The commands' output goes to /dev/null; a command that fails stops it all
(its stderr is shown).
The order within a round turns each round, so that neither always goes first.
"""

import statistics
import subprocess
import sys
import time


def run_once(argv):
    started = time.perf_counter()
    done = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - started
    if done.returncode != 0:
        sys.exit(f"alternate.py: {' '.join(argv)} ended with status {done.returncode}: "
                 + done.stderr.decode(errors="replace")[-2000:])
    return elapsed


def quartiles(values):
    ordered = sorted(values)
    n = len(ordered)
    return ordered[(n - 1) // 4], ordered[(3 * n - 1) // 4]


def main():
    rounds = int(sys.argv[1])
    commands = []
    for word in sys.argv[2:]:
        if word == "::":
            commands.append([])
        else:
            commands[-1].append(word)
    commands = [(group[0], group[1:]) for group in commands]
    for _, argv in commands:
        run_once(argv)
    times = {name: [] for name, _ in commands}
    for round_number in range(rounds):
        order = commands if round_number % 2 == 0 else list(reversed(commands))
        for name, argv in order:
            times[name].append(run_once(argv))
    for name, _ in commands:
        print(f"time {name} {statistics.median(times[name]) * 1000:.2f}")
    first = commands[0][0]
    for other, _ in commands[1:]:
        ratios = [a / b for a, b in zip(times[first], times[other])]
        q1, q3 = quartiles(ratios)
        print(f"ratio {first} {other} {statistics.median(ratios):.2f} {q1:.2f} {q3:.2f}")


main()
