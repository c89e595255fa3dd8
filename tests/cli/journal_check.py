#!/usr/bin/env python3
"""The campaign journal of the built program, run as a player runs it.

  journal_check.py crash PROGRAM DEMO WORK      a record killed at random points, many times
  journal_check.py watch PROGRAM DEMO WORK      --watch in a real folder, a writer in steps
  journal_check.py interrupt PROGRAM DEMO WORK  Ctrl+C, SIGTERM, SIGHUP in the middle of recording
  journal_check.py moved PROGRAM DEMO WORK      --watch of a folder whose path stops naming it
  journal_check.py locks PROGRAM DEMO WORK      recorders at once on one journal
  journal_check.py diskfull PROGRAM DEMO WORK   --watch with the journal's disk full, then freed (root)
  journal_check.py held PROGRAM DEMO WORK WRITER  --watch under Wine, a save held open by WRITER (Windows)

PROGRAM is the program's path, or "wine:PATH" for the Windows build under
Wine (SIGINT reaches it as the console's Ctrl+C; its SIGTERM and SIGHUP are
Wine's own, so those cases are left out there). DEMO is a folder of demo
saves, WORK an empty folder for the test. Prints one line per failure and
exits 1 if there was any.
"""

import hashlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

SNAPSHOT = re.compile(r"^\d{8}T\d{6}Z_[^/\\]+$")
TEMPORARY = re.compile(r"^\.kestrelmark-\d+\.tmp$")
LOCK = ".kestrelmark-lock"  # the file recorders lock while they decide and write
QUIET_TIME = 2.0
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def command(program, *args):
    if program.startswith("wine:"):
        return ["wine", program[5:], *args]
    return [program, *args]


def on_wine(program):
    return program.startswith("wine:")


def campaign_folder(demo, folder, slots, tail_bytes):
    """A save folder of `slots` slots (10, 11, ...), each a demo save with
    random bytes after the fields, so that every slot's saved game differs."""
    os.makedirs(folder)
    first = os.path.join(demo, "SAVE007.DAT")
    comment = os.path.join(demo, "SAVE007.CMT")
    for slot in range(10, 10 + slots):
        shutil.copyfile(comment, os.path.join(folder, "SAVE%03d.CMT" % slot))
        write_save(folder, slot, open(first, "rb").read() + os.urandom(tail_bytes))


def write_save(folder, slot, data):
    with open(os.path.join(folder, "SAVE%03d.DAT" % slot), "wb") as out:
        out.write(data)


def digest(data):
    return hashlib.sha256(data).hexdigest()


def check_journal(journal, versions, comments, what):
    """Every entry of the journal is a whole snapshot of a version of its
    slot's saved game ever written (versions: slot -> digests), a
    temporary folder a kill left, or the lock file. Gives the number of
    snapshots."""
    count = 0
    if not os.path.isdir(journal):
        return 0
    for name in os.listdir(journal):
        path = os.path.join(journal, name)
        if TEMPORARY.match(name) or (name == LOCK and os.path.isfile(path)):
            continue
        if not SNAPSHOT.match(name) or not os.path.isdir(path):
            fail("%s: %s in the journal is neither a snapshot nor a temporary folder" % (what, name))
            continue
        try:
            facts = json.load(open(os.path.join(path, "snapshot.json"), encoding="utf-8"))
            data = open(os.path.join(path, facts["file"]), "rb").read()
            comment = open(os.path.join(path, facts["comment_file"]), "rb").read()
        except (OSError, ValueError, KeyError) as error:
            fail("%s: snapshot %s is not whole: %s" % (what, name, error))
            continue
        count += 1
        slot = facts["slot"]
        if facts["bytes"] != len(data) or digest(data) not in versions.get(slot, ()):
            fail("%s: snapshot %s holds no saved game of slot %d as written" % (what, name, slot))
        if comment != comments:
            fail("%s: snapshot %s holds another comment file" % (what, name))
        if sorted(os.listdir(path)) != sorted(["snapshot.json", facts["file"], facts["comment_file"]]):
            fail("%s: snapshot %s holds %s" % (what, name, sorted(os.listdir(path))))
    return count


def run(program, *args):
    """A run to its end, stdout and stderr in files: Wine's services, which
    outlive the program by seconds, would hold pipes open."""
    with open(os.path.join(WORK, "run.out"), "w+") as out, open(os.path.join(WORK, "run.err"), "w+") as err:
        status = subprocess.call(command(program, *args), stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(args, status, out.read(), err.read())


def crash(program, demo, work):
    """Kills --record (SIGKILL: no clean-up at all) at random points of its
    run, 40 times (20 under Wine, slower to start), each time after new
    saves were written: the journal holds
    only whole snapshots, and the next runs finish the job."""
    folder = os.path.join(work, "saves")
    slots = 12
    campaign_folder(demo, folder, slots, 65536)
    comments = open(os.path.join(demo, "SAVE007.CMT"), "rb").read()
    journal = os.path.join(work, "journal")
    versions = {}

    def new_versions():
        for slot in range(10, 10 + slots):
            data = open(os.path.join(demo, "SAVE007.DAT"), "rb").read() + os.urandom(65536)
            write_save(folder, slot, data)
            versions.setdefault(slot, set()).add(digest(data))

    # The second whole run is timed: the first starts Wine's server.
    for _ in range(2):
        new_versions()
        started = time.monotonic()
        result = run(program, "--record", "--dir", folder, "--journal", journal)
        whole_run = time.monotonic() - started
        if result.returncode != 0:
            fail("a whole --record: status %d: %s" % (result.returncode, result.stderr))
    kills = 20 if on_wine(program) else 40
    cut_short = 0
    for kill in range(kills):
        new_versions()
        before = check_journal(journal, versions, comments, "before kill %d" % kill)
        child = subprocess.Popen(command(program, "--record", "--dir", folder, "--journal", journal),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(random.uniform(0, whole_run))
        child.kill()
        child.wait()
        after = check_journal(journal, versions, comments, "after kill %d" % kill)
        if before < after < before + slots:
            cut_short += 1
    if cut_short == 0:
        fail("no kill landed in the middle of a run (a whole run takes %.3f s)" % whole_run)
    result = run(program, "--record", "--dir", folder, "--journal", journal)
    if result.returncode != 0 or not re.search(r" slots? unchanged\n$", result.stdout):
        fail("--record after the kills: status %d, %s%s" % (result.returncode, result.stdout, result.stderr))
    result = run(program, "--record", "--dir", folder, "--journal", journal)
    if result.stdout != "0 snapshots made, %d slots unchanged\n" % slots:
        fail("a second --record after the kills: %s" % result.stdout)
    check_journal(journal, versions, comments, "at the end")
    print("crash: %d kills, %d in the middle of a run of %.3f s; only whole snapshots" % (kills, cut_short, whole_run))


class Child:
    """The program as a child, its stdout and stderr read as they come."""

    count = 0

    def __init__(self, program, work, *args):
        Child.count += 1
        self.out_path = os.path.join(work, "child%d.out" % Child.count)
        self.err_path = os.path.join(work, "child%d.err" % Child.count)
        self.child = subprocess.Popen(command(program, *args), stdin=subprocess.DEVNULL,
                                      stdout=open(self.out_path, "w"), stderr=open(self.err_path, "w"))

    def lines(self):
        return open(self.out_path, encoding="utf-8").read().splitlines()

    def err(self):
        return open(self.err_path, encoding="utf-8").read()

    def wait_for(self, test, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if test():
                return True
            if self.child.poll() is not None:
                break
            time.sleep(0.02)
        if test():
            return True
        fail("%s (stdout: %s, stderr: %s)" % (what, self.lines(), self.err()))
        return False

    def end(self, sig=signal.SIGINT):
        if self.child.poll() is None:
            self.child.send_signal(sig)
        try:
            return self.child.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.child.kill()
            fail("the program did not end on signal %d" % sig)
            return None


RECORDED = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  (SAVE\d{3}\.DAT) recorded as (\d{8}T\d{6}Z_SAVE\d{3}(-\d+)?)$")


def recorded_lines(watcher):
    return [line for line in watcher.lines() if RECORDED.match(line)]


def watch(program, demo, work):
    """--watch in a real folder: a save written in steps with pauses gives
    one snapshot, after the quiet time; the same bytes again give none; the
    folder deleted ends it with status 1."""
    folder = os.path.join(work, "saves")
    # The demo saves without the demo's journal: every save is new.
    shutil.copytree(demo, folder, ignore=shutil.ignore_patterns("kestrelmark-journal"))
    saves = len([name for name in os.listdir(folder) if name.endswith(".DAT")])
    journal = os.path.join(folder, "kestrelmark-journal")
    watcher = Child(program, work, "--watch", "--dir", folder)
    watcher.wait_for(lambda: "watching" in watcher.err(), 15, "--watch never said it is watching")
    first = recorded_lines(watcher)
    if len(first) != saves or watcher.lines()[-1] != "%d snapshots made, 0 slots unchanged" % saves:
        fail("--watch did not start as --record does: %s" % watcher.lines())

    battle = open(os.path.join(demo, "SAVE002.DAT"), "rb").read()
    path = os.path.join(folder, "SAVE007.DAT")
    pieces = [battle[:9000], battle[9000:20000], battle[20000:]]
    step_started = time.monotonic()
    with open(path, "wb") as out:
        for piece in pieces:
            out.write(piece)
            out.flush()
            time.sleep(0.6)
            if recorded_lines(watcher) != first:
                fail("a snapshot was made while the save was written: %s" % watcher.lines())
    with open(os.path.join(folder, "SAVE007.CMT"), "r+b") as comment:
        comment.write(b"Winter line, second battle\0")
    written = time.monotonic()
    if watcher.wait_for(lambda: len(recorded_lines(watcher)) == saves + 1, 10,
                        "no snapshot after the save was written"):
        waited = time.monotonic() - written
        if waited < QUIET_TIME - 0.05:
            fail("the snapshot came %.2f s after the last write, before the quiet time" % waited)
        match = RECORDED.match(recorded_lines(watcher)[-1])
        kept = os.path.join(journal, match.group(2), "SAVE007.DAT")
        if match.group(1) != "SAVE007.DAT" or open(kept, "rb").read() != battle:
            fail("the snapshot is not the save as written: %s" % recorded_lines(watcher)[-1])
        print("watch: one snapshot %.2f s after the last of 3 writes %.1f s apart" % (waited, 0.6))

    # The same bytes written again, then another slot: once that one's
    # snapshot is there, the first slot's quiet time has long passed.
    with open(path, "wb") as out:
        out.write(battle)
    time.sleep(0.3)
    with open(os.path.join(folder, "SAVE001.DAT"), "ab") as out:
        out.write(b"!")
    if watcher.wait_for(lambda: len(recorded_lines(watcher)) == saves + 2, 10, "no snapshot of the changed slot 1"):
        if not recorded_lines(watcher)[-1].split("  ")[1].startswith("SAVE001.DAT"):
            fail("the same bytes again made a snapshot: %s" % recorded_lines(watcher))

    # A save cut short: a message, and the watch goes on.
    with open(os.path.join(folder, "SAVE003.DAT"), "wb") as out:
        out.write(battle[:1000])
    watcher.wait_for(lambda: "SAVE003.DAT: cut short" in watcher.err(), 10, "no message for a save cut short")
    if watcher.child.poll() is not None:
        fail("--watch ended at a save cut short")

    # A save written under another name and renamed into a slot, as a copy
    # or a game writing whole does (cp SAVE004.DAT x.tmp; mv x.tmp
    # SAVE005.DAT): its slot is recorded like any other.
    renamed = open(os.path.join(folder, "SAVE004.DAT"), "rb").read()
    staged = os.path.join(folder, "x.tmp")
    with open(staged, "wb") as out:
        out.write(renamed)
    before = len(recorded_lines(watcher))
    os.rename(staged, os.path.join(folder, "SAVE005.DAT"))
    if watcher.wait_for(lambda: len(recorded_lines(watcher)) == before + 1, 10,
                        "no snapshot of a save renamed into the folder"):
        match = RECORDED.match(recorded_lines(watcher)[-1])
        kept = os.path.join(journal, match.group(2), "SAVE005.DAT")
        if match.group(1) != "SAVE005.DAT" or open(kept, "rb").read() != renamed:
            fail("the save renamed into the folder is not what was kept: %s" % recorded_lines(watcher)[-1])

    shutil.rmtree(folder)
    if watcher.wait_for(lambda: watcher.child.poll() is not None, 10, "--watch went on in a deleted folder"):
        if watcher.child.returncode != 1 or "no longer watched" not in watcher.err():
            fail("a deleted folder: status %s, %s" % (watcher.child.returncode, watcher.err()))
    watcher.end()


def interrupt(program, demo, work):
    """An end request before every slot was looked at (--record, or --watch
    in its first pass): the snapshot in hand is finished, no temporary
    folder stays, the run stops there, says how many slots it did not look
    at, and ends as the signal ends a program."""
    # The signal's own end on Linux; under Wine SIGINT is the console's
    # Ctrl+C, the break key, which ends a program with 130.
    ended = (lambda sig: 130) if on_wine(program) else (lambda sig: -sig)
    cases = [("--watch", signal.SIGINT), ("--record", signal.SIGINT)]
    if not on_wine(program):
        cases += [("--watch", signal.SIGTERM), ("--watch", signal.SIGHUP), ("--record", signal.SIGTERM)]
    comments = open(os.path.join(demo, "SAVE007.CMT"), "rb").read()
    slots = 120
    for number, (mode, sig) in enumerate(cases):
        expected = ended(sig)
        what = "%s ended by signal %d" % (mode, sig)
        folder = os.path.join(work, "saves%d" % number)
        journal = os.path.join(work, "journal%d" % number)
        campaign_folder(demo, folder, slots, 262144)
        versions = {}
        for slot in range(10, 10 + slots):
            versions[slot] = {digest(open(os.path.join(folder, "SAVE%03d.DAT" % slot), "rb").read())}
        child = Child(program, work, mode, "--dir", folder, "--journal", journal)
        made_lines = lambda: [line for line in child.lines() if " recorded as " in line]
        child.wait_for(lambda: len(made_lines()) >= 3, 30, "%s: nothing recorded" % what)
        status = child.end(sig)
        if status != expected:
            fail("%s: status %s, expected %d (%s)" % (what, status, expected, child.err()))
        made = check_journal(journal, versions, comments, what)
        left = [name for name in os.listdir(journal) if TEMPORARY.match(name)]
        if left:
            fail("%s: temporary folders left: %s" % (what, left))
        if made != len(made_lines()) or made >= slots:
            fail("%s: %d snapshots, %d lines, of %d slots" % (what, made, len(made_lines()), slots))
        summary = "%d snapshots made, 0 slots unchanged; stopped with %d slots not looked at" % (made, slots - made)
        if child.lines()[-1:] != [summary]:
            fail("%s: the last line is not '%s': %s" % (what, summary, child.lines()[-1:]))
    print("interrupt: %d cases, each stopped after the snapshot in hand" % len(cases))


def ends_with(watcher, status, part, what):
    """The watcher ends by itself with status and part in its stderr."""
    if watcher.wait_for(lambda: watcher.child.poll() is not None, 10, "%s: --watch went on" % what):
        if watcher.child.returncode != status or part not in watcher.err():
            fail("%s: status %s, %s" % (what, watcher.child.returncode, watcher.err()))
    watcher.end()


def keeps_changing(watcher, folder, seconds):
    """Changes a slot of folder, then another without a pause, until the
    watcher ends or seconds have passed: a folder the watch holds that goes
    on changing, long past the first slot's quiet time, so that a change is
    always waiting when that slot is due."""
    with open(os.path.join(folder, "SAVE007.DAT"), "ab") as out:
        out.write(b"old")
    deadline = time.monotonic() + seconds
    with open(os.path.join(folder, "SAVE001.DAT"), "ab", buffering=0) as out:
        while watcher.child.poll() is None and time.monotonic() < deadline:
            out.write(b"!")


def moved(program, demo, work):
    """--watch on a folder whose path stops naming it: a folder above it
    moved (and another put at its path), or the link it was named by
    pointed elsewhere, while the folder the watch holds goes on changing.
    The watch ends with a message and status 1 at the first change, never
    recording the other folder's saves nor going on in silence."""
    parent = os.path.join(work, "p")
    os.makedirs(parent)
    shutil.copytree(demo, os.path.join(parent, "save"))
    watcher = Child(program, work, "--watch", "--dir", os.path.join(parent, "save"),
                    "--journal", os.path.join(work, "journal-moved"))
    watcher.wait_for(lambda: "watching" in watcher.err(), 15, "moved: --watch never said it is watching")
    os.rename(parent, os.path.join(work, "p2"))
    with open(os.path.join(work, "p2", "save", "SAVE007.DAT"), "ab") as out:
        out.write(b"!")
    ends_with(watcher, 1, "no longer watched: ", "a folder above it moved")

    # A folder above moved away and another of other saves put at the path.
    parent = os.path.join(work, "q")
    watched = os.path.join(parent, "save")
    shutil.copytree(demo, watched)
    watcher = Child(program, work, "--watch", "--dir", watched, "--journal", os.path.join(work, "journal-replaced"))
    watcher.wait_for(lambda: "watching" in watcher.err(), 15, "replaced: --watch never said it is watching")
    first_lines = len(recorded_lines(watcher))
    os.rename(parent, os.path.join(work, "q-away"))
    shutil.copytree(os.path.join(work, "p2", "save"), watched)
    keeps_changing(watcher, os.path.join(work, "q-away", "save"), 5)
    ends_with(watcher, 1, "no longer watched: its path no longer leads to it", "another folder at its path")
    if len(recorded_lines(watcher)) != first_lines:
        fail("another folder at its path: recorded %s" % recorded_lines(watcher)[first_lines:])

    if on_wine(program):
        return  # Wine's program sees a link as the folder it leads to, and is not told of its change
    first, second = os.path.join(work, "first"), os.path.join(work, "second")
    shutil.copytree(demo, first)
    shutil.copytree(demo, second)
    link = os.path.join(work, "saves")
    os.symlink(first, link)
    journal = os.path.join(work, "journal-link")
    watcher = Child(program, work, "--watch", "--dir", link, "--journal", journal)
    watcher.wait_for(lambda: "watching" in watcher.err(), 15, "link: --watch never said it is watching")
    first_lines = len(recorded_lines(watcher))
    os.remove(link)
    os.symlink(second, link)
    with open(os.path.join(second, "SAVE007.DAT"), "ab") as out:
        out.write(b"second")
    keeps_changing(watcher, first, 5)
    ends_with(watcher, 1, "no longer watched: its path no longer leads to it", "the link pointed elsewhere")
    if len(recorded_lines(watcher)) != first_lines:
        fail("the link pointed elsewhere: recorded %s" % recorded_lines(watcher)[first_lines:])
    print("moved: the watch ends with status 1 when a folder above moves, another takes its path, or its link changes")


def held(program, demo, work, writer):
    """--watch under Wine with a game that holds a save open for writing
    across the quiet time (the writer, a Windows program: half the new save
    written over the old, a pause, the rest): no snapshot while it is held,
    the slot tried again, then exactly one snapshot, of the whole save."""
    folder = os.path.join(work, "saves")
    shutil.copytree(demo, folder, ignore=shutil.ignore_patterns("kestrelmark-journal"))
    journal = os.path.join(folder, "kestrelmark-journal")
    watcher = Child(program, work, "--watch", "--dir", folder)
    watcher.wait_for(lambda: "watching" in watcher.err(), 15, "held: --watch never said it is watching")
    first = len(recorded_lines(watcher))
    new_save = open(os.path.join(folder, "SAVE004.DAT"), "rb").read()
    game = Child("wine:" + writer, work, os.path.join(folder, "SAVE007.DAT"), os.path.join(folder, "SAVE004.DAT"),
                 "6000")
    game.wait_for(lambda: "half written" in game.lines(), 15, "held: the writer never wrote half")
    watcher.wait_for(lambda: "SAVE007.DAT: another program has it open for writing" in watcher.err(), 10,
                     "held: the watch never found the save held open")
    game.wait_for(lambda: "closed" in game.lines(), 15, "held: the writer never closed the save")
    if len(recorded_lines(watcher)) != first:
        fail("held: a snapshot while the game held the save open: %s" % recorded_lines(watcher)[first:])
    watcher.wait_for(lambda: len(recorded_lines(watcher)) > first, 15, "held: no snapshot once the save was closed")
    time.sleep(QUIET_TIME + 0.5)  # no second one
    made = recorded_lines(watcher)[first:]
    if len(made) != 1 or RECORDED.match(made[0]).group(1) != "SAVE007.DAT":
        fail("held: not one snapshot of SAVE007.DAT once closed: %s" % made)
    else:
        kept = os.path.join(journal, RECORDED.match(made[0]).group(2), "SAVE007.DAT")
        if open(kept, "rb").read() != new_save:
            fail("held: the snapshot is not the whole save the game wrote")
    status = watcher.end()
    if status != 0:
        fail("held: status %s at the end (%s)" % (status, watcher.err()))
    if not failures:
        print("held: no snapshot while the game held the save open, one whole snapshot once it closed it")


def locks(program, demo, work):
    """Recorders at once on one journal never keep a save twice: two
    --watch on one folder make one snapshot of each save, and eight (four
    under Wine) --record at once on a new journal make one of each slot."""
    folder = os.path.join(work, "saves")
    slots = 40 if on_wine(program) else 191  # 10 to 200
    campaign_folder(demo, folder, slots, 64)
    journal = os.path.join(work, "journal")
    runs = 4 if on_wine(program) else 8
    children = [subprocess.Popen(command(program, "--record", "--dir", folder, "--journal", journal),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                for _ in range(runs)]
    for child in children:
        _, err = child.communicate(timeout=120)
        if child.returncode != 0:
            fail("%d --record at once: status %d: %s" % (runs, child.returncode, err.decode(errors="replace")))
    made = [name for name in os.listdir(journal) if SNAPSHOT.match(name)]
    if len(made) != slots:
        fail("%d --record at once on %d slots made %d snapshots" % (runs, slots, len(made)))

    watchers = [Child(program, work, "--watch", "--dir", folder, "--journal", journal) for _ in range(2)]
    for watcher in watchers:
        watcher.wait_for(lambda: "watching" in watcher.err(), 30, "two watches: one never said it is watching")
    with open(os.path.join(folder, "SAVE012.DAT"), "ab") as out:
        out.write(b"a new save")
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline and sum(len(recorded_lines(w)) for w in watchers) < 1:
        time.sleep(0.05)
    time.sleep(QUIET_TIME + 1)  # the other watch's try, had it one
    for watcher in watchers:
        watcher.end()
    twelve = [name for name in os.listdir(journal) if SNAPSHOT.match(name) and "_SAVE012" in name]
    if len(twelve) != 2:
        fail("two --watch on one folder: slot 12 has %s" % sorted(twelve))
    print("locks: %d --record at once made %d snapshots of %d slots; two watches one of a save"
          % (runs, len(made), slots))


def diskfull(program, demo, work):
    """--watch with the journal's disk full: the save gets a line, stays
    pending, and is recorded once space is freed; the watch then ends
    with status 0. Needs root, to mount a small disk; run it in a mount
    namespace of its own (unshare -m), so that the disk goes with it."""
    if os.geteuid() != 0:
        print("diskfull: skipped: mounting a small disk for the journal needs root")
        return
    if shutil.which("mount") is None or shutil.which("umount") is None:
        print("diskfull: skipped: mounting a small disk for the journal needs mount (Debian: mount)")
        return
    disk = os.path.join(work, "disk")
    os.makedirs(disk)
    if subprocess.call(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", disk]) != 0:
        print("diskfull: skipped: a small disk cannot be mounted here")
        return
    try:
        folder = os.path.join(work, "saves")
        shutil.copytree(demo, folder)
        watcher = Child(program, work, "--watch", "--dir", folder, "--journal", os.path.join(disk, "journal"))
        watcher.wait_for(lambda: "watching" in watcher.err(), 15, "diskfull: --watch never said it is watching")
        first_lines = len(recorded_lines(watcher))
        filler = os.path.join(disk, "filler")
        with open(filler, "wb", buffering=0) as out:
            try:
                while True:
                    out.write(b"\0" * 4096)
            except OSError:
                pass
        battle = open(os.path.join(demo, "SAVE002.DAT"), "rb").read()
        write_save(folder, 7, battle)
        if watcher.wait_for(lambda: "No space left on device" in watcher.err(), 15, "diskfull: no line for a full disk"):
            os.remove(filler)
            watcher.wait_for(lambda: len(recorded_lines(watcher)) == first_lines + 1, 15,
                             "diskfull: never recorded once freed")
            if "SAVE007.DAT: recorded at try" not in watcher.err():
                fail("diskfull: the later try is not said: %s" % watcher.err())
        status = watcher.end(signal.SIGTERM)
        if status != 0:
            fail("diskfull: status %s at the end, the save recorded: %s" % (status, watcher.err()))
        print("diskfull: the save recorded at a later try once space was freed")
    finally:
        subprocess.call(["umount", disk])


if __name__ == "__main__":
    checks = ("crash", "watch", "interrupt", "moved", "locks", "diskfull")
    if not (len(sys.argv) == 5 and sys.argv[1] in checks or len(sys.argv) == 6 and sys.argv[1] == "held"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    WORK = sys.argv[4]
    globals()[sys.argv[1]](sys.argv[2], sys.argv[3], WORK, *sys.argv[5:])
    sys.exit(1 if failures else 0)
