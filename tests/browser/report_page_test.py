"""The report page (--report SLOTS --format html) in headless Chromium.

Slots made with the fixture writer (full armies, awkward names, names and a
title that are markup) are written as a page and as JSON; the page is
opened from the disk and read back from its DOM after its script ran:
  - every table holds exactly the entries and values of the JSON, in order,
    with the side's counts, the averages of its numbers and the kills' total,
    for the rows the filter shows; knocked out and abandoned units marked
    by a word and a tint;
  - a click on a heading sorts by that column (numbers as numbers), a
    second click reverses; typing in the filter box narrows the rows to the
    names holding the text, in every table;
  - names and titles that are markup show as their characters, run nothing
    and ask for nothing; the page makes no request at all;
  - a filter that matches nothing folds every section and says so, politely
    to a screen reader too; the filter ignores case and accents;
  - sort marks are hidden from screen readers, a skip link leads to the
    first table; control characters show as \\xNN; the title names the slots;
  - the print style hides the controls; printed to PDF, a table's headings
    on each page it runs over, its totals once, at its end, no heading
    alone at a page's foot; a long page prints its contents and totals
    unless asked otherwise;
  - every text at 4.5:1 on its tint (a lost unit's too), in the light and
    the dark theme and in forced colours;
  - at a phone's width the key columns are on the screen;
  - the demo saves' page holds their JSON too;
  - screenshots at desktop and phone widths go to the build tree.
usage: report_page_test.py KESTRELMARK TEST_BUILD_FOLDER BROWSER
"""

import json
import math
import os
import sys

import devtools
from page_checks import (HOSTILE, Setting, check_contrast, check_dark_theme, check_forced_colours, check_printed,
                         embedded_data, emulate, expect_equal, fail, finish, heading_button, page_frame, page_safety,
                         pdf_pictures, phone_fit, run, screenshot, table_in)

setting = Setting(sys.argv)
kestrelmark, build, fixture, work, shots = setting.kestrelmark, setting.build, setting.fixture, setting.work, setting.shots
saves = os.path.join(work, "saves")
os.mkdir(saves)

run(fixture, "game", os.path.join(saves, "SAVE001.DAT"), "100", "100", "100", "100")
run(fixture, "comment", os.path.join(saves, "SAVE001.CMT"), "Full armies")
run(fixture, "awkward", os.path.join(saves, "SAVE002.DAT"))
run(fixture, "comment", os.path.join(saves, "SAVE002.CMT"), b'Comma, "quote" and caf\x82')
run(fixture, "hostile", os.path.join(saves, "SAVE003.DAT"), os.path.join(saves, "SAVE003.CMT"))

UNIT_HEADINGS = ["#", "Id", "Name", "Exp", "Mor", "Dmg", "Status"]
LEADER_HEADINGS = ["#", "Name", "Rank", "Inf", "Art", "Amr", "Ral", "Kills"]


LOSSES = {9: " abandoned", 10: " knocked out"}


def shown(text):
    """Control characters as the text outputs show them (\\x00)."""
    out = ""
    for c in text:
        code = ord(c)
        out += ("\\x%02x" % code if code < 0x20 or code == 0x7f else "\\xc2\\x%02x" % code if 0x80 <= code < 0xa0 else c)
    return out


def unit_row(u):
    return [str(u["index"]), shown(u["id"]), shown(u["name"]), str(u["experience"]), str(u["morale"]),
            str(u["damage"]), u["status_text"] + LOSSES.get(u["status"], "")]


def leader_row(l):
    return [str(l["index"]), shown(l["name"]), l["rank_text"], str(l["inf"]), str(l["art"]), str(l["amr"]),
            str(l["ral"]), str(l["kills"])]


def total(rows, key):
    return str(sum(r[key] for r in rows))


def average(rows, key):
    # Halves rounded up, as the page's toFixed does.
    return "%.1f" % (math.floor(sum(r[key] for r in rows) * 10 / len(rows) + 0.5) / 10) if rows else "\u2014"


def counted(shown_count, total_count, one):
    word = one if total_count == 1 else one + "s"
    return ("%d %s" % (total_count, word) if shown_count == total_count
            else "%d of %d %s" % (shown_count, total_count, word))


def unit_totals(shown_units, all_count):
    return ["", "", counted(len(shown_units), all_count, "unit") + ": average",
            average(shown_units, "experience"), average(shown_units, "morale"), average(shown_units, "damage"), ""]


def leader_totals(shown_leaders, all_count):
    return (["", counted(len(shown_leaders), all_count, "leader") + ": average, kills total", ""] +
            [average(shown_leaders, key) for key in ("inf", "art", "amr", "ral")] + [total(shown_leaders, "kills")])


def check_report(page, document, what):
    expect_equal(what + ": the data element", embedded_data(page), document)
    sections = page.evaluate("[...document.querySelectorAll('section.slot')].map((s) =>"
                             " [s.id, s.querySelector('h2').textContent, s.querySelector('p.note').textContent])")
    expect_equal(what + ": slot sections", sections,
                 [["slot-%d" % s["slot"], "Slot %d: %s" % (s["slot"], shown(s["title"])), "Saved game " + shown(s["file"])]
                  for s in document["slots"]])
    for slot in document["slots"]:
        for side in slot["sides"]:
            section = "slot-%d-side-%d" % (slot["slot"], side["side"])
            units, leaders = side["units"], side["leaders"]
            table = table_in(page, section, "Units")
            expect_equal(section + " units: caption", table["caption"], "Units: %d" % len(units))
            expect_equal(section + " units: headings", table["headings"], UNIT_HEADINGS)
            expect_equal(section + " units: rows", table["rows"], [unit_row(u) for u in units])
            expect_equal(section + " units: totals", table["footer"], unit_totals(units, len(units)))
            table = table_in(page, section, "Leaders")
            expect_equal(section + " leaders: caption", table["caption"], "Leaders: %d" % len(leaders))
            expect_equal(section + " leaders: headings", table["headings"], LEADER_HEADINGS)
            expect_equal(section + " leaders: rows", table["rows"], [leader_row(l) for l in leaders])
            expect_equal(section + " leaders: totals", table["footer"], leader_totals(leaders, len(leaders)))
            # A lost unit says so in words and is tinted; no other row is.
            marked = page.evaluate("[...document.querySelectorAll('#%s table')[0].tBodies[0].rows].map((r) =>"
                                   " r.classList.contains('loss'))" % section)
            expect_equal(section + " units: lost ones marked", marked, [u["status"] in (9, 10) for u in units])


def check_sorting(page, units):
    section = "slot-1-side-1"
    by_index = [unit_row(u) for u in units]
    for heading, key, order in (("Exp", "experience", 1), ("Exp", "experience", -1), ("Name", "name", 1),
                                ("Status", "status", 1), ("Status", "status", -1)):
        page.click(heading_button(section, "Units", heading))
        # Ties keep the order of the report, in either direction.
        expected = [unit_row(u) for u in sorted(units, key=lambda u: (order * sort_value(units, u, key), u["index"]))]
        if key == "name":
            expected = sorted(by_index, key=lambda row: (natural(row[2]), int(row[0])))
        table = table_in(page, section, "Units")
        expect_equal("sorted by %s %s" % (heading, "up" if order == 1 else "down"), table["rows"], expected)
        expect_equal("the sort mark for %s" % heading, table["sorted"][UNIT_HEADINGS.index(heading)],
                     "ascending" if order == 1 else "descending")


def sort_value(units, u, key):
    """What a column sorts by: equal statuses together, in the order of
    their first code (codes 1 to 5 and 11 all read "----")."""
    if key != "status":
        return u[key]
    first = min(v["status"] for v in units if v["status_text"] == u["status_text"])
    return first * 1000 + u["status"]


def natural(text):
    """Texts with their digit runs as numbers, as the page's sort has them."""
    import re
    return [int(part) if part.isdigit() else part.lower() for part in re.split(r"(\d+)", text)]


def check_filter(page, document):
    """Typing narrows every table to the names holding the text, in any
    case, each table in the order it is sorted in."""
    order = {}
    for slot in document["slots"]:
        for side in slot["sides"]:
            section = "slot-%d-side-%d" % (slot["slot"], side["side"])
            for caption in ("Units", "Leaders"):
                order[section, caption] = table_in(page, section, caption)["rows"]
    name_column = {"Units": 2, "Leaders": 1}
    for text in ("1-0", "LEADER 2-1", "zzz", "<", ""):
        page.type_text("document.getElementById('name-filter')", text)
        for slot in document["slots"]:
            for side in slot["sides"]:
                section = "slot-%d-side-%d" % (slot["slot"], side["side"])
                for caption, key in (("Units", "units"), ("Leaders", "leaders")):
                    entries = side[key]
                    shown = [row for row in order[section, caption]
                             if text.lower() in row[name_column[caption]].lower()]
                    table = table_in(page, section, caption)
                    expect_equal("filter '%s', %s %s" % (text, section, key), table["rows"], shown)
                    count = (str(len(entries)) if len(shown) == len(entries)
                             else "%d of %d shown" % (len(shown), len(entries)))
                    expect_equal("filter '%s', %s %s count" % (text, section, key), table["caption"],
                                 "%s: %s" % (caption, count))
                    if shown and caption == "Units":
                        # The totals are those of the rows shown.
                        shown_units = [u for u in entries if text.lower() in u["name"].lower()]
                        expect_equal("filter '%s', %s totals" % (text, section), table["footer"],
                                     unit_totals(shown_units, len(entries)))
        # A filter that matches nothing folds every slot and says so.
        visible = page.evaluate("[...document.querySelectorAll('section.slot')].filter((s) => !s.hidden).length")
        matching = sum(1 for slot in document["slots"] for side in slot["sides"] for k in ("units", "leaders")
                       for e in side[k] if text.lower() in e["name"].lower())
        status = page.evaluate("document.getElementById('filter-status').textContent")
        if text == "zzz":
            expect_equal("nothing matches: slots shown", visible, 0)
            expect_equal("nothing matches: the status line", status, "Nothing matches \u201czzz\u201d.")
        elif text:
            expect_equal("filter '%s': the status line" % text, status, "%d of %d entries shown" % (
                matching, sum(len(side[k]) for slot in document["slots"] for side in slot["sides"] for k in ("units", "leaders"))))
    expect_equal("the status line is a polite live region", page.evaluate(
        "[document.getElementById('filter-status').getAttribute('role'),"
        " document.getElementById('filter-status').getAttribute('aria-live')]"), ["status", "polite"])


def write_page(name, content):
    path = os.path.join(work, name)
    with open(path, "wb") as out:
        out.write(content)
    return path


report_page = write_page("report.html", run(kestrelmark, "--report", "1-3", "--format", "html", "--dir", saves))
document = json.loads(run(kestrelmark, "--report", "1-3", "--format", "json", "--dir", saves))
hostile_title = "</script><svg onload=alert(1)>"
if document["slots"][2]["title"] != hostile_title:
    fail("the fixture's hostile title is not in the JSON")

with devtools.Browser(setting.browser) as browser:
    page = browser.open(report_page)
    check_report(page, document, "three slots")
    page_safety(page, "three slots")
    page_frame(page, "three slots", "Force report and roster: slots 1\u20133", "Savefile edition, 3 slots (1\u20133)")
    screenshot(page, shots, "report-page.png")
    check_sorting(page, document["slots"][0]["sides"][0]["units"])
    check_filter(page, document)
    page.send("Emulation.setEmulatedMedia", {"media": "print"})
    expect_equal("print style: controls", page.evaluate(
        "getComputedStyle(document.querySelector('.controls')).display"), "none")
    # A page of some 600 rows prints them all, with the pages it takes said.
    expect_equal("print style: rows printed", page.evaluate(
        "getComputedStyle(document.querySelector('table.entries tbody')).display"), "table-row-group")
    screenshot(page, shots, "report-page-print.png")
    page.send("Emulation.setEmulatedMedia", {"media": ""})
    page_safety(page, "after sorting and filtering")
    page.close()

    # The colours: knocked out and abandoned units of the awkward slot.
    page = browser.open(report_page)
    check_contrast(page, "report")
    check_dark_theme(page, "report")
    check_forced_colours(page, "report", drawings=False)
    emulate(page, dark=True)
    screenshot(page, shots, "report-page-dark.png")
    page.close()

    # Printed: the full armies' tables run over pages, each with its
    # headings on every page and its totals once, at its end.
    path = write_page("full.html", run(kestrelmark, "--report", "1", "--format", "html", "--dir", saves))
    page = browser.open(path)
    pdf = os.path.join(work, "report.pdf")
    check_printed(page, "report printed", pdf, UNIT_HEADINGS,
                  once={"100 units: average": 2, "100 leaders: average, kills total": 2})
    pdf_pictures(pdf, shots, "report-printed", (1, 2))
    page.close()

    # At a phone's width the page fits: nothing wider than the window but
    # the tables' own scroll boxes.
    page = browser.open(report_page, width=390, height=800, mobile=True)
    phone_fit(page, "report")
    check_contrast(page, "report at 390 px")
    screenshot(page, shots, "report-page-phone.png")
    page.close()

    # The demo saves, as a new player sees them first.
    demo = os.path.join(os.path.dirname(build), "demo-saves")
    if os.path.isdir(demo):
        path = write_page("demo.html", run(kestrelmark, "--report", "all", "--format", "html", "--dir", demo))
        page = browser.open(path)
        check_report(page, json.loads(run(kestrelmark, "--report", "all", "--format", "json", "--dir", demo)),
                     "the demo saves")
        page_safety(page, "the demo saves")
        screenshot(page, shots, "report-page-demo.png")
        page.close()
    else:
        fail("no demo saves in " + demo)

    # The checks themselves see a page that does fetch and run something.
    control = os.path.join(work, "control.html")
    with open(control, "w") as out:
        out.write('<!DOCTYPE html><p>x</p><img src="x.png"><script>alert(1)</script>')
    page = browser.open(control)
    seen = page.problems()
    if not any(p.startswith("request for") for p in seen) or not any(p.startswith("script dialog") for p in seen):
        fail("the safety checks miss a request or a dialog on a page that makes both: %s" % seen)
    page.close()

    # A name longer than a saved game can hold, as a document may carry:
    # the page shows it as text whatever it is.
    full = HOSTILE
    hostile = {"edition": "savefile", "slots": [{"slot": 9, "title": full + "\u2028\u2029&amp;", "file": "a<b>.DAT",
                                                 "sides": [{"side": 1, "units": [
                                                     {"index": 1, "id": "<i>", "name": full, "experience": 1,
                                                      "morale": 2, "damage": 3, "status": 10, "status_text": "-KO-"}],
                                                           "leaders": []},
                                                          {"side": 2, "units": [], "leaders": []}]}]}
    path = setting.page_of("report", hostile, "hostile.html")
    page = browser.open(path)
    check_report(page, hostile, "a document of markup")
    page_safety(page, "a document of markup")
    page.close()

    # Control characters show as the text outputs show them; the filter
    # ignores accents; a 340-character path wraps.
    long_path = "/" + "verylongfoldername" * 19
    odd = {"edition": "scenario", "slots": [{"slot": 4, "title": "Ost\u0000front\u0007\u0085", "file": long_path,
                                             "sides": [{"side": 1, "units": [
                                                 {"index": 1, "id": "A0", "name": "Br\u00fcckner\u001b", "experience": 10,
                                                  "morale": 20, "damage": 0, "status": 9, "status_text": "-AB-"},
                                                 {"index": 2, "id": "A1", "name": "Weber", "experience": 30,
                                                  "morale": 40, "damage": 5, "status": 1, "status_text": "----"}],
                                                        "leaders": [{"index": 1, "name": "J\u00e9r\u00f4me", "rank": 6,
                                                                     "rank_text": "CPT", "inf": 1, "art": 2, "amr": 3,
                                                                     "ral": 4, "kills": 5}]},
                                                       {"side": 2, "units": [], "leaders": []}]}]}
    path = setting.page_of("report", odd, "odd.html")
    page = browser.open(path)
    check_report(page, odd, "control characters")
    page_frame(page, "control characters", "Force report and roster: slot 4", "Scenario edition, 1 slot (4)")
    expect_equal("control characters: the heading", page.evaluate("document.querySelector('section.slot h2').textContent"),
                 "Slot 4: Ost\\x00front\\x07\\xc2\\x85")
    # (A slot's section clips what sticks out of it: the note itself must fit.)
    expect_equal("a long path: page width, the note's", page.evaluate(
        "[document.documentElement.scrollWidth, (([p]) => p.scrollWidth <= p.parentNode.clientWidth)("
        "[document.querySelector('section.slot p.note')])]"), [1200, True])
    for text, names in (("bruck", ["Br\u00fcckner\\x1b"]), ("JEROME", ["J\u00e9r\u00f4me"])):
        page.type_text("document.getElementById('name-filter')", text)
        rows = [row[1] if len(row) == 8 else row[2] for t in ("Units", "Leaders")
                for row in table_in(page, "slot-4-side-1", t)["rows"]]
        expect_equal("accents ignored: '%s'" % text, rows, names)
    page.close()

    # A report of 60 full slots (24,000 rows): printed, the contents and
    # the totals only, unless asked otherwise; the page says how many pages
    # the whole would be.
    big = {"edition": "savefile", "slots": [dict(document["slots"][0], slot=n) for n in range(1, 61)]}
    path = setting.page_of("report", big, "big.html")
    page = browser.open(path)
    note = page.evaluate("document.querySelector('.print-note').textContent")
    if "Printed, the whole report is about" not in note:
        fail("a long report: the print note says %r" % note)
    expect_equal("a long report: contents and totals only by default", page.evaluate(
        "[document.getElementById('print-summary').checked, document.body.classList.contains('print-summary')]"), [True, True])
    page.send("Emulation.setEmulatedMedia", {"media": "print"})
    expect_equal("a long report printed: no rows, the totals (once, not at each page's foot) and the contents", page.evaluate(
        "[getComputedStyle(document.querySelector('table.entries tbody')).display,"
        " getComputedStyle(document.querySelector('table.entries tfoot')).display,"
        " getComputedStyle(document.querySelector('nav.contents')).display]"), ["none", "table-row-group", "block"])
    page.send("Emulation.setEmulatedMedia", {"media": ""})
    page.click("document.getElementById('print-summary')")
    page.send("Emulation.setEmulatedMedia", {"media": "print"})
    expect_equal("a long report printed whole when asked", page.evaluate(
        "getComputedStyle(document.querySelector('table.entries tbody')).display"), "table-row-group")
    page.close()

    # A long report draws its first slots before it answers and the rest
    # after: a filter typed meanwhile holds for the later ones too, and
    # printing draws whatever is left at once.
    page = browser.open(path, drawn=False)
    expect_equal("a long report: still drawing when it answers", page.evaluate(
        "[document.body.dataset.drawing, document.querySelectorAll('section.slot table').length < 240]"), ["true", True])
    page.evaluate("(() => { const f = document.getElementById('name-filter'); f.value = 'Unit 1-0';"
                  " f.dispatchEvent(new Event('input')); })()")
    page.wait_drawn()
    names = page.evaluate("[...document.querySelectorAll('section.slot')].map((s) => [s.hidden,"
                          " [...s.querySelectorAll('table.entries tbody tr')].filter((r) => !r.hidden).length])")
    wanted = sum(1 for u in document["slots"][0]["sides"][0]["units"] + document["slots"][0]["sides"][1]["units"]
                 if "unit 1-0" in u["name"].lower())
    expect_equal("a long report: the filter holds for the slots drawn later", names, [[False, wanted]] * 60)
    expect_equal("a long report: the count, grouped", page.evaluate("document.getElementById('filter-status').textContent"),
                 "%d of 24,000 entries shown" % (60 * wanted))
    page.close()
    page = browser.open(path, drawn=False)
    page.evaluate("window.dispatchEvent(new Event('beforeprint'))")
    expect_equal("a long report: drawn whole before printing", page.evaluate(
        "[document.body.dataset.drawing || null, document.querySelectorAll('section.slot table.entries').length]"),
        [None, 240])
    page.close()

finish()
