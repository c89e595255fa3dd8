#!/usr/bin/env python3
"""Listings that fail, with strace: a folder listing never reads as a shorter one.

  listing_faults.py PROGRAM DEMO WORK

Each command that lists the save folder or the journal (--record, --verify,
--history, --compare and --restore with snapshot references) is run once
without faults, its getdents64 calls counted, then once with an I/O error
(EIO) at each of those calls in turn. Both folders are large enough that
each is listed in several calls, so an error part way through a listing is
tried as well as one at its start. Each run must end either with status 1,
one line on stderr saying which folder could not be listed, nothing claimed
on stdout and nothing written; or, where the failed call changed nothing
the command needed, exactly as the run without the fault did. Never with
status 0 on a shorter list, never the usage status 2, never a crash.

Then an I/O error on opening the work folder itself ("."): every command
ends with status 1 (a disk error), not 2 (a wrong --dir).

DEMO is a folder of demo saves, WORK an empty folder. Prints one line per
failure and the counts, and exits 1 if anything failed.
"""

import os
import re
import shutil
import subprocess
import sys

# Folders beside the real ones: enough that a listing takes several calls.
PADDING = 1200
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def run(args, cwd, strace=None):
    prefix = ["strace", "-f", "-qq", "-o", "/dev/null"] + strace if strace else []
    result = subprocess.run(prefix + args, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


def count_getdents(args, cwd):
    log = os.path.join(cwd, "..", "getdents.log")
    subprocess.run(["strace", "-f", "-qq", "-e", "trace=getdents64", "-o", log] + args, cwd=cwd,
                   stdin=subprocess.DEVNULL, capture_output=True)
    calls = sum(1 for line in open(log) if "getdents64(" in line)
    os.remove(log)
    return calls


def copy(start, place):
    """A fresh copy of the starting state, its files hard links: the program
    never writes into a file in place (it writes a new one and renames it)."""
    shutil.rmtree(place, ignore_errors=True)
    shutil.copytree(start, place, copy_function=os.link)


def tree(folder):
    """Every file under folder with its bytes, and every folder: what a run may not change."""
    state = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs:
            state[os.path.relpath(os.path.join(root, name), folder)] = None
        for name in files:
            path = os.path.join(root, name)
            if name != ".kestrelmark-lock":
                state[os.path.relpath(path, folder)] = open(path, "rb").read()
    return state


def normalized(out):
    """stdout with the times of new snapshots' names taken out, and the -2
    a name takes when the newest snapshot is of the same second (as the
    journal's first recording may be, a run done within its second)."""
    return re.sub(r"\d{8}T\d{6}Z(_[A-Za-z0-9]+)(-\d+)?", r"<time>\1", out)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    program, demo, work = (os.path.abspath(a) for a in sys.argv[1:])
    start = os.path.join(work, "start")
    shutil.copytree(demo, start)
    status, out, err = run([program, "--record"], start)
    if status != 0:
        fail("the journal to start from was not recorded: %s %s" % (out, err))
    for n in range(PADDING):
        os.mkdir(os.path.join(start, "kestrelmark-journal", "padding-%05d" % n))
        open(os.path.join(start, "padding-%05d.txt" % n), "w").close()
    # A save the journal does not hold yet, so that --record has one to make.
    game = open(os.path.join(start, "SAVE007.DAT"), "rb").read()
    open(os.path.join(start, "SAVE007.DAT"), "wb").write(game[:-1] + bytes([game[-1] ^ 1]))

    commands = [
        ["--record"],
        ["--verify"],
        ["--history", "1-8"],
        ["--history", "7", "--snapshots", "7:2..7:-2"],
        ["--compare", "7:-1", "7", "--format", "json"],
        ["--restore", "7:2", "--to", "30"],
    ]
    runs = unchanged = 0
    for command in commands:
        args = [program] + command
        clean = os.path.join(work, "clean")
        copy(start, clean)
        calls = count_getdents(args, clean)
        copy(start, clean)
        clean_status, clean_out, _ = run(args, clean)
        if calls < 3:  # the first of a folder's, one part way, the last
            fail("%s: only %d getdents64 calls: the listings are not tried part way" % (" ".join(command), calls))
        writes = command[0] in ("--record", "--restore")
        place = os.path.join(work, "fault")
        copy(start, place)
        before = tree(place)
        for when in range(1, calls + 1):
            runs += 1
            if writes and when > 1:  # each from the same start
                copy(start, place)
            status, out, err = run(args, place, ["-e", "trace=getdents64",
                                                 "-e", "inject=getdents64:error=EIO:when=%d" % when])
            what = "%s, EIO at getdents64 %d of %d" % (" ".join(command), when, calls)
            if status == clean_status and normalized(out) == normalized(clean_out):
                unchanged += 1  # the call failed changed nothing the command needed
                continue
            if status != 1:
                fail("%s: status %d (stdout: %s; stderr: %s)" % (what, status, out.strip()[-120:], err.strip()))
            elif "cannot list: Input/output error" not in err:
                fail("%s: stderr does not say which folder could not be listed: %s" % (what, err.strip()))
            elif re.search(r"holds (0|none|no)\b|names no snapshot", err):
                fail("%s: a failed listing told as a journal without snapshots: %s" % (what, err.strip()))
            elif out and command[0] != "--record":
                fail("%s: something on stdout: %s" % (what, out[:200]))
            elif " recorded as " in out or " restored from " in out:
                fail("%s: says it wrote: %s" % (what, out.strip()))
            elif writes and tree(place) != before:
                fail("%s: the folder or the journal changed" % what)
        if not writes and tree(place) != before:
            fail("%s: the folder or the journal changed" % " ".join(command))
        shutil.rmtree(clean)
    print("%d runs with a listing failed at each of its calls: %d stopped with the folder named, %d as without the fault"
          % (runs, runs - unchanged, unchanged))

    dot = 0
    for command in commands + [["--list"], ["--report", "7"]]:
        dot += 1
        status, out, err = run([program] + command, start,
                               ["-e", "trace=openat", "-e", "inject=openat:error=EIO:when=1+", "-P", "."])
        if status != 1 or "Input/output error" not in err:
            fail("%s, EIO on opening the work folder: status %d, stderr: %s" % (" ".join(command), status, err.strip()))
    print("%d commands with the work folder failing to open" % dot)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
