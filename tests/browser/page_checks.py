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


# --- Colours: every text against the colour behind it, as computed. ---

# Each shown text (a text node's element, an SVG text, a card cell's name
# before it) whose colour stands out from the colour behind it (the first
# opaque background up its ancestors, any translucent ones laid over it)
# by less than the ratio: "text: ratio (colour on background)".
# Colours as computed ("rgb(1, 2, 3)", "rgba(1, 2, 3, 0.5)") as [r, g, b,
# alpha], and the contrast ratio of two (WCAG's relative luminance).
COLOUR_RATIO = """
  const parse = (c) => { const m = /rgba?\\(([^)]*)\\)/.exec(c || ''); if (!m) return null;
    const p = m[1].split(/[\\s,\\/]+/).filter(Boolean).map(Number); return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1]; };
  const lum = (c) => { const f = (v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
    return 0.2126 * f(c[0]) + 0.7152 * f(c[1]) + 0.0722 * f(c[2]); };
  const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
"""

LOW_CONTRAST = """((least) => {""" + COLOUR_RATIO + """
  const over = (top, under) => [0, 1, 2].map((i) => top[i] * top[3] + under[i] * (1 - top[3])).concat([1]);
  function behind(element) {
    const layers = [];
    for (let e = element; e; e = e.parentElement) {
      const c = parse(getComputedStyle(e).backgroundColor);
      if (c && c[3] > 0) { layers.push(c); if (c[3] >= 1) break; }
    }
    return layers.reverse().reduce((under, layer) => over(layer, under), [255, 255, 255, 1]);
  }
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden' && !e.closest('[hidden]');
  const low = []; const seen = new Set(); let checked = 0;
  function check(element, colour, text) {
    const svgText = element instanceof SVGElement;
    const ground = behind(svgText ? element.ownerSVGElement : element);
    const ink = parse(colour);
    if (!ink) { low.push(text + ': no colour ' + colour); return; }
    const r = ratio(over(ink, ground), ground);
    checked += 1;
    if (r < least) low.push(text.slice(0, 40) + ': ' + r.toFixed(2) + ' (' + colour + ' on rgb(' + ground.slice(0, 3).map(Math.round) + '))');
  }
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walk.nextNode(); node; node = walk.nextNode()) {
    const element = node.parentElement;
    if (!node.textContent.trim() || seen.has(element) || !shown(element)) continue;
    seen.add(element);
    if (element.closest('title, option, script, style, noscript')) continue;
    const style = getComputedStyle(element);
    check(element, element instanceof SVGElement ? style.fill : style.color, node.textContent.trim());
  }
  for (const td of document.querySelectorAll('td[data-label]')) {
    const before = getComputedStyle(td, '::before');
    if (shown(td) && before.content !== 'none' && before.content !== 'normal') check(td, before.color, td.dataset.label + ' (its name)');
  }
  return [checked, low.slice(0, 12)];
})"""


def check_contrast(page, what, least=4.5):
    checked, low = page.evaluate(LOW_CONTRAST + "(%s)" % least)
    if checked == 0:
        fail(what + ": no text checked for contrast")
    if low:
        fail("%s: texts under %s:1 against their ground (of %d): %s" % (what, least, checked, low))


def emulate(page, media="", dark=False, forced=False):
    """The page as printed or on screen, in a dark theme or forced colours."""
    features = [{"name": "prefers-color-scheme", "value": "dark" if dark else "light"},
                {"name": "forced-colors", "value": "active" if forced else "none"}]
    page.send("Emulation.setEmulatedMedia", {"media": media, "features": features})


def check_dark_theme(page, what):
    """Under prefers-color-scheme: dark, a dark ground and every text still
    at 4.5:1."""
    emulate(page, dark=True)
    expect_equal(what + ": dark ground", page.evaluate(
        "(() => { const [r, g, b] = getComputedStyle(document.body).backgroundColor.match(/\\d+/g).map(Number);"
        " return r + g + b < 120; })()"), True)
    check_contrast(page, what + " in the dark theme")
    emulate(page)


# The drawings' lines and points in forced colours: each stroke (or fill)
# that draws something, against the drawing's ground, as "what: ratio".
FAINT_DRAWINGS = """(() => {""" + COLOUR_RATIO + """
  const faint = []; let checked = 0;
  for (const shape of document.querySelectorAll('svg.spark polyline, svg.spark circle, svg.chart .series, svg.chart .axis')) {
    if (shape.getClientRects().length === 0 || shape.closest('.filtered-out')) continue;
    const style = getComputedStyle(shape);
    const ink = parse(shape.tagName === 'circle' ? style.fill : style.stroke);
    const ground = parse(getComputedStyle(shape.ownerSVGElement).backgroundColor);
    const opacity = Number(style.strokeOpacity) * Number(style.opacity);
    checked += 1;
    if (!ink || !ground || ground[3] === 0 || ratio(ink, ground) < 3 || opacity < 1)
      faint.push(shape.tagName + '.' + shape.getAttribute('class') + ': ' + style.stroke + ' / ' + style.fill + ' at ' + opacity +
        ' on ' + getComputedStyle(shape.ownerSVGElement).backgroundColor);
  }
  return [checked, faint.slice(0, 8)];
})()"""


def check_forced_colours(page, what, drawings=True):
    """In forced colours (a high-contrast theme): the mode on, every text at
    4.5:1, and the sparklines, the charts' lines and axes drawn at 3:1 or
    more on their ground, fully opaque."""
    emulate(page, forced=True)
    expect_equal(what + ": forced colours on", page.evaluate("matchMedia('(forced-colors: active)').matches"), True)
    check_contrast(page, what + " in forced colours")
    checked, faint = page.evaluate(FAINT_DRAWINGS)
    if drawings and checked == 0:
        fail(what + ": no drawing checked in forced colours")
    if faint:
        fail("%s: drawings that forced colours leave faint (of %d): %s" % (what, checked, faint))
    emulate(page)


# --- Paper: the page printed to PDF, read back as text. ---

def printed(page, path):
    """The page printed to a PDF at path (A4, as a browser prints it by
    default); the text of each of its pages as pdftotext lays it out."""
    import base64
    page.evaluate("window.dispatchEvent(new Event('beforeprint'))")
    emulate(page, "print")
    data = page.send("Page.printToPDF", {"paperWidth": 8.27, "paperHeight": 11.69, "marginTop": 0.4,
                                         "marginBottom": 0.4, "marginLeft": 0.4, "marginRight": 0.4})["data"]
    emulate(page)
    with open(path, "wb") as out:
        out.write(base64.b64decode(data))
    pages = run("pdftotext", "-layout", path, "-").decode("utf-8").split("\f")
    return [text for text in pages if text.strip()] or [""]


# The headings and captions a printed page must not end with, as they
# print (in the print media), whitespace made single.
PRINTED_HEADINGS = """[...document.querySelectorAll('h1, h2, h3, h4, caption, figcaption, summary')]
  .filter((e) => e.getClientRects().length > 0 && !e.closest('[hidden]')).map((e) => e.textContent.replace(/\\s+/g, ' ').trim())"""


def check_printed(page, what, path, headings, once=None, absent=("Filter by name", "scrolls sideways")):
    """Printed: a table's headings on its second page too (the words of
    headings on one line of page 2), no page but the last ends with a
    heading or caption, each text of once ({text: times}) printed as many
    times as given, not at each page (a totals row, a snapshot's key), and
    no control or scroll hint on paper. Returns the pages' texts."""
    emulate(page, "print")
    lone = set(page.evaluate(PRINTED_HEADINGS))
    emulate(page)
    pages = printed(page, path)
    if len(pages) < 2:
        fail("%s: printed on %d page, expected more" % (what, len(pages)))
        return pages
    import re
    row = re.compile(r"\s+".join(re.escape(h) for h in headings))
    if not any(row.search(line) for line in pages[1].splitlines()):
        fail("%s: page 2 has no heading row %r:\n%s" % (what, headings, pages[1][:600]))
    for number, text in enumerate(pages[:-1], 1):
        lines = [" ".join(line.split()) for line in text.splitlines() if line.strip()]
        if lines and lines[-1] in lone:
            fail("%s: page %d ends with the heading %r alone" % (what, number, lines[-1]))
    whole = "\n".join(pages)
    flat = " ".join(whole.split())
    for text, times in (once or {}).items():
        expect_equal("%s: times printed: %r" % (what, text), flat.count(" ".join(text.split())), times)
    for text in absent:
        if text in whole:
            fail("%s: %r printed" % (what, text))
    return pages


def pdf_pictures(pdf, folder, name, pages=(1, 2)):
    """The first printed pages as PNGs beside the screenshots, to look at."""
    os.makedirs(folder, exist_ok=True)
    for number in pages:
        prefix = os.path.join(folder, "%s-%d" % (name, number))
        run("pdftoppm", "-f", str(number), "-l", str(number), "-r", "60", "-png", "-singlefile", pdf, prefix)
        print("printed page: " + prefix + ".png")


# --- Accessible names, as the browser computes them. ---

def accessible_names(page, roles):
    """[(role, name)] of the nodes of the page's accessibility tree with one
    of the roles, in the tree's order."""
    page.send("Accessibility.enable")
    nodes = page.send("Accessibility.getFullAXTree")["nodes"]
    found = []
    for node in nodes:
        role = node.get("role", {}).get("value")
        if role in roles and not node.get("ignored"):
            found.append((role, node.get("name", {}).get("value", "")))
    return found
