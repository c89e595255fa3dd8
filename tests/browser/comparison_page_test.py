"""The comparison page in headless Chromium, on a fixture document of the
comparison's JSON: one battle's changes on side 1 (experience gained and
morale lost, a unit knocked out, one gone and another new at its index, an
id changed, a promotion, kills), nothing on side 2 but an unchanged pair,
and names that are markup.
  - the tables hold exactly the entries of the document, each with its
    change mark and, for a changed field, before -> after and the signed
    difference; unchanged entries are hidden until the switch shows them;
  - each side's summary counts the entries and adds up the gains;
  - a click on a heading sorts, typing in the filter narrows the rows;
  - markup in names runs nothing and shows as text; no request is made;
  - the page --compare makes of two saved games holds its JSON document;
  - screenshots go to the build tree.
usage: comparison_page_test.py KESTRELMARK TEST_BUILD_FOLDER BROWSER
"""

import json
import os
import sys
import tempfile

import devtools
from page_checks import (embedded_data, expect_equal, fail, finish, heading_button, page_safety, run,
                         screenshot, table_in)

kestrelmark, build, browser_path = sys.argv[1:4]
make_page = os.path.join(build, "browser", "make_page")
shots = os.path.join(build, "browser")
work = tempfile.mkdtemp(prefix="kestrel-pages.")

HOSTILE = "</script><img src=x onerror=alert(1)>"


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

MARKS = {"gone": "\u2212 gone", "new": "+ new", "changed": "\u0394 changed", "unchanged": "= same"}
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


def row(entry, fields):
    return [MARKS[entry["change"]], entry["name"]] + [cell(entry, key, numeric) for key, numeric in fields]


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
        rows = []
        for title, key, gain in (("Units", "units", "experience"), ("Leaders", "leaders", "kills")):
            entries = side[key]
            matched = [e for e in entries if e["before"] and e["after"]]
            counts = [sum(1 for e in entries if e["before"]), sum(1 for e in entries if e["after"])]
            counts += [sum(1 for e in entries if e["change"] == change)
                       for change in ("unchanged", "changed", "gone", "new")]
            rows.append([title] + [str(c) for c in counts] +
                        [signed(sum(e["after"][gain] - e["before"][gain] for e in matched)) + " " + gain])
        expected.append(["side-%d" % side["side"], rows])
    expect_equal("summaries", read, expected)


path = os.path.join(work, "comparison.html")
with open(path, "wb") as out:
    out.write(run(make_page, "comparison", stdin=json.dumps(DOCUMENT, ensure_ascii=False).encode()))

with devtools.Browser(browser_path) as browser:
    page = browser.open(path)
    expect_equal("the data element", embedded_data(page), DOCUMENT)
    expect_equal("the heading", page.evaluate("[...document.querySelectorAll('header p')].map((p) => p.textContent)"),
                 ["Before: slot 7, SAVE007.DAT: Winter line <b>at</b> Ortona", "After: backup/SAVE007.DAT",
                  "Edition savefile"])
    check_tables(page, False, "unchanged hidden")
    check_summaries(page)
    page_safety(page, "comparison")
    screenshot(page, shots, "comparison-page.png")

    page.click("document.getElementById('show-unchanged')")
    check_tables(page, True, "unchanged shown")

    # Sorted by experience, gone ones by the experience they had: numbers as
    # numbers (9 before 10 before 100).
    page.click(heading_button("side-1", "Units", "Exp"))
    units = DOCUMENT["sides"][0]["units"]
    latest = lambda e: e["after"] or e["before"]
    order = sorted(range(len(units)), key=lambda i: (latest(units[i])["experience"], i))
    expect_equal("sorted by Exp", table_in(page, "side-1", "Units")["rows"],
                 [row(units[i], UNIT_FIELDS) for i in order])
    page.click(heading_button("side-1", "Units", "Change"))
    page.click(heading_button("side-1", "Units", "Change"))
    rank = {"gone": 0, "new": 1, "changed": 2, "unchanged": 3}
    order = sorted(range(len(units)), key=lambda i: (-rank[units[i]["change"]], i))
    expect_equal("sorted by Change, reversed", table_in(page, "side-1", "Units")["rows"],
                 [row(units[i], UNIT_FIELDS) for i in order])

    page.type_text("document.getElementById('name-filter')", "<IMG")
    expect_equal("filtered to the hostile name", table_in(page, "side-1", "Units")["rows"],
                 [row(units[3], UNIT_FIELDS)])
    expect_equal("filtered: leaders", table_in(page, "side-1", "Leaders")["rows"], [])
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
    fixture = os.path.join(build, "make_fixture")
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
    expect_equal("phone width: page width", page.evaluate("document.documentElement.scrollWidth <= 390"), True)
    screenshot(page, shots, "comparison-page-phone.png")
    page.close()

finish()
