"""The comparison page in headless Chromium, on a fixture document of the
comparison's JSON: one battle's changes on side 1 (experience gained and
morale lost, a unit knocked out, one gone and another new at its index, an
id changed, a promotion, kills), nothing on side 2 but an unchanged pair,
and names that are markup.
  - the tables hold exactly the entries of the document, each with its
    change mark and, for a changed field, before -> after and the signed
    difference; unchanged entries are hidden until the switch shows them;
  - a unit knocked out or abandoned is marked as such (a word and a tint)
    and counted in its side's summary, beside the gone ones;
  - each side's summary counts the entries and adds up the gains;
  - the numbers sort by the value after, or by the change (who gained
    most), as the heading says;
  - a unit gone that the earlier game lists as knocked out was lost in an
    earlier battle: it says so and is not tinted as a loss; a count of 0
    lost is in no alarm colour;
  - a filter that matches nothing says so; a game compared with itself
    says "Nothing changed";
  - every text at 4.5:1 on its tint, in the light and the dark theme and
    in forced colours; printed to PDF, the headings on each page a table
    runs over;
  - a click on a heading sorts, typing in the filter narrows the rows;
  - markup in names runs nothing and shows as text; no request is made;
  - the page --compare makes of two saved games holds its JSON document;
  - screenshots go to the build tree.
usage: comparison_page_test.py KESTRELMARK TEST_BUILD_FOLDER BROWSER
"""

import json
import os
import sys

import devtools
from page_checks import (HOSTILE, Setting, check_contrast, check_dark_theme, check_forced_colours, check_printed,
                         embedded_data, emulate, expect_equal, fail, finish, heading_button, page_frame, page_safety,
                         pdf_pictures, phone_fit, run, screenshot, table_in)

setting = Setting(sys.argv)
kestrelmark, work, shots = setting.kestrelmark, setting.work, setting.shots


def unit(index, unit_id, experience, morale, damage=0, status=1, status_text="----"):
    return {"index": index, "id": unit_id, "experience": experience, "morale": morale, "damage": damage,
            "status": status, "status_text": status_text}


def leader(index, rank, rank_text, inf, art, amr, ral, kills):
    return {"index": index, "rank": rank, "rank_text": rank_text, "inf": inf, "art": art, "amr": amr,
            "ral": ral, "kills": kills}


DOCUMENT = {
    "edition": "savefile",
    "before": {"slot": 7, "file": "SAVE007.DAT", "title": "Winter line <b>at</b> Ortona"},
    "after": {"slot": None, "file": "backup/SAVE007.DAT", "title": None},
    "sides": [
        {"side": 1,
         "units": [
             {"change": "changed", "name": "Pz IVG", "before": unit(1, "A0", 65, 62), "after": unit(1, "A0", 71, 60)},
             {"change": "changed", "name": "Tiger", "before": unit(2, "A1", 80, 70),
              "after": unit(2, "A1", 80, 70, 100, 10, "-KO-")},
             {"change": "unchanged", "name": "Opel Blitz", "before": unit(3, "B0", 10, 50), "after": unit(3, "B0", 10, 50)},
             {"change": "gone", "name": HOSTILE, "before": unit(4, "B1", 9, 99), "after": None},
             {"change": "changed", "name": "SdKfz 251", "before": unit(5, "C0", 40, 40), "after": unit(5, "C9", 40, 40)},
             {"change": "unchanged", "name": "Unit 10", "before": unit(6, "C1", 100, 100), "after": unit(6, "C1", 100, 100)},
             {"change": "new", "name": "StuG IIIG", "before": None, "after": unit(4, "B1", 0, 55)},
             {"change": "gone", "name": "Panther", "before": unit(7, "C2", 30, 0, 100, 10, "-KO-"), "after": None},
         ],
         "leaders": [
             {"change": "changed", "name": "Kessler", "before": leader(1, 6, "CPT", 51, 77, 62, 62, 4),
              "after": leader(1, 7, "MAJ", 51, 77, 62, 63, 9)},
             {"change": "unchanged", "name": "Brandt", "before": leader(2, 3, "SGT", 1, 2, 3, 4, 0),
              "after": leader(2, 3, "SGT", 1, 2, 3, 4, 0)},
             {"change": "gone", "name": "<b>Weber</b>", "before": leader(3, 1, "PVT", 9, 9, 9, 9, 2), "after": None},
         ]},
        {"side": 2,
         "units": [{"change": "unchanged", "name": "T-34/85", "before": unit(1, "U0", 30, 60),
                    "after": unit(1, "U0", 30, 60)}],
         "leaders": []},
    ]}

MARKS = {"gone": "\u2212 gone", "new": "+ new", "changed": "\u0394 changed", "unchanged": "= same",
         "knocked-out": "\u00d7 knocked out", "abandoned": "\u00d7 abandoned"}
RANK = {"gone": 0, "knocked-out": 1, "abandoned": 2, "new": 3, "changed": 4, "unchanged": 5}


def change_of(entry):
    """A unit knocked out or abandoned between the games is a loss, not
    merely changed."""
    after, before = entry["after"], entry["before"]
    if after and after.get("status") in (9, 10) and (not before or before["status"] != after["status"]):
        return "knocked-out" if after["status"] == 10 else "abandoned"
    return entry["change"]
UNIT_FIELDS = [("index", False), ("id", False), ("experience", True), ("morale", True), ("damage", True),
               ("status_text", False)]
LEADER_FIELDS = [("index", False), ("rank_text", False), ("inf", True), ("art", True), ("amr", True),
                 ("ral", True), ("kills", True)]


def signed(number):
    return "+%d" % number if number > 0 else str(number)


def cell(entry, key, numeric):
    before, after = entry["before"], entry["after"]
    if not before or not after or before[key] == after[key]:
        return str((after or before)[key])
    text = "%s \u2192 %s" % (before[key], after[key])
    return text + (" (%s)" % signed(after[key] - before[key]) if numeric else "")


def lost_before(entry):
    """A unit gone that was knocked out or abandoned before this battle."""
    before = entry["before"]
    return entry["change"] == "gone" and before.get("status") in (9, 10)


def row(entry, fields):
    mark = MARKS[change_of(entry)] + (" (%s before)" % {9: "abandoned", 10: "knocked out"}[entry["before"]["status"]]
                                      if lost_before(entry) else "")
    return [mark, entry["name"]] + [cell(entry, key, numeric) for key, numeric in fields]


def check_tables(page, show_unchanged, what, order=lambda entries: entries, document=DOCUMENT):
    """Every table as the document has it (or in the order given)."""
    for side in document["sides"]:
        section = "side-%d" % side["side"]
        for caption, key, fields in (("Units", "units", UNIT_FIELDS), ("Leaders", "leaders", LEADER_FIELDS)):
            entries = side[key]
            shown = [e for e in order(entries) if show_unchanged or e["change"] != "unchanged"]
            table = table_in(page, section, caption)
            expect_equal("%s: %s %s" % (what, section, key), table["rows"], [row(e, fields) for e in shown])
            count = str(len(entries)) if len(shown) == len(entries) else "%d of %d shown" % (len(shown), len(entries))
            expect_equal("%s: %s %s caption" % (what, section, key), table["caption"], caption + ": " + count)


def check_summaries(page, document=DOCUMENT):
    """Each side's summary: counts of the entries in each game and of each
    change, and the experience and kills gained by the matched entries."""
    read = page.evaluate("[...document.querySelectorAll('section.side')].map((s) => [s.id,"
                         " [...s.querySelectorAll('table.summary tbody tr')].map((r) =>"
                         " [...r.cells].map((c) => c.textContent))])")
    expected = []
    for side in document["sides"]:
        columns = []
        for key, gain in (("units", "experience"), ("leaders", "kills")):
            entries = side[key]
            matched = [e for e in entries if e["before"] and e["after"]]
            count = lambda test: str(sum(1 for e in entries if test(e)))
            losses = [count(lambda e: change_of(e) == loss) if key == "units" else "\u2014"
                      for loss in ("knocked-out", "abandoned")]
            columns.append([count(lambda e: e["before"]), count(lambda e: e["after"]),
                            count(lambda e: e["change"] == "unchanged"), count(lambda e: change_of(e) == "changed")] +
                           losses + [count(lambda e: e["change"] == "gone"), count(lambda e: e["change"] == "new"),
                                     signed(sum(e["after"][gain] - e["before"][gain] for e in matched)) + " " + gain])
        titles = ["Before", "After", "Unchanged", "Changed", "Knocked out", "Abandoned", "Gone", "New", "Gained"]
        expected.append(["side-%d" % side["side"], [[t, u, l] for t, u, l in zip(titles, *columns)]])
    expect_equal("summaries", read, expected)


path = setting.page_of("comparison", DOCUMENT, "comparison.html")

with devtools.Browser(setting.browser) as browser:
    page = browser.open(path)
    expect_equal("the data element", embedded_data(page), DOCUMENT)
    expect_equal("the heading", page.evaluate("[...document.querySelectorAll('header p')].map((p) => p.textContent)"),
                 ["Before: slot 7, SAVE007.DAT: Winter line <b>at</b> Ortona", "After: backup/SAVE007.DAT",
                  "Savefile edition"])
    page_frame(page, "comparison", "Comparison: slot 7 and backup/SAVE007.DAT", "Savefile edition")
    # The lost ones (knocked out, gone) tinted, with their word.
    expect_equal("lost rows marked", page.evaluate(
        "[...document.querySelectorAll('#side-1 table.entries')[0].tBodies[0].rows].filter((r) => !r.hidden)"
        ".map((r) => [r.cells[1].textContent, r.classList.contains('loss')])"),
        [[e["name"], change_of(e) in ("knocked-out", "gone") and not lost_before(e)] for e in DOCUMENT["sides"][0]["units"]
         if e["change"] != "unchanged"])
    # Losses in alarm colours only where there are some: side 1's gone and
    # knocked out units and gone leader, nothing on side 2.
    expect_equal("losses in alarm colours", page.evaluate(
        "[...document.querySelectorAll('table.summary')].map((t) => [...t.querySelectorAll('.lost')].map((c) => c.textContent))"),
        [["Knocked out", "1", "Gone", "2", "1"], []])
    check_contrast(page, "comparison")
    check_dark_theme(page, "comparison")
    check_forced_colours(page, "comparison", drawings=False)
    emulate(page, dark=True)
    screenshot(page, shots, "comparison-page-dark.png", whole_page=True)
    emulate(page)
    check_tables(page, False, "unchanged hidden")
    check_summaries(page)
    page_safety(page, "comparison")
    screenshot(page, shots, "comparison-page.png", whole_page=True)

    page.click("document.getElementById('show-unchanged')")
    check_tables(page, True, "unchanged shown")

    # Sorted by experience after: numbers as numbers (0 before 10 before
    # 100), the gone ones (no value after) after the present ones, both ways.
    page.click(heading_button("side-1", "Units", "Exp (after)"))
    units = DOCUMENT["sides"][0]["units"]
    after = lambda e: e["after"]["experience"] if e["after"] else None
    order = sorted(range(len(units)), key=lambda i: (after(units[i]) is None, after(units[i]) or 0, i))
    expect_equal("sorted by Exp", table_in(page, "side-1", "Units")["rows"],
                 [row(units[i], UNIT_FIELDS) for i in order])
    page.click(heading_button("side-1", "Units", "Exp (after)"))
    order = sorted(range(len(units)), key=lambda i: (after(units[i]) is None, -(after(units[i]) or 0), i))
    expect_equal("sorted by Exp, most first", table_in(page, "side-1", "Units")["rows"],
                 [row(units[i], UNIT_FIELDS) for i in order])
    # By the change, still most first: who gained most; the entries one
    # game lacks after every other, both ways; the heading says which.
    page.click("document.getElementById('sort-by-change')")
    expect_equal("headings when sorting by the change", table_in(page, "side-1", "Units")["headings"],
                 ["Change", "Name", "#", "Id", "Exp (change)", "Mor (change)", "Dmg (change)", "Status"])
    gain = lambda e: e["after"]["experience"] - e["before"]["experience"] if e["before"] and e["after"] else None
    order = sorted(range(len(units)), key=lambda i: (gain(units[i]) is None, -(gain(units[i]) or 0), i))
    expect_equal("sorted by the change of Exp, most first", table_in(page, "side-1", "Units")["rows"],
                 [row(units[i], UNIT_FIELDS) for i in order])
    page.click(heading_button("side-1", "Units", "Exp (change)"))
    order = sorted(range(len(units)), key=lambda i: (gain(units[i]) is None, gain(units[i]) or 0, i))
    expect_equal("sorted by the change of Exp", table_in(page, "side-1", "Units")["rows"],
                 [row(units[i], UNIT_FIELDS) for i in order])
    page.click("document.getElementById('sort-by-change')")
    page.click(heading_button("side-1", "Units", "Change"))
    page.click(heading_button("side-1", "Units", "Change"))
    order = sorted(range(len(units)), key=lambda i: (-RANK[change_of(units[i])], i))
    expect_equal("sorted by Change, reversed", table_in(page, "side-1", "Units")["rows"],
                 [row(units[i], UNIT_FIELDS) for i in order])

    page.type_text("document.getElementById('name-filter')", "<IMG")
    expect_equal("filtered to the hostile name", table_in(page, "side-1", "Units")["rows"],
                 [row(units[3], UNIT_FIELDS)])
    expect_equal("filtered: leaders", table_in(page, "side-1", "Leaders")["rows"], [])
    page.type_text("document.getElementById('name-filter')", "zzz")
    expect_equal("nothing matches", page.evaluate(
        "[document.getElementById('filter-status').textContent,"
        " [...document.querySelectorAll('section.side')].filter((s) => !s.hidden).length]"),
        ["Nothing matches \u201czzz\u201d.", 0])
    page.type_text("document.getElementById('name-filter')", "")
    page.click("document.getElementById('show-unchanged')")
    # By index: a new entry by its index in the after game, among the others.
    page.click(heading_button("side-1", "Units", "#"))
    page.click(heading_button("side-1", "Leaders", "#"))
    check_tables(page, False, "unchanged hidden again, sorted by index",
                 lambda entries: sorted(entries, key=lambda e: (e["after"] or e["before"])["index"]))
    page_safety(page, "comparison, after sorting and filtering")
    page.close()

    # Two saved games of the fixture writer compared by the program: a
    # second battle with units new and gone, experience gained, a unit
    # knocked out, a leader promoted with kills.
    saves = os.path.join(work, "saves")
    os.mkdir(saves)
    fixture = setting.fixture
    run(fixture, "game", os.path.join(saves, "SAVE001.DAT"), "10", "10", "5", "5")
    run(fixture, "comment", os.path.join(saves, "SAVE001.CMT"), "Before the battle")
    run(fixture, "game", os.path.join(saves, "SAVE002.DAT"), "12", "8", "5", "6")
    run(fixture, "comment", os.path.join(saves, "SAVE002.CMT"), "After the battle")
    with open(os.path.join(saves, "SAVE002.DAT"), "r+b") as game:
        for offset, value in ((26501, 99), (26902, 10), (12502, 40), (8501, 7)):
            game.seek(offset)  # experience and status of unit 1-01 and 1-02, kills and rank of leader 1-01
            game.write(bytes([value]))
    real = os.path.join(work, "real.html")
    with open(real, "wb") as out:
        out.write(run(kestrelmark, "--compare", "1", "2", "--format", "html", "--dir", saves))
    document = json.loads(run(kestrelmark, "--compare", "1", "2", "--format", "json", "--dir", saves))
    changes = sorted(set(e["change"] for side in document["sides"] for kind in ("units", "leaders") for e in side[kind]))
    expect_equal("the saved games' changes", changes, ["changed", "gone", "new", "unchanged"])
    page = browser.open(real)
    expect_equal("--compare: the data element", embedded_data(page), document)
    check_tables(page, False, "--compare", document=document)
    check_summaries(page, document)
    page_safety(page, "--compare")
    screenshot(page, shots, "comparison-page-saves.png")
    page.click("document.getElementById('show-unchanged')")
    check_tables(page, True, "--compare, unchanged shown", document=document)
    page.close()

    # As one who sees no colour sees it: the marks must carry the changes.
    # (The browser's own filter for this is a data: address: not checked.)
    page = browser.open(path)
    page.send("Emulation.setEmulatedVisionDeficiency", {"type": "achromatopsia"})
    page.click("document.getElementById('show-unchanged')")
    screenshot(page, shots, "comparison-page-no-colour.png")
    page.close()

    page = browser.open(path, width=390, height=800, mobile=True)
    phone_fit(page, "comparison")
    page.click("document.getElementById('show-unchanged')")
    phone_fit(page, "comparison, unchanged shown")
    page.evaluate("document.getElementById('show-unchanged').click()")
    screenshot(page, shots, "comparison-page-phone.png", whole_page=True)
    page.close()

    # In a window too narrow for the units' table (but wider than a
    # phone's), its box scrolls and says so; the summary's does not.
    page = browser.open(path, width=700)
    page.click("document.getElementById('show-unchanged')")
    expect_equal("a table that scrolls says so", page.evaluate(
        "[...document.querySelectorAll('#side-1 .scroll')].map((b) => [b.classList.contains('scrolls'),"
        " getComputedStyle(b, '::before').content])"),
        [[False, "none"], [True, '"\u2194 scrolls sideways"'], [True, '"\u2194 scrolls sideways"']])
    # On paper neither the hint nor its bar.
    emulate(page, "print")
    expect_equal("printed: no scroll hint", page.evaluate(
        "[...document.querySelectorAll('#side-1 .scroll.scrolls')].map((b) => [getComputedStyle(b).borderRightWidth,"
        " getComputedStyle(b, '::before').content])"), [["0px", "none"], ["0px", "none"]])
    emulate(page)
    page.close()

    page = browser.open(path)
    page.send("Emulation.setEmulatedMedia", {"media": "print"})
    expect_equal("printed: no controls", page.evaluate(
        "getComputedStyle(document.querySelector('.controls')).display"), "none")
    screenshot(page, shots, "comparison-page-print.png", whole_page=True)
    page.close()

    # A path of 340 characters without a space wraps.
    long_path = dict(DOCUMENT, after={"slot": None, "file": "/" + "x" * 339, "title": None})
    page = browser.open(setting.page_of("comparison", long_path, "long-path.html"))
    expect_equal("a long path: page width", page.evaluate("document.documentElement.scrollWidth"), 1200)
    page.close()

    # Printed: two full armies, side 2 ten units fewer, every entry shown:
    # the headings on each page the tables run over.
    run(fixture, "game", os.path.join(saves, "SAVE003.DAT"), "100", "100", "100", "100")
    run(fixture, "game", os.path.join(saves, "SAVE004.DAT"), "100", "90", "100", "100")
    for slot in (3, 4):
        run(fixture, "comment", os.path.join(saves, "SAVE00%d.CMT" % slot), "Full armies")
    full = os.path.join(work, "full.html")
    with open(full, "wb") as out:
        out.write(run(kestrelmark, "--compare", "3", "4", "--format", "html", "--dir", saves))
    page = browser.open(full)
    page.click("document.getElementById('show-unchanged')")
    pdf = os.path.join(work, "comparison.pdf")
    check_printed(page, "comparison printed", pdf, ["Change", "Name", "#", "Id", "Exp (after)", "Mor (after)", "Dmg (after)", "Status"],
                  absent=("Filter by name", "scrolls sideways", "Show unchanged entries"))
    pdf_pictures(pdf, shots, "comparison-printed", (1, 2))
    page.close()

    # A saved game compared with itself: "Nothing changed", no empty tables.
    same = os.path.join(work, "same.html")
    with open(same, "wb") as out:
        out.write(run(kestrelmark, "--compare", "1", "1", "--format", "html", "--dir", saves))
    page = browser.open(same)
    expect_equal("compared with itself", page.evaluate(
        "[[...document.querySelectorAll('.nothing-changed')].filter((p) => !p.hidden && !p.closest('[hidden]'))"
        ".map((p) => p.textContent), [...document.querySelectorAll('table.entries')].filter((t) =>"
        " !t.closest('[hidden]')).length]"), [["Nothing changed", "Nothing changed", "Nothing changed"], 0])
    page.click("document.getElementById('show-unchanged')")
    # The unchanged entries shown, the page's own line stays above them.
    expect_equal("compared with itself, unchanged shown", page.evaluate(
        "[[...document.querySelectorAll('.nothing-changed')].filter((p) => !p.hidden && !p.closest('[hidden]')).length,"
        " [...document.querySelectorAll('table.entries')].filter((t) => !t.closest('[hidden]')).length]"), [1, 4])
    page_safety(page, "compared with itself")
    page.close()

finish()
