"""The history page in headless Chromium, on a fixture document of the
history's JSON: four snapshots; on side 1 a unit through all of them, one
knocked out in the third and gone in the fourth, one (named as markup) gone
after the second, one new from the third, a leader promoted with kills and
one gone after the first; side 2 a unit and no leader.
  - the service records hold exactly the document's entries: name and id,
    first and last values, change, battles, how each ended; a sparkline each;
  - entries are picked by their names in the tables, the entry list (which
    shows name and id and follows the filter) or a click on a line; picked
    lines get colours of their own and their names at the end, and the
    record of the last one picked shows under its chart;
  - each chart has a line per history with a point per snapshot it is in,
    a mark where it ended, and the snapshots named along its axis;
  - a long campaign (100 snapshots): axis labels apart, a grid line only at
    each, values labelled only where they change, the snapshot list folded;
  - the slot of each snapshot, where a history spans several, in the list
    and on the axis; long titles wrap; printed: no controls, dark lines;
  - at 390 px the key columns are on the screen;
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
from page_checks import (HOSTILE, Setting, embedded_data, expect_equal, fail, finish, heading_button, page_frame,
                         page_safety, phone_fit, run, screenshot, table_in)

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


def entry_name(entry, is_unit):
    """A unit by name and id, a leader by name and rank, as last seen."""
    present, _ = course(entry, is_unit)
    last = entry["timeline"][present[-1]]
    return entry["name"] + " " + (last["id"] if is_unit else last["rank_text"])


def overview_row(entry, is_unit, key):
    present, ending = course(entry, is_unit)
    first, last = entry["timeline"][present[0]], entry["timeline"][present[-1]]
    change = last[key] - first[key]
    return [entry_name(entry, is_unit), "", str(first[key]), str(last[key]), "+%d" % change if change > 0 else str(change),
            str(len(present)), ending[1] if ending else "still there"]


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
            rows = [overview_row(e, is_unit, key) for e in side[kind] if text in entry_name(e, is_unit).lower()]
            expect_equal("%s %s (filter '%s')" % (section, kind, text), table_in(page, section, caption)["rows"], rows)


READ_CHARTS = """[...document.querySelectorAll('section.side')].map((s) => [s.id,
  [...s.querySelectorAll('svg.chart')].map((c) => ({
    labels: [...c.querySelectorAll('.snapshot-label')].map((g) => [...g.querySelectorAll('text')].map((t) => t.textContent)),
    titles: [...c.querySelectorAll('.snapshot-label > title')].map((t) => t.textContent),
    series: [...c.querySelectorAll('.series-group')].filter((g) => getComputedStyle(g).display !== 'none')
      .sort((a, b) => a.dataset.entry - b.dataset.entry).map((g) => ({
      name: g.querySelector('title').textContent,
      points: g.querySelector('polyline').getAttribute('points').split(' ').filter(Boolean).map((p) => p.split(',').map(Number)),
      mark: (([m]) => m ? [m.textContent, Number(m.getAttribute('x'))] : null)(
        [...c.querySelectorAll('.end-mark')].filter((m) => m.dataset.entry === g.dataset.entry)),
      picked: g.querySelector('polyline').classList.contains('picked'),
      colour: [...g.querySelector('polyline').classList].find((k) => k.startsWith('colour-')) || null,
    })),
    axis: [...c.querySelectorAll('.snapshot-label text:first-of-type')].map((t) => Number(t.getAttribute('x'))),
    names: [...c.querySelectorAll('.line-name')].map((t) => t.textContent),
    // What is drawn over a shown end mark: any later shape whose box meets
    // the mark's (a picked line's points and values included).
    marksHidden: [...c.querySelectorAll('.end-mark')].filter((m) => getComputedStyle(m).display !== 'none').flatMap((m) => {
      const box = m.getBoundingClientRect();
      const meets = (o) => { const r = o.getBoundingClientRect(); return r.width > 0 && r.left < box.right &&
        r.right > box.left && r.top < box.bottom && r.bottom > box.top; };
      return [...c.querySelectorAll('circle, text, polyline, line')].filter((o) => o !== m &&
        (m.compareDocumentPosition(o) & Node.DOCUMENT_POSITION_FOLLOWING) && !o.closest('.filtered-out') &&
        getComputedStyle(o).visibility !== 'hidden' && !o.classList.contains('hit') && meets(o))
        .map((o) => m.textContent + ' under ' + o.tagName + '.' + o.getAttribute('class'));
    }),
  }))])"""


def check_charts(page, text="", picked=()):
    """picked: (side, kind, index) of the entries whose lines are picked, in
    the order picked."""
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
            # The snapshots labelled (all of them when they fit, the first
            # and the last always) by number and day. Titles of more than 14 characters are
            # cut on the axis, whole in the label's title (shown on hover).
            at = [int(label[0].split(" ")[0][1:]) - 1 for label in chart["labels"]] if chart["labels"] else []
            if not at or at[0] != 0 or at[-1] != len(SNAPSHOTS) - 1:
                fail(what + ": the first and last snapshots not labelled: %s" % at)
                continue
            if len(SNAPSHOTS) <= 6 and at != list(range(len(SNAPSHOTS))):
                fail(what + ": not every snapshot labelled: %s" % at)

            def axis_title(s):
                title = ("slot %d, " % s["slot"] if "slot" in s else "") + s["title"]
                return title if len(title) <= 14 else title[:13] + "\u2026"
            expect_equal(what + ": axis labels", chart["labels"],
                         [["#%d %s" % (i + 1, SNAPSHOTS[i]["recorded"][:10]), axis_title(SNAPSHOTS[i])] for i in at])
            expect_equal(what + ": axis label titles", chart["titles"],
                         ["%s UTC, %s%s: %s" % (snapshot_name(i), "slot %d, " % SNAPSHOTS[i]["slot"] if "slot" in SNAPSHOTS[i] else "",
                                                SNAPSHOTS[i]["snapshot"], SNAPSHOTS[i]["title"]) for i in at])
            x0, x1 = chart["axis"][0], chart["axis"][-1]
            last = max(1, len(SNAPSHOTS) - 1)
            axis = [x0 + i * (x1 - x0) / last for i in range(len(SNAPSHOTS))]
            shown = [(n, e) for n, e in enumerate(side[kind]) if text in entry_name(e, is_unit).lower()]
            expect_equal(what + ": lines", [s["name"] for s in chart["series"]], [entry_name(e, is_unit) for _, e in shown])
            expect_equal(what + ": end marks above the lines, the picked ones' points and values", "; ".join(chart["marksHidden"]), "")
            mine = [p[2] for p in picked if p[:2] == (side["side"], kind)]
            expect_equal(what + ": names at the picked lines' ends", sorted(chart["names"]),
                         sorted(entry_name(side[kind][n], is_unit) for n in mine))
            for (n, entry), series in zip(shown, chart["series"]):
                present, ending = course(entry, is_unit)
                xs = [x for x, _ in series["points"]]
                if len(xs) != len(present) or any(abs(x - axis[i]) > 0.01 for x, i in zip(xs, present)):
                    fail("%s: points of %s at %s, expected at %s" % (what, entry["name"], xs[:8], [axis[i] for i in present][:8]))
                # Higher values higher up: y falls as the value rises.
                values = [entry["timeline"][i][key] for i in present]
                ys = [y for _, y in series["points"]]
                for a in range(len(values) - 1):
                    if (values[a + 1] - values[a]) * (ys[a + 1] - ys[a]) > 0 or (values[a] == values[a + 1]) != (ys[a] == ys[a + 1]):
                        fail("%s: the line of %s does not follow its values %s: %s" % (what, entry["name"], values, ys))
                expected_mark = [ending[1][0], round(axis[ending[0]], 2)] if ending else None
                mark = [series["mark"][0], round(series["mark"][1], 2)] if series["mark"] else None
                expect_equal(what + ": end mark of " + entry["name"], mark, expected_mark)
                expect_equal(what + ": picked " + entry["name"], [series["picked"], series["colour"]],
                             [n in mine, "colour-%d" % mine.index(n) if n in mine else None])


def check_record(page, side, kind, n):
    entry = DOCUMENT["sides"][side - 1][kind][n]
    fields = UNIT_FIELDS if kind == "units" else LEADER_FIELDS
    rows = page.evaluate("[...document.querySelectorAll('#side-%d-%s-record table tbody tr')].map((r) =>"
                         " [...r.cells].map((c) => c.textContent))" % (side, kind))
    expect_equal("record of " + entry["name"], rows, record_rows(entry, fields))
    caption = page.evaluate("document.querySelector('#side-%d-%s-record caption').textContent" % (side, kind))
    expect_equal("record caption", caption, entry_name(entry, kind == "units") +
                 (" (unit)" if kind == "units" else " (leader)") + ": its record in each snapshot")
    # Under the chart it was picked in.
    expect_equal("record under its chart", page.evaluate(
        "document.getElementById('side-%d-%s-record').previousElementSibling.matches('figure.chart')" % (side, kind)), True)


path = setting.page_of("history", DOCUMENT, "history.html")


def campaign(count, slots=None):
    """A campaign of count snapshots: on side 1 a unit gaining steadily, one
    knocked out two thirds in, one abandoned, one gone halfway, one new
    from a third on, and a line of eight others; two leaders with kills;
    side 2 a unit and a leader."""
    snapshots = [{"snapshot": "2026%04dT190000Z_SAVE003" % (i + 1), "recorded": "2026-%02d-%02dT19:%02d:00Z" % (
        1 + i // 28 % 12, 1 + i % 28, i % 60), "title": "Battle %d" % (i + 1)} for i in range(count)]
    if slots:
        for snapshot, slot in zip(snapshots, slots):
            snapshot["slot"] = slot
    ko, half, third = count * 2 // 3, count // 2, count // 3

    def line(index, unit_id, values, status_at=None, status=10):
        return [None if v is None else unit(index, unit_id, v, status=status if status_at is not None and i >= status_at else 1,
                                           status_text=("-KO-" if status == 10 else "-AB-") if status_at is not None and i >= status_at else "----")
                for i, v in enumerate(values)]
    units = [
        {"name": "Sherman V", "timeline": line(1, "B0", [40 + i * 60 // count for i in range(count)])},
        {"name": "Sherman V", "timeline": line(2, "B1", [50 + min(i, ko) * 30 // count for i in range(count)], ko)},
        {"name": "Carrier", "timeline": line(3, "C0", [20] * count, count - 2, 9)},
        {"name": "Br\u00fcckner's M10", "timeline": line(4, "D0", [30 + i // 4 if i <= half else None for i in range(count)])},
        {"name": "Firefly", "timeline": line(5, "B2", [None if i < third else 10 + (i - third) for i in range(count)])},
    ] + [{"name": "Rifle plt %d" % k, "timeline": line(6 + k, "E%d" % k, [k * 8 + i * k // count for i in range(count)])}
         for k in range(8)]
    leaders = [
        {"name": "Hale", "timeline": [leader(1, 6, "CPT", i // 3) for i in range(count)]},
        {"name": "Okafor", "timeline": [leader(2, 4, "2LT", 2 + i // 10) for i in range(count)]},
    ]
    return {"edition": "savefile", "slot": 3, "snapshots": snapshots, "sides": [
        {"side": 1, "units": units, "leaders": leaders},
        {"side": 2, "units": [{"name": "Panther", "timeline": line(1, "A0", [70] * count)}],
         "leaders": [{"name": "Vogel", "timeline": [leader(1, 7, "MAJ", 5) for _ in range(count)]}]}]}


def check_long_campaign(page, what, document):
    """No two axis labels meet, a vertical grid line only at each label, and
    the snapshot list folded past a screenful."""
    boxes = page.evaluate("[...document.querySelector('svg.chart').querySelectorAll('.snapshot-label')].map((g) =>"
                          " (([a, b]) => [Math.min(a.left, b.left), Math.max(a.right, b.right)])("
                          "[...g.querySelectorAll('text')].map((t) => t.getBoundingClientRect())))")
    for a, b in zip(boxes, boxes[1:]):
        if a[1] > b[0]:
            fail("%s: axis labels meet: %s and %s" % (what, a, b))
    verticals = page.evaluate("[...document.querySelector('svg.chart').querySelectorAll('line.grid')]"
                              ".filter((l) => l.getAttribute('x1') === l.getAttribute('x2')).length")
    expect_equal(what + ": vertical grid lines", verticals, len(boxes))
    if len(document["snapshots"]) > 12 and len(boxes) > 20:
        fail("%s: %d axis labels" % (what, len(boxes)))
    expect_equal(what + ": the snapshot list folded", page.evaluate("document.querySelector('details.snapshots').open"),
                 len(document["snapshots"]) <= 12)


def check_value_labels(page, what, document):
    """The picked lines' values labelled only where they change."""
    labels = page.evaluate("[...document.querySelector('#side-1 svg.chart').querySelectorAll('text.picked-value')]"
                           ".map((t) => t.textContent)")
    changes = 0
    for n in (0, 1):
        values = [r["experience"] for r in document["sides"][0]["units"][n]["timeline"] if r]
        changes += sum(1 for i, v in enumerate(values) if i == 0 or v != values[i - 1])
    if not 0 < len(labels) <= changes:
        fail("%s: %d value labels for lines with %d changes" % (what, len(labels), changes))

with devtools.Browser(setting.browser) as browser:
    page = browser.open(path)
    expect_equal("the data element", embedded_data(page), DOCUMENT)
    expect_equal("the snapshot list", page.evaluate("[...document.querySelectorAll('ol.snapshots li')].map((l) => l.textContent)"),
                 ["%s UTC, %s (%s)" % (snapshot_name(i)[3:], s["title"], s["snapshot"]) for i, s in enumerate(SNAPSHOTS)])
    check_overview(page)
    check_charts(page)
    page_safety(page, "history")
    page_frame(page, "history", "Campaign history of slot 7", "Savefile edition, 4 snapshots from the journal")
    expect_equal("the entry list: name and id", page.evaluate(
        "[...document.querySelectorAll('#side-1-pick option')].map((o) => o.textContent)"),
        ["(none)"] + [entry_name(e, True) for e in DOCUMENT["sides"][0]["units"]] +
        [entry_name(e, False) for e in DOCUMENT["sides"][0]["leaders"]])
    expect_equal("a sparkline a row", page.evaluate(
        "[...document.querySelectorAll('#side-1 table.service')].map((t) => t.querySelectorAll('tbody svg.spark').length)"),
        [4, 2])

    # Picked from the list: the hostile unit; then by its name in the table
    # another; then a leader by a click on its line.
    page.evaluate("(() => { const s = document.getElementById('side-1-pick'); s.value = 'u2';"
                  " s.dispatchEvent(new Event('change')); })()")
    check_record(page, 1, "units", 2)
    check_charts(page, picked=[(1, "units", 2)])
    page.click("document.querySelectorAll('#side-1 table.service')[0].querySelectorAll('button.pick')[1]")
    check_record(page, 1, "units", 1)
    check_charts(page, picked=[(1, "units", 2), (1, "units", 1)])
    expect_equal("picked names pressed", page.evaluate(
        "[...document.querySelectorAll('#side-1 button.pick')].map((b) => b.getAttribute('aria-pressed'))"),
        ["false", "true", "true", "false", "false", "false"])
    page.click_on_line("document.querySelectorAll('#side-1 svg.chart')[1].querySelector('.series-group polyline')")
    check_record(page, 1, "leaders", 0)
    check_charts(page, picked=[(1, "units", 2), (1, "units", 1), (1, "leaders", 0)])
    # A second click on the name puts the entry down again.
    page.click("document.querySelectorAll('#side-1 table.service')[0].querySelectorAll('button.pick')[1]")
    check_charts(page, picked=[(1, "units", 2), (1, "leaders", 0)])
    check_record(page, 1, "units", 2)

    page.type_text("document.getElementById('name-filter')", "t")
    check_overview(page, "t")
    check_charts(page, "t", picked=[(1, "units", 2), (1, "leaders", 0)])
    expect_equal("the entry list follows the filter", page.evaluate(
        "[...document.querySelectorAll('#side-1-pick option')].filter((o) => !o.hidden).map((o) => o.textContent)"),
        ["(none)"] + [entry_name(e, k == "units") for k in ("units", "leaders") for e in DOCUMENT["sides"][0][k]
                      if "t" in entry_name(e, k == "units").lower()])
    page.type_text("document.getElementById('name-filter')", "zzz")
    expect_equal("nothing matches", page.evaluate(
        "[document.getElementById('filter-status').textContent,"
        " [...document.querySelectorAll('section.side')].filter((s) => !s.hidden).length]"),
        ["Nothing matches \u201czzz\u201d.", 0])
    page.type_text("document.getElementById('name-filter')", "")
    page.click(heading_button("side-1", "Units", "Change"))
    units = DOCUMENT["sides"][0]["units"]
    order = sorted(range(len(units)), key=lambda n: (int(overview_row(units[n], True, "experience")[4]), n))
    expect_equal("units sorted by change", table_in(page, "side-1", "Units")["rows"],
                 [overview_row(units[n], True, "experience") for n in order])
    page.click(heading_button("side-1", "Units", "Ended"))
    expect_equal("units sorted by how they ended", [r[6] for r in table_in(page, "side-1", "Units")["rows"]],
                 ["\u00d7 knocked out in #3", "\u25cb gone after #2", "still there", "still there"])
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
    phone_fit(page, "history")
    page.close()

    # Histories of 6 and of 100 snapshots, as a campaign grows: at a
    # desktop's width, a phone's and printed.
    for count in (6, 100):
        document = campaign(count)
        checking(document)
        name = "history-%d" % count
        page_path = setting.page_of("history", document, name + ".html")
        page = browser.open(page_path)
        check_overview(page)
        check_charts(page)
        page_safety(page, name)
        page_frame(page, name, "Campaign history of slot 3", "Savefile edition, %d snapshots from the journal" % count)
        check_long_campaign(page, name, document)
        page.click("document.querySelectorAll('#side-1 table.service')[0].querySelectorAll('button.pick')[0]")
        page.click("document.querySelectorAll('#side-1 table.service')[0].querySelectorAll('button.pick')[1]")
        page.click("document.querySelectorAll('#side-1 table.service')[1].querySelectorAll('button.pick')[0]")
        check_value_labels(page, name, document)
        screenshot(page, shots, name + "-page.png", whole_page=True)
        page.send("Emulation.setEmulatedMedia", {"media": "print"})
        expect_equal(name + " printed: no controls, the service records shown", page.evaluate(
            "[...document.querySelectorAll('.controls, .picker, .detail .note')].every((e) =>"
            " getComputedStyle(e).display === 'none') && getComputedStyle(document.querySelector('table.service')).display"),
            "table")
        screenshot(page, shots, name + "-page-print.png", whole_page=True)
        page.close()
        page = browser.open(page_path, width=390, height=800, mobile=True)
        phone_fit(page, name)
        page.click("document.querySelectorAll('#side-1 table.service')[0].querySelectorAll('button.pick')[0]")
        screenshot(page, shots, name + "-page-phone.png", whole_page=True)
        page.close()

    # A history over several slots names each snapshot's slot; a title of
    # 5,000 characters wraps.
    document = campaign(6, slots=[3, 3, 5, 5, 5, 7])
    document["snapshots"][1]["title"] = "Long" * 1250
    checking(document)
    page = browser.open(setting.page_of("history", document, "slots.html"))
    expect_equal("slots: the heading", page.evaluate("document.querySelector('h1').textContent"),
                 "Campaign history of slots 3, 5, 7")
    expect_equal("slots: the list", page.evaluate(
        "[...document.querySelectorAll('ol.snapshots li')].map((l) => l.textContent.split(',').slice(1, 2)[0])"),
        [" slot 3", " slot 3", " slot 5", " slot 5", " slot 5", " slot 7"])
    expect_equal("slots: the axis", page.evaluate(
        "[...document.querySelector('svg.chart').querySelectorAll('.title-label')].map((t) => t.textContent.split(',')[0])"),
        ["slot %d" % n for n in (3, 3, 5, 5, 5, 7)])
    page.evaluate("(() => { const s = document.getElementById('side-1-pick'); s.value = 'u0';"
                  " s.dispatchEvent(new Event('change')); })()")
    expect_equal("a long title wraps", page.evaluate("document.documentElement.scrollWidth"), 1200)
    page_safety(page, "slots")
    page.close()

finish()
