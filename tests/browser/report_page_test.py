"""The report page (--report SLOTS --format html) in headless Chromium.

Slots made with the fixture writer (full armies, awkward names, names and a
title that are markup) are written as a page and as JSON; the page is
opened from the disk and read back from its DOM after its script ran:
  - every table holds exactly the entries and values of the JSON, in order,
    with the side's counts and totals;
  - a click on a heading sorts by that column (numbers as numbers), a
    second click reverses; typing in the filter box narrows the rows to the
    names holding the text, in every table;
  - names and titles that are markup show as their characters, run nothing
    and ask for nothing; the page makes no request at all;
  - the print style hides the controls;
  - the demo saves' page holds their JSON too;
  - screenshots at desktop and phone widths go to the build tree.
usage: report_page_test.py KESTRELMARK TEST_BUILD_FOLDER BROWSER
"""

import json
import os
import sys

import devtools
from page_checks import (HOSTILE, Setting, embedded_data, expect_equal, fail, finish, heading_button, page_safety,
                         run, screenshot, table_in)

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


def unit_row(u):
    return [str(u["index"]), u["id"], u["name"], str(u["experience"]), str(u["morale"]), str(u["damage"]),
            u["status_text"]]


def leader_row(l):
    return [str(l["index"]), l["name"], l["rank_text"], str(l["inf"]), str(l["art"]), str(l["amr"]),
            str(l["ral"]), str(l["kills"])]


def total(rows, key):
    return str(sum(r[key] for r in rows))


def check_report(page, document, what):
    expect_equal(what + ": the data element", embedded_data(page), document)
    sections = page.evaluate("[...document.querySelectorAll('section.slot')].map((s) =>"
                             " [s.id, s.querySelector('h2').textContent, s.querySelector('p.note').textContent])")
    expect_equal(what + ": slot sections", sections,
                 [["slot-%d" % s["slot"], "Slot %d: %s" % (s["slot"], s["title"]), "Saved game " + s["file"]]
                  for s in document["slots"]])
    for slot in document["slots"]:
        for side in slot["sides"]:
            section = "slot-%d-side-%d" % (slot["slot"], side["side"])
            units, leaders = side["units"], side["leaders"]
            table = table_in(page, section, "Units")
            expect_equal(section + " units: caption", table["caption"], "Units: %d" % len(units))
            expect_equal(section + " units: headings", table["headings"], UNIT_HEADINGS)
            expect_equal(section + " units: rows", table["rows"], [unit_row(u) for u in units])
            expect_equal(section + " units: totals", table["footer"],
                         ["", "", "Total: %d unit%s" % (len(units), "" if len(units) == 1 else "s"),
                          total(units, "experience"), total(units, "morale"), total(units, "damage"), ""])
            table = table_in(page, section, "Leaders")
            expect_equal(section + " leaders: caption", table["caption"], "Leaders: %d" % len(leaders))
            expect_equal(section + " leaders: headings", table["headings"], LEADER_HEADINGS)
            expect_equal(section + " leaders: rows", table["rows"], [leader_row(l) for l in leaders])
            expect_equal(section + " leaders: totals", table["footer"],
                         ["", "Total: %d leader%s" % (len(leaders), "" if len(leaders) == 1 else "s"), ""] +
                         [total(leaders, key) for key in ("inf", "art", "amr", "ral", "kills")])


def check_sorting(page, units):
    section = "slot-1-side-1"
    by_index = [unit_row(u) for u in units]
    for heading, key, order in (("Exp", "experience", 1), ("Exp", "experience", -1), ("Name", "name", 1),
                                ("Status", "status", 1), ("Status", "status", -1)):
        page.click(heading_button(section, "Units", heading))
        # Ties keep the order of the report, in either direction.
        expected = [unit_row(u) for u in sorted(units, key=lambda u: (order * u[key] if key != "name" else
                                                                       u[key], u["index"]))]
        if key == "name":
            expected = sorted(by_index, key=lambda row: (natural(row[2]), int(row[0])))
        table = table_in(page, section, "Units")
        expect_equal("sorted by %s %s" % (heading, "up" if order == 1 else "down"), table["rows"], expected)
        expect_equal("the sort mark for %s" % heading, table["sorted"][UNIT_HEADINGS.index(heading)],
                     "ascending" if order == 1 else "descending")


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
    screenshot(page, shots, "report-page.png")
    check_sorting(page, document["slots"][0]["sides"][0]["units"])
    check_filter(page, document)
    page.send("Emulation.setEmulatedMedia", {"media": "print"})
    expect_equal("print style: controls", page.evaluate(
        "getComputedStyle(document.querySelector('.controls')).display"), "none")
    screenshot(page, shots, "report-page-print.png")
    page.send("Emulation.setEmulatedMedia", {"media": ""})
    page_safety(page, "after sorting and filtering")
    page.close()

    # At a phone's width the page fits: nothing wider than the window but
    # the tables' own scroll boxes.
    page = browser.open(report_page, width=390, height=800, mobile=True)
    expect_equal("phone width: page width", page.evaluate("document.documentElement.scrollWidth <= 390"), True)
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

finish()
