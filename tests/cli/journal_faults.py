#!/usr/bin/env python3
"""The campaign journal under faults put at every step, with strace.

  journal_faults.py order PROGRAM DEMO WORK    the real flushes and renames of --record, in order
  journal_faults.py record PROGRAM DEMO WORK   --record killed, and failed with EIO and ENOSPC,
                                               at each call that writes
  journal_faults.py watch PROGRAM DEMO WORK    the same at the first try of --watch
  journal_faults.py limits PROGRAM DEMO WORK   --watch with the inotify limits too low, and an
                                               overflowed event queue

The calls put at fault are those that make, write, flush or rename files
and folders: openat, write, fsync, fdatasync, mkdir and renameat2/rename.
strace numbers the calls of one kind (when=N); a run without faults, traced
with -y, tells what each call is, so that every N is tried and each fault
is known by what it hit. After each fault the journal must hold only whole
snapshots (--verify and a reading of its own), and a following --record
(or the watch itself) must record what is missing, once.

DEMO is a folder of demo saves, WORK an empty folder. Prints one line per
failure and a line per class of fault, and exits 1 if anything failed.
"""

import fcntl
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

CALLS = ["openat", "write", "fsync", "fdatasync", "mkdir", "renameat2", "rename"]
ERRORS = {"EIO": "Input/output error", "ENOSPC": "No space left on device"}
SNAPSHOT = re.compile(r"^\d{8}T\d{6}Z_(SAVE\d{3})(-\d+)?$")
TEMPORARY = re.compile(r"^\.kestrelmark-\d+\.tmp$")
LOCK = ".kestrelmark-lock"  # the file recorders lock while they decide and write
# One traced call: pid, name, arguments, result (strace -f -y).
TRACED = re.compile(r"^(\d+) +(\w+)\((.*)\) += (-?\d+)")
SLOTS = (10, 11)
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def digest(data):
    return hashlib.sha256(data).hexdigest()


def run(*args, cwd=None):
    result = subprocess.run(list(args), stdin=subprocess.DEVNULL, capture_output=True, cwd=cwd)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


class Campaign:
    """A save folder of two slots and a journal beside it, kept as a
    starting state each fault run begins from; versions tells every saved
    game each slot ever held, the newest last."""

    def __init__(self, demo, work, journal_first):
        self.work = work
        self.start = os.path.join(work, "start")
        game = open(os.path.join(demo, "SAVE007.DAT"), "rb").read()
        self.comment = open(os.path.join(demo, "SAVE007.CMT"), "rb").read()
        saves = os.path.join(self.start, "saves")
        os.makedirs(saves)
        self.versions = {}
        for slot in SLOTS:
            open(os.path.join(saves, "SAVE%03d.CMT" % slot), "wb").write(self.comment)
            self.versions[slot] = [game + os.urandom(64)]
            self.write(saves, slot, self.versions[slot][0])
        if journal_first:
            # Earlier snapshots of both slots; then slot 10 saved again.
            self.record_earlier()
            self.versions[SLOTS[0]].append(game + os.urandom(64))
            self.write(saves, SLOTS[0], self.versions[SLOTS[0]][-1])

    def record_earlier(self):
        """The saves recorded into the journal to start from, as if a year
        ago: no snapshot of a run shares its second."""
        journal = os.path.join(self.start, "journal")
        status, out, err = run(PROGRAM, *record_args(self.start))
        if status != 0:
            fail("the journal to start from was not recorded: %s %s" % (out, err))
        self.earlier = getattr(self, "earlier", 0) + 1
        for name in os.listdir(journal):
            if SNAPSHOT.match(name) and not name.startswith("2025"):
                facts_path = os.path.join(journal, name, "snapshot.json")
                facts = json.load(open(facts_path, encoding="utf-8"))
                facts["recorded"] = "2025-12-25T10:%02d:00Z" % self.earlier
                open(facts_path, "w", encoding="utf-8").write(json.dumps(facts) + "\n")
                stem = name.split("_", 1)[1]
                os.rename(os.path.join(journal, name), os.path.join(journal, "20251225T10%02d00Z_%s" % (self.earlier, stem)))

    @staticmethod
    def write(saves, slot, data):
        path = os.path.join(saves, "SAVE%03d.DAT" % slot)
        open(path, "wb").write(data)
        # Older than the quiet time: the same bytes, the same stamps, every run.
        os.utime(path, (time.time() - 60, time.time() - 60))

    def fresh(self, name):
        """A copy of the starting state, as the folder `name` in WORK."""
        place = os.path.join(self.work, name)
        shutil.rmtree(place, ignore_errors=True)
        shutil.copytree(self.start, place, symlinks=True, copy_function=shutil.copy2)
        return place

    def snapshots(self, journal, what, temporaries_allowed):
        """The whole snapshots of the journal by slot, as their saved games'
        digests; a snapshot that is not whole, or a temporary folder where
        none may be, is a failure."""
        kept = {slot: [] for slot in self.versions}
        if not os.path.isdir(journal):
            return kept
        for name in sorted(os.listdir(journal)):
            path = os.path.join(journal, name)
            if name == LOCK and os.path.isfile(path):
                continue
            if TEMPORARY.match(name):
                if not temporaries_allowed:
                    fail("%s: a temporary folder left: %s" % (what, name))
                continue
            if not SNAPSHOT.match(name):
                fail("%s: %s in the journal is neither a snapshot nor a temporary folder" % (what, name))
                continue
            try:
                facts = json.load(open(os.path.join(path, "snapshot.json"), encoding="utf-8"))
                data = open(os.path.join(path, facts["file"]), "rb").read()
                comment = open(os.path.join(path, facts["comment_file"]), "rb").read()
            except (OSError, ValueError, KeyError) as error:
                fail("%s: snapshot %s is not whole: %s" % (what, name, error))
                continue
            slot = facts["slot"]
            if (digest(data) not in map(digest, self.versions.get(slot, [])) or facts["bytes"] != len(data)
                    or facts["sha256"] != digest(data) or comment != self.comment
                    or facts["comment_sha256"] != digest(comment)):
                fail("%s: snapshot %s holds no saved game of slot %d as written" % (what, name, slot))
                continue
            kept.setdefault(slot, []).append(digest(data))
        return kept

    def check(self, place, what, temporaries_allowed=True, again_allowed=False):
        """--verify passes, the journal holds only whole snapshots, a
        following --record ends it with every version of each slot once
        (or more, again_allowed, where a kept snapshot could not be read back
        and its slot was recorded again)."""
        journal = os.path.join(place, "journal")
        if os.path.isdir(journal):
            status, out, err = run(PROGRAM, "--verify", "--journal", journal)
            if status != 0 or " 0 damaged" not in out:
                fail("%s: --verify: status %d: %s %s" % (what, status, out, err))
        self.snapshots(journal, what, temporaries_allowed)
        status, out, err = run(PROGRAM, "--record", "--dir", os.path.join(place, "saves"), "--journal", journal)
        if status != 0:
            fail("%s: the next --record: status %d: %s %s" % (what, status, out, err))
        self.expect_complete(journal, what + ", then --record", again_allowed)

    def expect_complete(self, journal, what, again_allowed=False):
        kept = self.snapshots(journal, what, True)
        for slot in self.versions:
            wanted = sorted(map(digest, self.versions[slot]))
            got = sorted(set(kept[slot])) if again_allowed else sorted(kept[slot])
            if got != wanted:
                fail("%s: slot %d has %d snapshots of its %d versions" % (what, slot, len(kept[slot]), len(wanted)))

    def complete(self, journal, again_allowed=False):
        saved = failures[:]
        self.expect_complete(journal, "", again_allowed)
        done = failures == saved
        del failures[len(saved):]
        return done


def traced_calls(log):
    """Each call of CALLS in a strace -f -y log, in order: (name, its number
    among the calls of that name, the file it is on, its result)."""
    return traced_calls_of(log, CALLS)


# The calls whose first argument is a descriptor: strace -y shows its file.
DESCRIPTOR_CALLS = ("write", "fsync", "fdatasync", "getdents64", "fchmod", "fchown")


def traced_calls_of(log, names, with_args=False):
    """traced_calls for the calls named: with_args adds the call's arguments
    as strace shows them."""
    calls, numbers = [], {}
    for line in open(log, encoding="utf-8", errors="replace"):
        match = TRACED.match(line)
        if not match or match.group(2) not in names:
            continue
        name, args = match.group(2), match.group(3)
        numbers[name] = numbers.get(name, 0) + 1
        paths = re.findall(r'"((?:[^"\\]|\\.)*)"', args)  # the path arguments, as given
        if name in DESCRIPTOR_CALLS:
            fd = re.match(r"(\d+)<(.*?)>", args)
            paths = ["<standard output>" if fd and fd.group(1) == "1" else (fd.group(2) if fd else "")]
        call = (name, numbers[name], paths, int(match.group(4)))
        calls.append(call + (args,) if with_args else call)
    return calls


def is_library_file(path):
    """A file the loader and the C library open before the program runs."""
    return path.startswith(("/etc/", "/lib", "/usr/", "/proc/", "/sys/"))


def names_in_message(paths):
    """What a message about a fault on those paths names: each one's last
    part as a pattern."""
    names = []
    for path in paths:
        if path == "<standard output>":
            names.append(re.escape("standard output"))
        else:
            last = os.path.basename(path.rstrip("/")) or path
            # A temporary folder's and a snapshot's name differ from run to run.
            if TEMPORARY.match(last):
                names.append(r"\.kestrelmark-\d+\.tmp")
            else:
                names.append(re.sub(r"^\d{8}T\d{6}Z", r"\\d{8}T\\d{6}Z", re.escape(last)))
    return names


def trace(args, log, cwd):
    """The program run once under strace without a fault: its calls."""
    subprocess.run(["strace", "-f", "-y", "-o", log, "-e", "trace=" + ",".join(CALLS), PROGRAM, *args],
                   stdin=subprocess.DEVNULL, capture_output=True, cwd=cwd)
    return traced_calls(log)


def with_fault(fault, call, number, args, cwd):
    """The program run with one fault put in: killed at, or failing, the
    number-th call of that name."""
    action = "signal=SIGKILL" if fault == "kill" else "error=" + fault
    command = ["strace", "-f", "-o", "/dev/null", "-e", "trace=" + call,
               "-e", "inject=%s:%s:when=%d" % (call, action, number), PROGRAM, *args]
    return run(*command, cwd=cwd)


def record_args(place):
    return ["--record", "--dir", os.path.join(place, "saves"), "--journal", os.path.join(place, "journal")]


def record(demo, work):
    """--record with a fault at each call that writes, from an empty journal
    and from one that holds earlier snapshots."""
    tally = {}
    for journal_first in (False, True):
        scene = "journal with snapshots" if journal_first else "no journal"
        campaign = Campaign(demo, os.path.join(work, "journal" if journal_first else "none"), journal_first)
        place = campaign.fresh("run")
        calls = trace(record_args(place), os.path.join(campaign.work, "trace.log"), place)
        if not campaign.complete(os.path.join(place, "journal")):
            fail("%s: the run without a fault did not record both slots" % scene)
        for name, number, paths, result in calls:
            for fault in ("kill", "EIO", "ENOSPC"):
                # A fault in the loader's and C library's own files is theirs
                # (no program started, or no locale); only killing there is tried.
                if fault != "kill" and any(map(is_library_file, paths)):
                    continue
                what = "%s: %s #%d (%s) %s" % (scene, name, number, " ".join(paths), fault)
                place = campaign.fresh("run")
                status, out, err = with_fault(fault, name, number, record_args(place), place)
                outcome = expect_outcome(campaign, place, fault, paths, status, err, what)
                tally.setdefault((fault, outcome), 0)
                tally[(fault, outcome)] += 1
                campaign.check(place, what, temporaries_allowed=fault == "kill",
                               again_allowed=outcome == "said, recorded again")
    report(tally)


def expect_outcome(campaign, place, fault, paths, status, err, what):
    """The run's end as a fault of that kind allows: killed; or failed with
    status 1 (2 for a save folder that cannot be read) and a message naming
    the file and the reason; or status 0 with everything recorded, where the
    program may pass over the failure: in silence (a clean-up), or saying so
    where a kept snapshot could not be read back and its slot was recorded
    again. Gives its class."""
    if fault == "kill":
        if status != -signal.SIGKILL and status != 128 + signal.SIGKILL:
            fail("%s: not killed: status %d" % (what, status))
        return "killed"
    told = ERRORS[fault] in err and any(re.search(name, err) for name in names_in_message(paths))
    if status in (1, 2):
        if not told:
            fail("%s: status %d, but the message names not the file and the reason: %s" % (what, status, err))
        return "failed, said so"
    journal = os.path.join(place, "journal")
    if status == 0 and not err and campaign.complete(journal):
        print("passed over: %s" % what)
        return "passed over, all recorded"
    if status == 0 and told and campaign.complete(journal, again_allowed=True):
        print("said, recorded again: %s" % what)
        return "said, recorded again"
    fail("%s: status %d: %s" % (what, status, err))
    return "wrong"


def report(tally):
    for (fault, outcome), count in sorted(tally.items()):
        print("%-6s %-26s %4d fault points" % (fault, outcome, count))
    print("%d fault points tried" % sum(tally.values()))


def order(demo, work):
    """The real calls of one --record: each file of a snapshot written and
    flushed, then its folder flushed, before the rename that puts it in
    place; the journal folder flushed after each rename."""
    campaign = Campaign(demo, os.path.join(work, "order"), False)
    place = campaign.fresh("traced")
    calls = trace(record_args(place), os.path.join(campaign.work, "trace.log"), place)
    journal = os.path.realpath(os.path.join(place, "journal"))
    created, flushed, renames = [], set(), 0
    journal_flush_due = False  # a rename since the journal folder's last flush
    for name, number, paths, result in calls:
        if result < 0:
            continue
        full = os.path.realpath(os.path.join(place, paths[0] if paths else ""))
        if name == "openat" and TEMPORARY.match(os.path.basename(os.path.dirname(full))):
            created.append(full)
        elif name in ("fsync", "fdatasync"):
            flushed.add(full)
            journal_flush_due = journal_flush_due and full != journal
        elif name in ("renameat2", "rename"):
            renames += 1
            temporary = full
            files = [f for f in created if os.path.dirname(f) == temporary]
            if not files:
                fail("no file was written into the folder renamed")
            for file in files:
                if file not in flushed:
                    fail("%s was not flushed before the rename of its folder" % os.path.basename(file))
            if temporary not in flushed:
                fail("the temporary folder was not flushed before its rename")
            if journal_flush_due:
                fail("the journal folder was not flushed between two renames")
            journal_flush_due = True
    if journal_flush_due:
        fail("the journal folder was not flushed after the last rename")
    if renames != len(SLOTS):
        fail("%d renames for %d slots" % (renames, len(SLOTS)))
    if not failures:
        print("%d snapshots: every file and folder flushed before its rename, the journal after it" % renames)


class Watcher:
    """--watch under strace (with a fault, or none), its stdout and stderr
    read as they come."""

    def __init__(self, place, strace_args, log, env=None, prefix=()):
        self.out_path = os.path.join(place, "watch.out")
        self.err_path = os.path.join(place, "watch.err")
        args = ["--watch", "--dir", os.path.join(place, "saves"), "--journal", os.path.join(place, "journal")]
        command = [*prefix, *(["strace", "-f", "-o", log, *strace_args] if strace_args else []), PROGRAM, *args]
        self.child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=open(self.out_path, "w"),
                                      stderr=open(self.err_path, "w"), cwd=place, env=env)

    def out(self):
        return open(self.out_path, encoding="utf-8", errors="replace").read()

    def err(self):
        return open(self.err_path, encoding="utf-8", errors="replace").read()

    def wait_for(self, test, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and not test():
            if self.child.poll() is not None:
                break
            time.sleep(0.02)
        if test():
            return True
        fail("%s (stdout: %s, stderr: %s)" % (what, self.out(), self.err()))
        return False

    def program_pid(self):
        """The traced program: strace's child, or the child itself."""
        try:
            children = open("/proc/%d/task/%d/children" % (self.child.pid, self.child.pid)).read().split()
        except OSError:
            children = []
        return int(children[0]) if children else self.child.pid

    def end(self):
        if self.child.poll() is None:
            try:
                os.kill(self.program_pid(), signal.SIGTERM)
            except ProcessLookupError:
                pass
        try:
            return self.child.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.child.kill()
            fail("--watch did not end on SIGTERM")
            return None


def save_in_steps(place, game):
    """A new save of the first slot written in three steps, as the game
    does; gives its bytes."""
    data = game + os.urandom(64)
    with open(os.path.join(place, "saves", "SAVE%03d.DAT" % SLOTS[0]), "wb") as out:
        for start, end in ((0, 9000), (9000, 20000), (20000, len(data))):
            out.write(data[start:end])
            out.flush()
    return data


def watch(demo, work):
    """--watch with a fault at the first call of each kind after it began
    to watch, that is at the first try of a save written meanwhile: killed,
    then --verify and --record; failed, then recorded whole at a later try
    and the watch ended by SIGTERM with status 0."""
    campaign = Campaign(demo, os.path.join(work, "watch"), True)
    # The journal to start from holds every save: the watch starts quiet.
    campaign.record_earlier()
    earlier = {slot: list(versions) for slot, versions in campaign.versions.items()}
    game = earlier[SLOTS[0]][0][:-64]

    # A run without a fault: how many calls of each kind come before the save.
    place = campaign.fresh("traced")
    log = os.path.join(campaign.work, "trace.log")
    watcher = Watcher(place, ["-y", "-e", "trace=" + ",".join(CALLS)], log)
    watcher.wait_for(lambda: "watching" in watcher.err(), 20, "--watch never said it is watching")
    before = {name: number for name, number, paths, result in traced_calls(log)}
    save_in_steps(place, game)
    watcher.wait_for(lambda: " recorded as " in watcher.out(), 20, "no snapshot of the save")
    watcher.end()
    first_try = {name: paths for name, number, paths, result in traced_calls(log)
                 if number == before.get(name, 0) + 1}

    # The watches with a fault run side by side: each waits mostly for the quiet time.
    cases = []
    for name in [call for call in CALLS if call in first_try]:
        for fault in ("kill", "EIO", "ENOSPC"):
            number = before.get(name, 0) + 1
            what = "--watch: %s #%d (%s) %s at the first try" % (name, number, " ".join(first_try[name]), fault)
            place = campaign.fresh("watch-%s-%s" % (name, fault))
            action = "signal=SIGKILL" if fault == "kill" else "error=" + fault
            inject = ["-e", "trace=" + name, "-e", "inject=%s:%s:when=%d" % (name, action, number)]
            cases.append((what, fault, place, Watcher(place, inject, "/dev/null")))
    saves = {}
    for what, fault, place, watcher in cases:
        if watcher.wait_for(lambda: "watching" in watcher.err(), 20, what + ": never watching"):
            saves[place] = save_in_steps(place, game)
    tally = {}
    for what, fault, place, watcher in cases:
        if fault == "kill":
            try:
                status = watcher.child.wait(timeout=30)
            except subprocess.TimeoutExpired:
                status = watcher.end()
            outcome = "killed" if status in (-signal.SIGKILL, 128 + signal.SIGKILL) else "wrong"
            if outcome == "wrong":
                fail("%s: not killed: status %s" % (what, status))
        else:
            recorded = watcher.wait_for(lambda: " recorded as " in watcher.out(), 90, what + ": never recorded")
            status = watcher.end()
            outcome = "failed, recorded later" if recorded and status == 0 else "wrong"
            if status != 0:
                fail("%s: the watch ended with status %s: %s" % (what, status, watcher.err()))
            if ERRORS[fault] not in watcher.err():
                fail("%s: the fault was not told: %s" % (what, watcher.err()))
        campaign.versions = {slot: list(versions) for slot, versions in earlier.items()}
        if place in saves:
            campaign.versions[SLOTS[0]].append(saves[place])
        campaign.check(place, what, temporaries_allowed=fault == "kill")
        tally.setdefault((fault, outcome), 0)
        tally[(fault, outcome)] += 1
    report(tally)


def limits(demo, work):
    """--watch where it cannot watch: the inotify watches or instances at
    0 in a user namespace of its own (the limits of the rest of the machine
    stay as they are): a plain message naming the setting, status 1. Then
    fs.inotify.max_queued_events at 16 for one watch, which is stopped while
    a burst of saves is written: the queue overflows, and every save is
    recorded all the same."""
    campaign = Campaign(demo, os.path.join(work, "limits"), False)
    if subprocess.run(["unshare", "--user", "--map-root-user", "true"], capture_output=True).returncode != 0:
        print("skipped: the inotify limits (no user namespace here)")
    else:
        for limit, setting in (("max_inotify_watches", "fs.inotify.max_user_watches"),
                               ("max_inotify_instances", "fs.inotify.max_user_instances")):
            place = campaign.fresh("limit-" + limit)
            script = 'echo 0 > /proc/sys/user/%s && exec "$@"' % limit
            watcher = Watcher(place, None, None, prefix=["unshare", "--user", "--map-root-user", "sh", "-c", script, "sh"])
            try:
                status = watcher.child.wait(timeout=20)
            except subprocess.TimeoutExpired:
                status = watcher.end()
                fail("--watch with %s at 0 went on watching" % limit)
            if status != 1 or setting not in watcher.err():
                fail("--watch with %s at 0: status %s, stderr: %s" % (limit, status, watcher.err()))
            if "watching" in watcher.err():
                fail("--watch with %s at 0 said it was watching: %s" % (limit, watcher.err()))
            print("%s at 0: status %d, %s" % (setting, status, watcher.err().strip().splitlines()[-1]))

    queued = "/proc/sys/fs/inotify/max_queued_events"
    if os.geteuid() != 0 or not os.access(queued, os.W_OK):
        print("skipped: the overflowed queue (needs root to set fs.inotify.max_queued_events)")
        return
    place = campaign.fresh("overflow")
    status, out, err = run(PROGRAM, *record_args(place))  # the two slots recorded first
    # The setting is the whole machine's, taken by each watch when it starts:
    # it is lowered only until this watch has started, and put back however
    # this ends. The lock keeps two runs of this test from taking each
    # other's 16 for the setting to put back.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))
    with open("/tmp/kestrelmark-max_queued_events.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        was = open(queued).read().strip()
        try:
            open(queued, "w").write("16")
            watcher = Watcher(place, None, None)
            watcher.wait_for(lambda: "watching" in watcher.err(), 20, "--watch never said it is watching")
        finally:
            open(queued, "w").write(was)
    game = campaign.versions[SLOTS[0]][0][:-64]
    os.kill(watcher.child.pid, signal.SIGSTOP)
    burst = {}
    for slot in range(20, 60):
        burst[slot] = game + os.urandom(64)
        open(os.path.join(place, "saves", "SAVE%03d.CMT" % slot), "wb").write(campaign.comment)
        open(os.path.join(place, "saves", "SAVE%03d.DAT" % slot), "wb").write(burst[slot])
    os.kill(watcher.child.pid, signal.SIGCONT)
    watcher.wait_for(lambda: watcher.out().count(" recorded as ") >= len(burst), 60,
                     "not every save of the burst was recorded")
    status = watcher.end()
    if status != 0:
        fail("the watch after the overflow ended with status %s: %s" % (status, watcher.err()))
    campaign.versions.update({slot: [data] for slot, data in burst.items()})
    campaign.expect_complete(os.path.join(place, "journal"), "after the overflow")
    print("max_queued_events 16: %d saves written in a burst, %d recorded" %
          (len(burst), watcher.out().count(" recorded as ")))


def main():
    global PROGRAM
    if len(sys.argv) != 5 or sys.argv[1] not in ("order", "record", "watch", "limits"):
        print(__doc__, file=sys.stderr)
        return 2
    check, PROGRAM, demo, work = sys.argv[1:]
    PROGRAM = os.path.abspath(PROGRAM)
    {"order": order, "record": record, "watch": watch, "limits": limits}[check](demo, os.path.abspath(work))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
