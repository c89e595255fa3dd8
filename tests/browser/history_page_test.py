"""The history page in headless Chromium, on a fixture document of the
history's JSON: four snapshots; on side 1 a unit through all of them, one
knocked out in the third and gone in the fourth, one (named as markup) gone
after the second, one new from the third, a leader promoted with kills and
one gone after the first; side 2 a unit and no leader.
  - the table of histories holds exactly the document's entries: first and
    last values, change, where each ended;
  - each chart has a line per history with a point per snapshot it is in,
    a mark where it ended, and the snapshots named along its axis;
  - picking an entry (from the list, or by a click on its line) shows its
    whole record per snapshot and brings its line forward;
  - the filter narrows the tables and the charts; headings sort;
  - markup in names and titles runs nothing and shows as text; no request;
  - the page --history makes of a journal the program recorded holds its
    JSON document;
  - screenshots go to the build tree.
usage: history_page_test.py KESTRELMARK TEST_BUILD_FOLDER BROWSER
"""

import json
import os
import sys

import devtools
from page_checks import (HOSTILE, Setting, embedded_data, expect_equal, fail, finish, heading_button, page_safety,
                         run, screenshot, table_in)

setting = Setting(sys.argv)
kestrelmark, work, shots = setting.kestrelmark, setting.work, setting.shots


def unit(index, unit_id, experience, morale=50, damage=0, status=1, status_text="----"):
    return {"index": index, "id": unit_id, "experience": experience, "morale": morale, "damage": damage,
            "status": status, "status_text": status_text}


def leader(index, rank, rank_text, kills):
    return {"index": index, "rank": rank, "rank_text": rank_text, "inf": 50, "art": 40, "amr": 30, "ral": 20,
            "kills": kills}


DOCUMENT = {
    "edition": "savefile", "slot": 7,
    "snapshots": [
        {"snapshot": "20261201T190000Z_SAVE007", "recorded": "2026-12-01T19:00:00Z", "title": "Ortona, turn 1"},
        {"snapshot": "20261208T190000Z_SAVE007", "recorded": "2026-12-08T19:00:00Z", "title": "<b>Ortona</b> turn 2"},
        {"snapshot": "20261215T190000Z_SAVE007", "recorded": "2026-12-15T19:00:00Z", "title": "The river line"},
        {"snapshot": "20261215T190000Z_SAVE007-2", "recorded": "2026-12-15T19:00:00Z", "title": "The river line"},
    ],
    "sides": [
        {"side": 1,
         "units": [
             {"name": "Pz IVG", "timeline": [unit(1, "A0", 65), unit(1, "A0", 71), unit(1, "A0", 75), unit(1, "A0", 80)]},
             {"name": "Tiger", "timeline": [unit(2, "A1", 90), unit(2, "A1", 95),
                                            unit(2, "A1", 95, 0, 100, 10, "-KO-"), None]},
             {"name": HOSTILE, "timeline": [unit(3, "B0", 9), unit(3, "B0", 10), None, None]},
             {"name": "StuG IIIG", "timeline": [None, None, unit(3, "B0", 40), unit(3, "B0", 48)]},
         ],
         "leaders": [
             {"name": "Kessler", "timeline": [leader(1, 6, "CPT", 4), leader(1, 6, "CPT", 9), leader(1, 7, "MAJ", 9),
                                              leader(1, 7, "MAJ", 12)]},
             {"name": "<b>Weber</b>", "timeline": [leader(2, 1, "PVT", 2), None, None, None]},
         ]},
        {"side": 2,
         "units": [{"name": "T-34/85", "timeline": [unit(1, "U0", 30), unit(1, "U0", 30), unit(1, "U0", 35),
                                                    unit(1, "U0", 35)]}],
         "leaders": []},
    ]}

SNAPSHOTS = DOCUMENT["snapshots"]


def checking(document):
    """The document the checks below hold the page to (the fixture's, or one
    the program made)."""
    global DOCUMENT, SNAPSHOTS
    DOCUMENT, SNAPSHOTS = document, document["snapshots"]


def snapshot_name(i):
    recorded = SNAPSHOTS[i]["recorded"]
    return "#%d %s %s" % (i + 1, recorded[:10], recorded[11:16])


def course(entry, is_unit):
    present = [i for i, r in enumerate(entry["timeline"]) if r]
    ending = None
    if is_unit:
        fell = [i for i in present if entry["timeline"][i]["status"] in (9, 10)]
        if fell:
            word = {9: "abandoned", 10: "knocked out"}[entry["timeline"][fell[0]]["status"]]
            ending = (fell[0], "\u00d7 %s in #%d" % (word, fell[0] + 1))
    if not ending and present[-1] < len(SNAPSHOTS) - 1:
        ending = (present[-1], "\u25cb gone after #%d" % (present[-1] + 1))
    return present, ending


def overview_row(entry, is_unit, key):
    present, ending = course(entry, is_unit)
    first, last = entry["timeline"][present[0]], entry["timeline"][present[-1]]
    change = last[key] - first[key]
    return [entry["name"], last["id"] if is_unit else last["rank_text"], snapshot_name(present[0]), str(first[key]),
            str(last[key]), "+%d" % change if change > 0 else str(change), ending[1] if ending else ""]


UNIT_FIELDS = ["index", "id", "experience", "morale", "damage", "status_text"]
LEADER_FIELDS = ["index", "rank_text", "inf", "art", "amr", "ral", "kills"]


def record_rows(entry, fields):
    return [[snapshot_name(i), SNAPSHOTS[i]["title"]] + ([str(r[f]) for f in fields] if r else ["\u2014"] * len(fields))
            for i, r in enumerate(entry["timeline"])]


def check_overview(page, text=""):
    for side in DOCUMENT["sides"]:
        section = "side-%d" % side["side"]
        for caption, kind, is_unit, key in (("Units", "units", True, "experience"),
                                             ("Leaders", "leaders", False, "kills")):
            rows = [overview_row(e, is_unit, key) for e in side[kind] if text in e["name"].lower()]
            expect_equal("%s %s (filter '%s')" % (section, kind, text), table_in(page, section, caption)["rows"], rows)


READ_CHARTS = """[...document.querySelectorAll('section.side')].map((s) => [s.id,
  [...s.querySelectorAll('svg.chart')].map((c) => ({
    labels: [...c.querySelectorAll('.snapshot-label')].map((g) => [...g.querySelectorAll('text')].map((t) => t.textContent)),
    titles: [...c.querySelectorAll('.snapshot-label > title')].map((t) => t.textContent),
    series: [...c.querySelectorAll('.series-group')].filter((g) => getComputedStyle(g).display !== 'none')
      .sort((a, b) => a.dataset.entry - b.dataset.entry).map((g) => ({
      name: g.querySelector('title').textContent,
      points: g.querySelector('polyline').getAttribute('points').split(' ').filter(Boolean).map((p) => p.split(',').map(Number)),
      mark: g.querySelector('.end-mark') ? [g.querySelector('.end-mark').textContent,
                                            Number(g.querySelector('.end-mark').getAttribute('x'))] : null,
      picked: g.querySelector('polyline').classList.contains('picked'),
    })),
    axis: [...c.querySelectorAll('.snapshot-label text:first-of-type')].map((t) => Number(t.getAttribute('x'))),
  }))])"""


def check_charts(page, text="", picked=None):
    """picked: (side, kind, index) of the entry whose line is picked."""
    charts = dict((side_id, charts) for side_id, charts in page.evaluate(READ_CHARTS))
    for side in DOCUMENT["sides"]:
        section = "side-%d" % side["side"]
        # A chart for each kind the side has any of.
        kinds = [k for k in (("units", True, "experience"), ("leaders", False, "kills")) if side[k[0]]]
        if len(charts.get(section, [])) != len(kinds):
            fail("%s: %d charts, expected %d" % (section, len(charts.get(section, [])), len(kinds)))
            continue
        for chart, (kind, is_unit, key) in zip(charts[section], kinds):
            what = "%s %s chart" % (section, kind)
            # Titles of more than 18 characters are cut on the axis, whole
            # in the label's title (shown on hover).
            expect_equal(what + ": axis labels", chart["labels"],
                         [[snapshot_name(i), s["title"] if len(s["title"]) <= 18 else s["title"][:17] + "\u2026"]
                          for i, s in enumerate(SNAPSHOTS)])
            expect_equal(what + ": axis label titles", chart["titles"],
                         ["%s UTC, %s: %s" % (snapshot_name(i), s["snapshot"], s["title"]) for i, s in enumerate(SNAPSHOTS)])
            axis = chart["axis"]
            shown = [(n, e) for n, e in enumerate(side[kind]) if text in e["name"].lower()]
            expect_equal(what + ": lines", [s["name"] for s in chart["series"]], [e["name"] for _, e in shown])
            for (n, entry), series in zip(shown, chart["series"]):
                present, ending = course(entry, is_unit)
                xs = [x for x, _ in series["points"]]
                expect_equal(what + ": points of " + entry["name"], xs, [axis[i] for i in present])
                # Higher values higher up: y falls as the value rises.
                values = [entry["timeline"][i][key] for i in present]
                ys = [y for _, y in series["points"]]
                for a in range(len(values) - 1):
                    if (values[a + 1] - values[a]) * (ys[a + 1] - ys[a]) > 0 or (values[a] == values[a + 1]) != (ys[a] == ys[a + 1]):
                        fail("%s: the line of %s does not follow its values %s: %s" % (what, entry["name"], values, ys))
                expected_mark = [ending[1][0], axis[ending[0]]] if ending else None
                expect_equal(what + ": end mark of " + entry["name"], series["mark"], expected_mark)
                expect_equal(what + ": picked " + entry["name"], series["picked"], picked == (side["side"], kind, n))


def check_record(page, side, kind, n):
    entry = DOCUMENT["sides"][side - 1][kind][n]
    fields = UNIT_FIELDS if kind == "units" else LEADER_FIELDS
    rows = page.evaluate("[...document.querySelectorAll('#side-%d-record table tbody tr')].map((r) =>"
                         " [...r.cells].map((c) => c.textContent))" % side)
    expect_equal("record of " + entry["name"], rows, record_rows(entry, fields))
    caption = page.evaluate("document.querySelector('#side-%d-record caption').textContent" % side)
    expect_equal("record caption", caption,
                 entry["name"] + (" (unit)" if kind == "units" else " (leader)") + ": its record in each snapshot")


path = setting.page_of("history", DOCUMENT, "history.html")

with devtools.Browser(setting.browser) as browser:
    page = browser.open(path)
    expect_equal("the data element", embedded_data(page), DOCUMENT)
    expect_equal("the snapshot list", page.evaluate("[...document.querySelectorAll('ol.snapshots li')].map((l) => l.textContent)"),
                 ["%s UTC, %s (%s)" % (snapshot_name(i)[3:], s["title"], s["snapshot"]) for i, s in enumerate(SNAPSHOTS)])
    check_overview(page)
    check_charts(page)
    page_safety(page, "history")

    # Picked from the list: the hostile unit; then by a click on a line.
    page.evaluate("(() => { const s = document.getElementById('side-1-pick'); s.value = 'u2';"
                  " s.dispatchEvent(new Event('change')); })()")
    check_record(page, 1, "units", 2)
    check_charts(page, picked=(1, "units", 2))
    screenshot(page, shots, "history-page.png", whole_page=True)
    page.click_on_line("document.querySelectorAll('#side-1 svg.chart')[1].querySelector('.series-group polyline')")
    check_record(page, 1, "leaders", 0)
    check_charts(page, picked=(1, "leaders", 0))
    expect_equal("the list follows the click", page.evaluate("document.getElementById('side-1-pick').value"), "l0")

    page.type_text("document.getElementById('name-filter')", "t")
    check_overview(page, "t")
    check_charts(page, "t", picked=(1, "leaders", 0))
    page.type_text("document.getElementById('name-filter')", "")
    page.click(heading_button("side-1", "Units", "Change"))
    units = DOCUMENT["sides"][0]["units"]
    order = sorted(range(len(units)), key=lambda n: (int(overview_row(units[n], True, "experience")[5]), n))
    expect_equal("units sorted by change", table_in(page, "side-1", "Units")["rows"],
                 [overview_row(units[n], True, "experience") for n in order])
    page_safety(page, "history, after picking, filtering and sorting")
    page.close()

    # A journal the program recorded: two battles of a slot, the second
    # with a unit knocked out, one gone, one new and a leader's kills.
    saves = os.path.join(work, "saves")
    os.mkdir(saves)
    fixture = setting.fixture
    game = os.path.join(saves, "SAVE007.DAT")
    run(fixture, "game", game, "6", "3", "4", "2")
    run(fixture, "comment", os.path.join(saves, "SAVE007.CMT"), "<i>Ortona</i>, first day")
    run(kestrelmark, "--record", "--dir", saves)
    run(fixture, "game", game, "7", "2", "4", "2")
    with open(game, "r+b") as out:
        for offset, value in ((26902, 10), (26501, 90), (12502, 50)):
            out.seek(offset)  # unit 1-02 knocked out, unit 1-01's experience, leader 1-01's kills
            out.write(bytes([value]))
    run(kestrelmark, "--record", "--dir", saves)
    document = json.loads(run(kestrelmark, "--history", "7", "--format", "json", "--dir", saves))
    expect_equal("the journal's snapshots", len(document["snapshots"]), 2)
    real = os.path.join(work, "real.html")
    with open(real, "wb") as out:
        out.write(run(kestrelmark, "--history", "7", "--format", "html", "--dir", saves))
    checking(document)
    page = browser.open(real)
    expect_equal("--history: the data element", embedded_data(page), document)
    check_overview(page)
    check_charts(page)
    page.evaluate("(() => { const s = document.getElementById('side-1-pick'); s.value = 'u1';"
                  " s.dispatchEvent(new Event('change')); })()")
    check_record(page, 1, "units", 1)
    page_safety(page, "--history")
    screenshot(page, shots, "history-page-journal.png")
    page.close()

    page = browser.open(path, width=390, height=800, mobile=True)
    expect_equal("phone width: page width", page.evaluate("document.documentElement.scrollWidth <= 390"), True)
    screenshot(page, shots, "history-page-phone.png")
    page.close()

finish()
