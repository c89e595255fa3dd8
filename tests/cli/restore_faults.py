#!/usr/bin/env python3
"""--restore under faults put at every step, with strace (journal_faults.py's
tools, for the command that writes into the save folder).

  restore_faults.py order PROGRAM DEMO WORK   the real calls of one --restore in their order
  restore_faults.py sweep PROGRAM DEMO WORK   --restore killed, and failed with EIO and ENOSPC,
                                              at each call that writes, flushes, renames,
                                              removes, lists or gives a file its permissions
  restore_faults.py limit PROGRAM DEMO WORK   --restore under a file-size limit (ulimit -f)

The restore is of slot 10's first snapshot into slot 11, whose own save is
not recorded yet and whose file is 0640: it records slot 11 first, writes
the intent into the journal, the two new files under temporary names, and
renames them into place. After each fault the slot holds its own two files
or the snapshot's, never a mix, once the next command (--record) has
settled what a stopped restore left; the line said which; no temporary is
left in the save folder; and what the restore replaced is in the journal.

DEMO is a folder of demo saves, WORK an empty folder. Prints one line per
failure and a line per class of fault, and exits 1 if anything failed.
"""

import os
import re
import shutil
import signal
import subprocess
import sys

import journal_faults as jf

CALLS = ["openat", "write", "fsync", "fdatasync", "mkdir", "renameat2", "rename", "unlink", "getdents64",
         "fchmod", "fchown"]
INTENT = ".kestrelmark-restore.json"
TEMPORARY_FILE = re.compile(r"^\..*\.kestrel-[0-9a-f]{16}\.tmp$")
RESTORE = ["--restore", "10:1", "--to", "11"]


def fail(text):
    jf.fail(text)


class Folder:
    """A save folder with slot 10 recorded twice and slot 11 not recorded,
    and its journal beside it, kept as the state each run starts from."""

    def __init__(self, demo, work):
        self.work = work
        self.start = os.path.join(work, "start")
        saves = os.path.join(self.start, "saves")
        os.makedirs(saves)
        game = open(os.path.join(demo, "SAVE007.DAT"), "rb").read()
        comment = open(os.path.join(demo, "SAVE007.CMT"), "rb").read()
        self.first = game + os.urandom(64)
        self.old = {"SAVE011.CMT": b"Slot eleven" + comment[11:], "SAVE011.DAT": game + os.urandom(64)}
        self.new = {"SAVE011.CMT": comment, "SAVE011.DAT": self.first}
        open(os.path.join(saves, "SAVE010.CMT"), "wb").write(comment)
        open(os.path.join(saves, "SAVE010.DAT"), "wb").write(self.first)
        self.record(self.start)
        open(os.path.join(saves, "SAVE010.DAT"), "wb").write(game + os.urandom(64))
        self.record(self.start)
        for name, data in self.old.items():
            open(os.path.join(saves, name), "wb").write(data)
        os.chmod(os.path.join(saves, "SAVE011.DAT"), 0o640)
        # The journal's snapshots all a second apart from a run's.
        for name in os.listdir(os.path.join(self.start, "journal")):
            os.utime(os.path.join(self.start, "journal", name), (0, 0))

    def args(self, place):
        return ["--dir", os.path.join(place, "saves"), "--journal", os.path.join(place, "journal")]

    def record(self, place):
        status, out, err = jf.run(jf.PROGRAM, "--record", *self.args(place))
        if status != 0:
            fail("--record: status %d: %s %s" % (status, out, err))
        return err

    def fresh(self, name):
        place = os.path.join(self.work, name)
        shutil.rmtree(place, ignore_errors=True)
        shutil.copytree(self.start, place, symlinks=True, copy_function=shutil.copy2)
        return place

    def slot(self, place):
        """The slot's files by name, 'old', 'new' or 'mixed'."""
        saves = os.path.join(place, "saves")
        files = {name: open(os.path.join(saves, name), "rb").read()
                 for name in ("SAVE011.CMT", "SAVE011.DAT") if os.path.isfile(os.path.join(saves, name))}
        if files == self.old:
            return "old"
        if files == self.new:
            return "new"
        return "mixed"

    def temporaries(self, place):
        return [name for name in os.listdir(os.path.join(place, "saves")) if TEMPORARY_FILE.match(name)]

    def kept_old_save(self, place):
        """Whether the journal holds slot 11's own save as a snapshot."""
        journal = os.path.join(place, "journal")
        for name in os.listdir(journal):
            path = os.path.join(journal, name, "SAVE011.DAT")
            if jf.SNAPSHOT.match(name) and os.path.isfile(path) and open(path, "rb").read() == self.old["SAVE011.DAT"]:
                return True
        return False

    def check_after(self, place, what):
        """The next command settles what the restore left: the slot old or
        new, no intent and no temporary left, the replaced save in the
        journal when the slot is new, --verify whole."""
        status, out, err = jf.run(jf.PROGRAM, "--record", *self.args(place))
        if status != 0:
            fail("%s: the next --record: status %d: %s" % (what, status, err))
        slot = self.slot(place)
        if slot == "mixed":
            fail("%s: after the next run the slot holds a mix" % what)
        if os.path.exists(os.path.join(place, "journal", INTENT)):
            fail("%s: the intent is left after the next run" % what)
        if self.temporaries(place):
            fail("%s: temporaries left after the next run: %s" % (what, self.temporaries(place)))
        if slot == "new" and not self.kept_old_save(place):
            fail("%s: the save the restore replaced is not in the journal" % what)
        if slot == "new" and (os.stat(os.path.join(place, "saves", "SAVE011.DAT")).st_mode & 0o7777) != 0o640:
            fail("%s: the restored save lost its mode" % what)
        status, out, verify_err = jf.run(jf.PROGRAM, "--verify", "--journal", os.path.join(place, "journal"))
        if status != 0 or " 0 damaged" not in out:
            fail("%s: --verify: status %d: %s %s" % (what, status, out, verify_err))
        return slot, err


def restore_args(folder, place):
    return RESTORE + folder.args(place)


def order(demo, work):
    """The calls of one --restore: the intent written, flushed and renamed
    into the journal, and the journal flushed, before the first rename in
    the save folder; each new file flushed under its temporary name before
    its rename; the save folder flushed after the last rename and before
    the intent is removed."""
    folder = Folder(demo, os.path.join(work, "order"))
    place = folder.fresh("traced")
    log = os.path.join(folder.work, "trace.log")
    subprocess.run(["strace", "-f", "-y", "-o", log, "-e", "trace=" + ",".join(CALLS), jf.PROGRAM,
                    *restore_args(folder, place)], stdin=subprocess.DEVNULL, capture_output=True, cwd=place)
    saves = os.path.realpath(os.path.join(place, "saves"))
    journal = os.path.realpath(os.path.join(place, "journal"))
    flushed, intent_durable, renames, folder_flushed, intent_removed = set(), False, 0, False, False
    intent_placed = False
    for name, number, paths, result in jf.traced_calls_of(log, CALLS):
        if result < 0:
            continue
        full = [os.path.realpath(os.path.join(place, path)) for path in paths]
        if name in ("fsync", "fdatasync"):
            flushed.add(full[0])
            if full[0] == journal and intent_placed:
                intent_durable = True
            if full[0] == saves and renames == 2:
                folder_flushed = True
        elif name in ("renameat2", "rename") and len(full) == 2:
            source, target = full
            if target == os.path.join(journal, INTENT):
                intent_placed = True
                if source not in flushed:
                    fail("the intent was not flushed before its rename")
            elif os.path.dirname(target) == saves:
                renames += 1
                if not intent_durable:
                    fail("%s renamed into place before the intent was on the disk" % os.path.basename(target))
                if source not in flushed:
                    fail("%s was not flushed before its rename" % os.path.basename(source))
        elif name == "unlink" and full and full[0] == os.path.join(journal, INTENT):
            intent_removed = True
            if not folder_flushed:
                fail("the intent was removed before the save folder was flushed")
    if renames != 2:
        fail("%d renames into the save folder, not 2" % renames)
    if not intent_removed:
        fail("the intent was not removed")
    if folder.slot(place) != "new":
        fail("the restore without a fault did not restore the slot")
    if not jf.failures:
        print("--restore: the intent on the disk before the first rename, each file flushed before its rename, "
              "the save folder flushed before the intent goes")


def outcome_of(folder, place, fault, status, out, err, what):
    """What the run left and said, as a fault of that kind allows."""
    if fault == "kill":
        if status not in (-signal.SIGKILL, 128 + signal.SIGKILL):
            fail("%s: not killed: status %d" % (what, status))
        return "killed"
    slot = folder.slot(place)
    if err.count("\n") > 1:
        fail("%s: more than one line: %s" % (what, err))
    if folder.temporaries(place):
        fail("%s: temporaries left in the save folder: %s" % (what, folder.temporaries(place)))
    if status == 0:
        if slot != "new" or "SAVE011.DAT restored from " not in out or err:
            fail("%s: status 0, the slot %s: %s %s" % (what, slot, out, err))
        print("passed over: %s" % what)
        return "restored"
    if status != 1:
        fail("%s: status %d: %s" % (what, status, err))
        return "wrong"
    if jf.ERRORS[fault] not in err:
        fail("%s: the line does not say why: %s" % (what, err))
    if "cannot write to the standard output" in err:
        if slot != "new":
            fail("%s: the slot %s: %s" % (what, slot, err))
        return "restored, the standard output failed, said so"
    if "may not be on the disk yet" in err:
        if slot != "new":
            fail("%s: said restored, the slot %s: %s" % (what, slot, err))
        return "restored, not flushed, said so"
    if "the next run of kestrelmark puts it back" in err:
        return "failed, putting back failed, said what is where"
    if "the slot is as it was" in err or "nothing restored" in err:
        if slot != "old":
            fail("%s: said as it was, the slot %s: %s" % (what, slot, err))
        return "failed, as it was, said so"
    fail("%s: status 1: %s" % (what, err))
    return "wrong"


def sweep(demo, work):
    """--restore with each fault at each call of CALLS that writes, flushes,
    renames, removes, lists or sets permissions (an openat only where it
    creates or writes), then the next command."""
    folder = Folder(demo, os.path.join(work, "sweep"))
    place = folder.fresh("traced")
    log = os.path.join(folder.work, "trace.log")
    subprocess.run(["strace", "-f", "-y", "-o", log, "-e", "trace=" + ",".join(CALLS), jf.PROGRAM,
                    *restore_args(folder, place)], stdin=subprocess.DEVNULL, capture_output=True, cwd=place)
    points = []
    for line_name, number, paths, result, args in jf.traced_calls_of(log, CALLS, with_args=True):
        if line_name == "openat" and not re.search(r"O_WRONLY|O_RDWR|O_CREAT", args):
            continue
        if any(map(jf.is_library_file, paths)):
            continue
        points.append((line_name, number, paths))
    tally = {}
    for name, number, paths in points:
        for fault in ("kill", "EIO", "ENOSPC"):
            what = "%s #%d (%s) %s" % (name, number, " ".join(os.path.basename(p) for p in paths), fault)
            place = folder.fresh("run")
            status, out, err = jf.with_fault(fault, name, number, restore_args(folder, place), place)
            outcome = outcome_of(folder, place, fault, status, out, err, what)
            slot, next_err = folder.check_after(place, what)
            settled = "stopped part way" in next_err or "left unsettled" in next_err
            key = (fault, outcome + ("; the next run settled it" if settled else "") + " (the slot %s)" % slot)
            tally[key] = tally.get(key, 0) + 1
    for (fault, outcome), count in sorted(tally.items()):
        print("%-6s %-70s %4d" % (fault, outcome, count))
    print("%d fault points of --restore tried (%d calls, 3 faults each)" % (sum(tally.values()), len(points)))


def limit(demo, work):
    """--restore under ulimit -f 20 (20 KiB), slot 11 recorded already: the
    saved game's temporary cannot be written whole. The slot as it was, no
    temporary left, one line naming the file."""
    folder = Folder(demo, os.path.join(work, "limit"))
    place = folder.fresh("run")
    folder.record(place)
    script = 'ulimit -f 20 && exec "$@"'
    status, out, err = jf.run("bash", "-c", script, "bash", jf.PROGRAM, *restore_args(folder, place))
    if status != 1 or "SAVE011.DAT: cannot write: File too large; the slot is as it was" not in err:
        fail("--restore under ulimit -f 20: status %d: %s" % (status, err))
    if folder.temporaries(place):
        fail("--restore under ulimit -f 20 left %s" % folder.temporaries(place))
    if folder.slot(place) != "old":
        fail("--restore under ulimit -f 20 left the slot %s" % folder.slot(place))
    if not jf.failures:
        print("ulimit -f 20: %s" % err.strip())


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("order", "sweep", "limit"):
        print(__doc__, file=sys.stderr)
        return 2
    check, program, demo, work = sys.argv[1:]
    jf.PROGRAM = os.path.abspath(program)
    {"order": order, "sweep": sweep, "limit": limit}[check](demo, os.path.abspath(work))
    return 1 if jf.failures else 0


if __name__ == "__main__":
    sys.exit(main())
