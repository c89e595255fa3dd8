"""Times the pages in headless Chromium and prints Markdown table rows:
  - how long a page takes until it answers a click (navigation start to
    the first turn of the event loop after its script drew it and the
    browser laid it out), the median of three loads;
  - its print to PDF (Page.printToPDF): time, pages, size, and the memory
    of the browser's processes afterwards.
Run by bench/run.sh with the pages it made:
  page_timing.py BROWSER REPORT_200.html REPORT_20.html HISTORY_PAGE_MAKER
HISTORY_PAGE_MAKER is the tests' make_page: a history of 1,000 snapshots of
200 entries a side (100 units, 100 leaders) is made here as a document and
wrapped by it.
"""

import base64
import json
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "browser"))
import devtools  # noqa: E402

READY = ("new Promise((done) => requestAnimationFrame(() => setTimeout(() => {"
         " document.body.offsetHeight; done(performance.now()); }, 0)))")


DRAWN = ("new Promise((done) => (function check() { if (!document.body.dataset.drawing) done(performance.now());"
         " else setTimeout(check, 10); })())")


def interactive_ms(browser, path, loads=3):
    """The medians of: the page answering (READY), and the page drawn whole
    (a long report draws its later slots while it already answers)."""
    ready, drawn = [], []
    for _ in range(loads):
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        browser.send("Page.enable", {}, session)
        browser.send("Page.navigate", {"url": "file://" + os.path.abspath(path)}, session)
        browser.wait_event("Page.loadEventFired", session, 120)
        for expression, times in ((READY, ready), (DRAWN, drawn)):
            times.append(browser.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                          "returnByValue": True}, session)["result"]["value"])
        browser.send("Target.closeTarget", {"targetId": target})
    return statistics.median(ready), statistics.median(drawn)


def browser_memory_mib(browser):
    """The resident memory of the browser and every process it started."""
    group = os.getpgid(browser.process.pid)
    total = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            if int(fields[2]) != group:
                continue
            with open("/proc/%s/status" % pid) as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except (OSError, IndexError, ValueError):
            continue
    return total / 1024


def print_pdf(browser, path, setup=None, deadline=300):
    """The page printed to PDF: seconds, pages, bytes, MiB of the browser."""
    page = browser.open(path)
    shown = ""
    if setup:
        page.evaluate(setup)
        shown = page.evaluate("document.getElementById('filter-status').textContent")
    started = time.monotonic()
    old = devtools.DEADLINE_SECONDS
    browser.socket.settimeout(deadline)
    try:
        data = base64.b64decode(page.send("Page.printToPDF", {"printBackground": False})["data"])
    except Exception as error:  # a time-out or a crashed renderer: said in the row
        browser.socket.settimeout(old)
        return None, str(error)[:80]
    seconds = time.monotonic() - started
    browser.socket.settimeout(old)
    pages = len(re.findall(rb"/Type\s*/Page[^s]", data))
    memory = browser_memory_mib(browser)
    page.close()
    return (seconds, pages, len(data), memory, shown), None


def history_document(snapshots=1000, per_kind=100):
    rng = random.Random(7)
    shots = [{"snapshot": "2026%04dT190000Z_SAVE003" % (i + 1),
              "recorded": "2026-%02d-%02dT19:00:00Z" % (1 + i // 28 % 12, 1 + i % 28), "title": "Battle %d" % (i + 1)}
             for i in range(snapshots)]

    def units():
        out = []
        for n in range(per_kind):
            start, end = rng.randrange(snapshots // 2), snapshots - rng.randrange(snapshots // 3)
            experience = rng.randrange(60)
            timeline = []
            for i in range(snapshots):
                if start <= i < end:
                    experience = min(100, experience + (rng.random() < 0.1))
                    timeline.append({"index": n + 1, "id": "A%d" % (n % 10), "experience": experience, "morale": 50,
                                     "damage": 0, "status": 10 if i == end - 1 and n % 5 == 0 else 1,
                                     "status_text": "-KO-" if i == end - 1 and n % 5 == 0 else "----"})
                else:
                    timeline.append(None)
            out.append({"name": "Unit %d" % n, "timeline": timeline})
        return out

    def leaders():
        return [{"name": "Leader %d" % n, "timeline": [
            {"index": n + 1, "rank": 6, "rank_text": "CPT", "inf": 50, "art": 40, "amr": 30, "ral": 20, "kills": i // 20}
            for i in range(snapshots)]} for n in range(per_kind)]

    return {"edition": "savefile", "slot": 3, "snapshots": shots,
            "sides": [{"side": side, "units": units(), "leaders": leaders()} for side in (1, 2)]}


def main():
    browser_path, report_200, report_20, make_page = sys.argv[1:5]
    work = tempfile.mkdtemp(prefix="kestrel-page-timing.")
    history = os.path.join(work, "history.html")
    with open(history, "wb") as out:
        out.write(subprocess.run([make_page, "history"], input=json.dumps(history_document()).encode(),
                                 stdout=subprocess.PIPE, check=True).stdout)
    with devtools.Browser(browser_path) as browser:
        ms, whole_ms = interactive_ms(browser, report_200)
        print("| the report page of the 200 games interactive in headless Chromium (median of 3; drawn whole) |"
              " %.0f ms (%.0f ms) | at most 1500 ms: %s |" % (ms, whole_ms, "met" if ms <= 1500 else "**missed**"))
        ms, _ = interactive_ms(browser, history)
        print("| the history page of 1,000 snapshots of 400 entries (%d MB) interactive (median of 3) | %.0f ms |"
              " at most 2000 ms: %s |" % (os.path.getsize(history) // 1000000, ms, "met" if ms <= 2000 else "**missed**"))
        whole = "document.getElementById('print-summary').checked && document.getElementById('print-summary').click()"
        filtered = ("(() => { const f = document.getElementById('name-filter'); f.value = 'unit 1-01';"
                    " f.dispatchEvent(new Event('input')); })()")
        for what, path, setup in (("20 games, contents and totals (the default past 3,000 rows)", report_20, None),
                                  ("20 games, whole (8,000 rows)", report_20, whole),
                                  ("200 games, contents and totals (the default)", report_200, None),
                                  ("200 games, filtered to 'unit 1-01'", report_200, filtered)):
            figures, error = print_pdf(browser, path, setup)
            if error:
                print("| print to PDF of the report page, %s | failed: %s | — |" % (what, error))
            else:
                seconds, pages, size, memory, shown = figures
                print("| print to PDF of the report page, %s%s | %.1f s, %d pages, %d kB; browser %.0f MiB after |"
                      " — |" % (what, " (" + shown + ")" if shown else "", seconds, pages, size // 1000, memory))
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
