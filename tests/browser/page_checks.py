"""What the page tests share: failures counted, the tables read back from a
page's DOM after its script ran, and the build's tools."""

import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile

failures = []

# A name no saved game can hold (it has 15 bytes a name), as a document may.
HOSTILE = "</script><img src=x onerror=alert(1)>"


class Setting:
    """What a test script is given (KESTRELMARK TEST_BUILD_FOLDER BROWSER)
    and the build's tools; work is a private folder removed at the end."""

    def __init__(self, arguments):
        self.kestrelmark, self.build, self.browser = arguments[1:4]
        self.fixture = os.path.join(self.build, "make_fixture")
        self.make_page = os.path.join(self.build, "browser", "make_page")
        self.shots = os.path.join(self.build, "browser")
        self.work = tempfile.mkdtemp(prefix="kestrel-pages.")
        atexit.register(shutil.rmtree, self.work, ignore_errors=True)

    def page_of(self, kind, document, name):
        """A page make_page wrote of a fixture document, in work."""
        path = os.path.join(self.work, name)
        with open(path, "wb") as out:
            out.write(run(self.make_page, kind, stdin=json.dumps(document, ensure_ascii=False).encode()))
        return path


def fail(message):
    message = str(message)
    failures.append(message)
    print("FAIL: " + message, flush=True)


def expect_equal(what, actual, expected):
    if actual == expected:
        return
    if isinstance(actual, list) and isinstance(expected, list):
        # Long tables: the first row that differs, and the lengths.
        for i, (got, wanted) in enumerate(zip(actual, expected)):
            if got != wanted:
                fail("%s: %d rows, expected %d; row %d:\n  got      %r\n  expected %r"
                     % (what, len(actual), len(expected), i, got, wanted))
                return
        fail("%s: %d rows, expected %d" % (what, len(actual), len(expected)))
        return
    fail("%s:\n  got      %r\n  expected %r" % (what, actual, expected))


def finish():
    if failures:
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print("all passed")


def run(*command, stdin=None):
    """A command's stdout (bytes); a failure when its status is not 0."""
    done = subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        fail("%s: status %d, stderr %s" % (" ".join(map(str, command)), done.returncode, done.stderr.decode(errors="replace")))
    return done.stdout


# Every sortable table of the page, as the reader sees it: its section, caption,
# headings (without the sort mark), the rows shown and the totals row.
READ_TABLES = """(() => [...document.querySelectorAll('table')].filter((t) => t.tHead && t.tHead.querySelector('button'))
.map((t) => ({
  section: t.closest('section[id]') ? t.closest('section[id]').id : null,
  caption: t.caption ? t.caption.textContent : null,
  headings: [...t.tHead.rows[0].cells].map((c) => c.querySelector('button').firstChild.textContent),
  sorted: [...t.tHead.rows[0].cells].map((c) => c.getAttribute('aria-sort')),
  rows: [...t.tBodies[0].rows].filter((r) => !r.hidden).map((r) => [...r.cells].map((c) => c.textContent)),
  footer: t.tFoot ? [...t.tFoot.rows[0].cells].map((c) => c.textContent) : null,
})))()"""


def tables(page):
    return page.evaluate(READ_TABLES)


def table_in(page, section, caption_start):
    for table in tables(page):
        if table["section"] == section and (table["caption"] or "").startswith(caption_start):
            return table
    fail("no table '%s' in section %s" % (caption_start, section))
    return {"rows": [], "headings": [], "footer": None, "caption": None, "sorted": []}


def heading_button(section, caption_start, heading):
    """A DOM expression for the sort button of one column of one table."""
    return ("(() => { const t = [...document.querySelectorAll('#%s table')]"
            ".find((t) => t.caption.textContent.startsWith(%s));"
            " return [...t.tHead.querySelectorAll('button')].find((b) => b.firstChild.textContent === %s); })()"
            % (section, json.dumps(caption_start), json.dumps(heading)))


def embedded_data(page):
    """The page's data element, parsed as the page's script parses it."""
    return page.evaluate("JSON.parse(document.getElementById('page-data').textContent)")


def page_safety(page, what):
    """No request, dialog, exception or console error; nothing but the
    page's own script and its two data elements, and no image."""
    for problem in page.problems():
        fail("%s: %s" % (what, problem))
    counts = page.evaluate("[document.scripts.length, document.images.length,"
                           " document.querySelectorAll('iframe, object, embed, link, base').length]")
    expect_equal(what + ": scripts, images, frames and links", counts, [3, 0, 0])


def screenshot(page, folder, name, whole_page=False):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    if whole_page:
        page.evaluate("window.scrollTo(0, 0)")  # the sticky controls at the top, not over a table
    page.screenshot(path, whole_page)
    print("screenshot: " + path)


def page_frame(page, what, title, edition_line):
    """What every page has: the title naming what it shows, the edition as
    the screens name it, the policy with base-uri 'none', a skip link to
    the first table, sort marks hidden from screen readers and the polite
    line that says what the filter shows."""
    expect_equal(what + ": the title", page.evaluate("document.title"), title)
    lines = page.evaluate("[...document.querySelectorAll('header p')].map((p) => p.textContent)")
    if edition_line not in lines:
        fail("%s: no heading line %r in %r" % (what, edition_line, lines))
    policy = page.evaluate("document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
    for part in ("default-src 'none'", "base-uri 'none'", "form-action 'none'", "img-src 'none'"):
        if part not in policy:
            fail("%s: the policy lacks %s: %s" % (what, part, policy))
    expect_equal(what + ": the skip link", page.evaluate(
        "(() => { const a = document.querySelector('a.skip'); const t = document.getElementById('first-table');"
        " return [a.getAttribute('href'), !!t, t === document.querySelector('main table'),"
        " [...document.querySelectorAll('a, button, input, select')][0] === a]; })()"),
        ["#first-table", True, True, True])
    # The first Tab reaches the skip link, Enter follows it to the table.
    page.evaluate("document.activeElement.blur(), window.scrollTo(0, 0)")
    page.press("Tab", "Tab", 9)
    expect_equal(what + ": the first Tab", page.evaluate("document.activeElement.className"), "skip")
    page.press("Enter", "Enter", 13)
    expect_equal(what + ": the skip link followed", page.evaluate("location.hash"), "#first-table")
    page.evaluate("history.replaceState(null, '', location.pathname), window.scrollTo(0, 0)")
    expect_equal(what + ": sort marks hidden from screen readers", page.evaluate(
        "[...document.querySelectorAll('th .mark')].every((m) => m.getAttribute('aria-hidden') === 'true')"
        " && document.querySelectorAll('th .mark').length > 0"), True)
    expect_equal(what + ": the live region", page.evaluate(
        "(() => { const s = document.getElementById('filter-status');"
        " return [s.getAttribute('role'), s.getAttribute('aria-live')]; })()"), ["status", "polite"])


# The key columns' cells (marked 'key') that are shown, and any that reach
# past the window's right edge or start before its left.
KEY_CELLS_OFF_SCREEN = """(() => { const off = []; let seen = 0;
  for (const td of document.querySelectorAll('td.key')) {
    if (td.closest('[hidden]') || td.getClientRects().length === 0) continue;
    seen += 1; const r = td.getBoundingClientRect();
    if (r.right > window.innerWidth + 0.5 || r.left < -0.5) off.push(td.dataset.label + ': ' + td.textContent + ' at ' + Math.round(r.left) + '-' + Math.round(r.right));
  }
  return [seen, off.slice(0, 5)]; })()"""


def phone_fit(page, what):
    """At 390 px: the page no wider than the window, and every key column
    (the name, status, kills, change, gained, ended) on the screen without
    scrolling."""
    expect_equal(what + ": page width at 390 px", page.evaluate("document.documentElement.scrollWidth"), 390)
    seen, off = page.evaluate(KEY_CELLS_OFF_SCREEN)
    if seen == 0:
        fail(what + ": no key column seen at 390 px")
    if off:
        fail("%s: key cells off the screen at 390 px (of %d): %s" % (what, seen, off))
