"""The history page in headless Chromium, on a fixture document of the
history's JSON: four snapshots; on side 1 a unit through all of them, one
knocked out in the third and gone in the fourth, one (named as markup) gone
after the second, one new from the third, one knocked out in the second and
back in the third, one that ends retreating, two of one name and id (one
gone after the first, one new from the third), a leader promoted in the
third with kills and one gone after the first; side 2 a unit and no leader.
  - each side's totals lead the page: units lost by how each ended, those
    that came back, experience and kills gained, promotions; a count of 0
    lost is in no alarm colour;
  - the service records hold exactly the document's entries, the current
    force first (in its order in the last snapshot), then the losses, the
    most recent first: name and id (repeated ones told apart by the
    snapshot each begins in), a leader's ranks with the snapshot of each
    change, first and last values, change, the snapshots it is in, how it
    ended (by its last snapshot; a unit that came back says so, retreating
    and routed said as such); a sparkline each;
  - entries are picked by their names in the tables, the entry list (which
    shows the same names and follows the filter) or a click on a line;
    picked lines get colours of their own, their names at the end and in
    the key under the chart, and the record of the last one picked shows
    under its chart;
  - each chart has a line per history with a point per snapshot it is in,
    a mark where it ended, and the snapshots named along its axis; no
    label meets another or a mark, with six lines picked in a long
    campaign, at 1280 and at 390 px, where the picked names stay whole or
    are told apart by their number in the key;
  - a long campaign (100 snapshots): axis labels apart, a grid line only at
    each, values labelled only where they change, the snapshot list folded;
    printed to PDF: the headings on the second page, no page ending with a
    heading alone, the snapshots' key once, no control;
  - every text at 4.5:1 on its tint, in the light and the dark theme and in
    forced colours, where the drawings take the system's colours too;
  - each side's entry list, its button and its charts named for their side;
  - the slot of each snapshot, where a history spans several, in the list
    and on the axis; long titles wrap;
  - at 390 px the key columns are on the screen;
  - the filter narrows the tables and the charts; headings sort;
  - markup in names and titles runs nothing and shows as text; no request;
  - the page --history makes of a journal the program recorded holds its
    JSON document;
  - screenshots and printed pages go to the build tree.
usage: history_page_test.py KESTRELMARK TEST_BUILD_FOLDER BROWSER
"""

import json
import os
import sys

import devtools
from page_checks import (HOSTILE, Setting, accessible_names, check_contrast, check_dark_theme, check_forced_colours,
                         check_printed, embedded_data, emulate, expect_equal, fail, finish, heading_button, page_frame,
                         page_safety, pdf_pictures, phone_fit, run, screenshot, table_in)

setting = Setting(sys.argv)
kestrelmark, work, shots = setting.kestrelmark, setting.work, setting.shots


def unit(index, unit_id, experience, morale=50, damage=0, status=1, status_text="----"):
    return {"index": index, "id": unit_id, "experience": experience, "morale": morale, "damage": damage,
            "status": status, "status_text": status_text}


def ko(index, unit_id, experience):
    return unit(index, unit_id, experience, 0, 100, 10, "-KO-")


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
             {"name": "Tiger", "timeline": [unit(2, "A1", 90), unit(2, "A1", 95), ko(2, "A1", 95), None]},
             {"name": HOSTILE, "timeline": [unit(3, "B0", 9), unit(3, "B0", 10), None, None]},
             {"name": "Panther", "timeline": [unit(4, "C0", 50), ko(4, "C0", 50), unit(4, "C0", 52), unit(4, "C0", 55)]},
             {"name": "Puma", "timeline": [unit(5, "D0", 20), unit(5, "D0", 22), unit(5, "D0", 23),
                                           unit(5, "D0", 23, status=6, status_text="retr")]},
             {"name": "Pz IVH", "timeline": [unit(6, "E0", 30), None, None, None]},
             {"name": "StuG IIIG", "timeline": [None, None, unit(3, "B0", 40), unit(3, "B0", 48)]},
             {"name": "Pz IVH", "timeline": [None, None, unit(6, "E0", 31), unit(6, "E0", 33)]},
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
FIXTURE = DOCUMENT


def checking(document):
    """The document the checks below hold the page to (the fixture's, or one
    the program made)."""
    global DOCUMENT, SNAPSHOTS
    DOCUMENT, SNAPSHOTS = document, document["snapshots"]


def snapshot_name(i):
    recorded = SNAPSHOTS[i]["recorded"]
    return "#%d %s %s" % (i + 1, recorded[:10], recorded[11:16])


LOSSES = {9: "abandoned", 10: "knocked out"}
STATES = {6: "retreating", 7: "routed", 8: "off the map", 13: "off the map"}


def course(entry, is_unit):
    """How an entry went, as the page must tell it: the snapshots it is in,
    the loss it ended in (and the snapshot that loss began) by its last
    snapshot, whether it is gone, the losses it came back from, and the
    state it ended in while still there."""
    timeline = entry["timeline"]
    present = [i for i, r in enumerate(timeline) if r]
    c = {"present": present, "first": present[0], "last": present[-1], "gone": present[-1] < len(SNAPSHOTS) - 1,
         "loss": None, "loss_at": None, "comebacks": [], "state": None}
    if is_unit:
        run_ = None
        for i in present:
            word = LOSSES.get(timeline[i]["status"])
            if word:
                if not run_ or run_[0] != word:
                    run_ = (word, i)
            elif run_:
                c["comebacks"].append((run_[0], run_[1], i))
                run_ = None
        if run_:
            c["loss"], c["loss_at"] = run_
        else:
            c["state"] = STATES.get(timeline[present[-1]]["status"])
    c["end_at"] = c["loss_at"] if c["loss"] else c["last"] if c["gone"] else None
    c["mark"] = "\u00d7" if c["loss"] else "\u25cb" if c["gone"] else None
    return c


def ending(c):
    if c["loss"]:
        text = "\u00d7 %s in #%d" % (c["loss"], c["loss_at"] + 1) + (", gone after #%d" % (c["last"] + 1) if c["gone"] else "")
    elif c["gone"]:
        text = "\u25cb gone after #%d" % (c["last"] + 1)
    else:
        text = "still there" + (", " + c["state"] if c["state"] else "")
    for word, at, back in c["comebacks"]:
        text += "; %s in #%d, back in #%d" % (word, at + 1, back + 1)
    return text


def names_of(entries, is_unit):
    """Name and id (a leader: rank) as last seen; where several read the
    same, each with the snapshot it begins in, and its index there if that
    is shared too."""
    courses = [course(e, is_unit) for e in entries]
    base = [e["name"] + " " + e["timeline"][c["last"]]["id" if is_unit else "rank_text"] for e, c in zip(entries, courses)]
    dated = [b + " (from #%d)" % (c["first"] + 1) if base.count(b) > 1 else b for b, c in zip(base, courses)]
    return [d[:-1] + ", no. %d)" % e["timeline"][c["first"]]["index"] if dated.count(d) > 1 else d
            for d, e, c in zip(dated, entries, courses)]


def service_order(entries, is_unit):
    """The current force first, by its index in its last snapshot; then the
    losses, the most recent first."""
    courses = [course(e, is_unit) for e in entries]

    def key(n):
        c = courses[n]
        lost = c["loss"] is not None or c["gone"]
        return (lost, -c["end_at"] if lost else 0, entries[n]["timeline"][c["last"]]["index"], n)
    return sorted(range(len(entries)), key=key)


def ranks(entry):
    c = course(entry, False)
    rank = entry["timeline"][c["first"]]
    text = rank["rank_text"]
    for i in c["present"]:
        if entry["timeline"][i]["rank"] != rank["rank"]:
            rank = entry["timeline"][i]
            text += " \u2192 %s in #%d" % (rank["rank_text"], i + 1)
    return text


def overview_rows(entries, is_unit, key):
    names = names_of(entries, is_unit)
    rows = []
    for n in service_order(entries, is_unit):
        entry = entries[n]
        c = course(entry, is_unit)
        first, last = entry["timeline"][c["first"]], entry["timeline"][c["last"]]
        change = last[key] - first[key]
        rows.append([names[n]] + ([] if is_unit else [ranks(entry)]) +
                    ["", str(first[key]), str(last[key]), "+%d" % change if change > 0 else str(change),
                     str(len(c["present"])), ending(c)])
    return rows


UNIT_FIELDS = ["index", "id", "experience", "morale", "damage", "status_text"]
LEADER_FIELDS = ["index", "rank_text", "inf", "art", "amr", "ral", "kills"]
KINDS = (("Units", "units", True, "experience"), ("Leaders", "leaders", False, "kills"))


def record_rows(entry, fields):
    return [[snapshot_name(i), SNAPSHOTS[i]["title"]] + ([str(r[f]) for f in fields] if r else ["\u2014"] * len(fields))
            for i, r in enumerate(entry["timeline"])]


def check_overview(page, text=""):
    for side in DOCUMENT["sides"]:
        section = "side-%d" % side["side"]
        for caption, kind, is_unit, key in KINDS:
            rows = [r for r in overview_rows(side[kind], is_unit, key) if text in r[0].lower()]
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
    key: [...c.closest('figure').querySelectorAll('.pick-key li')].map((li) => li.textContent),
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
        kinds = [k for k in KINDS if side[k[1]]]
        if len(charts.get(section, [])) != len(kinds):
            fail("%s: %d charts, expected %d" % (section, len(charts.get(section, [])), len(kinds)))
            continue
        for chart, (_, kind, is_unit, key) in zip(charts[section], kinds):
            what = "%s %s chart" % (section, kind)
            names = names_of(side[kind], is_unit)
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
            shown = [(n, e) for n, e in enumerate(side[kind]) if text in names[n].lower()]
            expect_equal(what + ": lines", [s["name"] for s in chart["series"]], [names[n] for n, _ in shown])
            expect_equal(what + ": end marks above the lines, the picked ones' points and values", "; ".join(chart["marksHidden"]), "")
            mine = [p[2] for p in picked if p[:2] == (side["side"], kind)]
            # Whole names where they fit, each in the key under the chart
            # with its number and its dash.
            if all(not name.endswith("\u2026") for name in chart["names"]):
                expect_equal(what + ": names at the picked lines' ends", sorted(chart["names"]), sorted(names[n] for n in mine))
            expect_equal(what + ": the key to the picked lines", chart["key"],
                         [" %d %s" % (slot + 1, names[n]) for slot, n in enumerate(mine)])
            for (n, entry), series in zip(shown, chart["series"]):
                c = course(entry, is_unit)
                xs = [x for x, _ in series["points"]]
                if len(xs) != len(c["present"]) or any(abs(x - axis[i]) > 0.01 for x, i in zip(xs, c["present"])):
                    fail("%s: points of %s at %s, expected at %s" % (what, entry["name"], xs[:8], [axis[i] for i in c["present"]][:8]))
                # Higher values higher up: y falls as the value rises.
                values = [entry["timeline"][i][key] for i in c["present"]]
                ys = [y for _, y in series["points"]]
                for a in range(len(values) - 1):
                    if (values[a + 1] - values[a]) * (ys[a + 1] - ys[a]) > 0 or (values[a] == values[a + 1]) != (ys[a] == ys[a + 1]):
                        fail("%s: the line of %s does not follow its values %s: %s" % (what, entry["name"], values, ys))
                expected_mark = [c["mark"], round(axis[c["end_at"]], 2)] if c["mark"] else None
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
    expect_equal("record caption", caption, names_of(DOCUMENT["sides"][side - 1][kind], kind == "units")[n] +
                 (" (unit)" if kind == "units" else " (leader)") + ": its record in each snapshot")
    # Under the chart it was picked in.
    expect_equal("record under its chart", page.evaluate(
        "document.getElementById('side-%d-%s-record').previousElementSibling.matches('figure.chart')" % (side, kind)), True)


# Each picked chart's labels (values and names): those that meet another
# label or a shown end mark, and those that reach past the drawing's edge.
LABEL_CLASHES = """[...document.querySelectorAll('svg.chart')].map((c) => {
  const edge = c.getBoundingClientRect();
  const labels = [...c.querySelectorAll('text.picked-value, text.line-name')].map((t) => [t.textContent, t.getBoundingClientRect()]);
  const marks = [...c.querySelectorAll('.end-mark')].filter((m) => getComputedStyle(m).display !== 'none')
    .map((m) => [m.textContent, m.getBoundingClientRect()]);
  const meets = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  const clashes = [];
  labels.forEach(([text, box], i) => {
    for (const [other, against] of labels.slice(i + 1)) if (meets(box, against)) clashes.push(text + ' meets ' + other);
    for (const [mark, against] of marks) if (meets(box, against)) clashes.push(text + ' meets the mark ' + mark);
    if (box.right > edge.right + 0.5 || box.left < edge.left - 0.5) clashes.push(text + ' past the edge');
  });
  return [labels.length, c.querySelectorAll('text.picked-value').length, clashes.slice(0, 6)];
})"""


def check_labels_apart(page, what):
    """With lines picked: some values labelled, and no label meets another
    or a mark, or leaves the drawing."""
    for number, (labels, values, clashes) in enumerate(page.evaluate(LABEL_CLASHES)):
        if labels and not values:
            fail("%s chart %d: no value labelled" % (what, number + 1))
        if clashes:
            fail("%s chart %d: labels that meet (of %d): %s" % (what, number + 1, labels, clashes))


def pick(page, side, table, row):
    """A click on the name in a row of a side's units (table 0) or leaders (1)."""
    page.click("document.querySelectorAll('#side-%d table.service')[%d].querySelectorAll('button.pick')[%d]" % (side, table, row))


def pick_from_list(page, side, *values):
    """Entries picked from a side's entry list: 'u0' the document's first
    unit, 'l1' its second leader."""
    for value in values:
        page.evaluate("(() => { const s = document.getElementById('side-%d-pick'); s.value = %s;"
                      " s.dispatchEvent(new Event('change')); })()" % (side, json.dumps(value)))


path = setting.page_of("history", DOCUMENT, "history.html")


def campaign(count, slots=None, others=8):
    """A campaign of count snapshots: on side 1 a unit gaining steadily, one
    knocked out two thirds in, one abandoned, one gone halfway and replaced
    by another of its name and id, one new from a third on, one knocked out
    early that came back, and a line of others (eight); two leaders with
    kills, one promoted halfway; side 2 a unit and a leader."""
    snapshots = [{"snapshot": "2026%04dT190000Z_SAVE003" % (i + 1), "recorded": "2026-%02d-%02dT19:%02d:00Z" % (
        1 + i // 28 % 12, 1 + i % 28, i % 60), "title": "Battle %d" % (i + 1)} for i in range(count)]
    if slots:
        for snapshot, slot in zip(snapshots, slots):
            snapshot["slot"] = slot
    ko_at, half, third = count * 2 // 3, count // 2, count // 3

    def line(index, unit_id, values, status_at=None, status=10, until=None):
        def lost(i):
            return status_at is not None and i >= status_at and (until is None or i < until)
        return [None if v is None else unit(index, unit_id, v, status=status if lost(i) else 1,
                                           status_text=("-KO-" if status == 10 else "-AB-") if lost(i) else "----")
                for i, v in enumerate(values)]
    units = [
        {"name": "Sherman V", "timeline": line(1, "B0", [40 + i * 60 // count for i in range(count)])},
        {"name": "Sherman V", "timeline": line(2, "B1", [50 + min(i, ko_at) * 30 // count for i in range(count)], ko_at)},
        {"name": "Carrier", "timeline": line(3, "C0", [20] * count, count - 2, 9)},
        {"name": "Br\u00fcckner's M10", "timeline": line(4, "D0", [30 + i // 4 if i <= half else None for i in range(count)])},
        {"name": "Firefly", "timeline": line(5, "B2", [None if i < third else 10 + (i - third) for i in range(count)])},
        {"name": "Br\u00fcckner's M10", "timeline": line(4, "D0", [None if i <= half else 25 + (i - half) // 5 for i in range(count)])},
        {"name": "Wasp", "timeline": line(14, "F0", [35 + i // 10 for i in range(count)], 1, 10, 2)},
    ] + [{"name": "Rifle plt %d" % k, "timeline": line(6 + k, "E%d" % k, [k * 8 + i * k // count for i in range(count)])}
         for k in range(others)]
    leaders = [
        {"name": "Hale", "timeline": [leader(1, 6 if i < half else 7, "CPT" if i < half else "MAJ", i // 3) for i in range(count)]},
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


TOTALS = """[...document.querySelectorAll('#totals tr')].map((r) => [...r.cells].map((c) =>
  c.textContent + (c.classList.contains('lost') ? ' (alarm)' : '')))"""

with devtools.Browser(setting.browser) as browser:
    page = browser.open(path)
    expect_equal("the data element", embedded_data(page), DOCUMENT)
    expect_equal("the snapshot list", page.evaluate("[...document.querySelectorAll('ol.snapshots li')].map((l) => l.textContent)"),
                 ["%s UTC, %s (%s)" % (snapshot_name(i)[3:], s["title"], s["snapshot"]) for i, s in enumerate(SNAPSHOTS)])
    # The totals first: Tiger knocked out, the hostile unit and the first
    # Pz IVH gone, the Panther back; Kessler's promotion; nothing lost on
    # side 2, in no alarm colour.
    expect_equal("the totals lead the page", page.evaluate(
        "document.querySelector('main table').closest('section') === document.getElementById('totals')"), True)
    expect_equal("the totals", page.evaluate(TOTALS), [
        ["", "Side 1", "Side 2"], ["Units", "8", "1"], ["Units still there", "5", "1"],
        ["Units lost (alarm)", "3 (alarm)", "0"], ["\u2003knocked out (alarm)", "1 (alarm)", "0"],
        ["\u2003abandoned", "0", "0"], ["\u2003gone (alarm)", "2 (alarm)", "0"], ["Units back after a loss", "1", "0"],
        ["Experience gained", "+39", "+5"], ["Leaders", "2", "0"], ["Leaders still there", "1", "0"],
        ["Leaders gone (alarm)", "1 (alarm)", "0"], ["Kills gained", "+8", "0"], ["Promotions", "1", "0"]])
    check_overview(page)
    # The model above says the same as these words.
    units = table_in(page, "side-1", "Units")["rows"]
    expect_equal("the current force first, then the losses, the latest first", [(r[0], r[-1]) for r in units], [
        ("Pz IVG A0", "still there"), ("StuG IIIG B0", "still there"),
        ("Panther C0", "still there; knocked out in #2, back in #3"), ("Puma D0", "still there, retreating"),
        ("Pz IVH E0 (from #3)", "still there"), ("Tiger A1", "\u00d7 knocked out in #3, gone after #3"),
        (HOSTILE + " B0", "\u25cb gone after #2"), ("Pz IVH E0 (from #1)", "\u25cb gone after #1")])
    expect_equal("the unit that came back not tinted as lost, the lost one tinted", page.evaluate(
        "[...document.querySelectorAll('#side-1 table.service')[0].tBodies[0].rows].map((r) => r.className)"),
        ["", "", "came-back", "", "", "loss", "", ""])
    expect_equal("the promotion in the service record", table_in(page, "side-1", "Leaders")["rows"][0][:2],
                 ["Kessler MAJ", "CPT \u2192 MAJ in #3"])
    expect_equal("the service records' headings", [table_in(page, "side-1", c)["headings"] for c in ("Units", "Leaders")],
                 [["Name", "Experience", "First", "Last", "Change", "Snapshots", "Ended"],
                  ["Name", "Rank", "Kills", "First", "Last", "Change", "Snapshots", "Ended"]])
    check_charts(page)
    page_safety(page, "history")
    page_frame(page, "history", "Campaign history of slot 7", "Savefile edition, 4 snapshots from the journal")
    side_one = DOCUMENT["sides"][0]
    expect_equal("the entry list: the tables' names, in their order", page.evaluate(
        "[...document.querySelectorAll('#side-1-pick option')].map((o) => o.textContent)"),
        ["(none)"] + [r[0] for r in overview_rows(side_one["units"], True, "experience")] +
        [r[0] for r in overview_rows(side_one["leaders"], False, "kills")])
    expect_equal("a sparkline a row", page.evaluate(
        "[...document.querySelectorAll('#side-1 table.service')].map((t) => t.querySelectorAll('tbody svg.spark').length)"),
        [8, 2])
    # Each side's controls and charts named for their side.
    expect_equal("accessible names", sorted(accessible_names(page, ("combobox", "figure", "image"))), sorted([
        ("combobox", "Side 1 entry:"), ("figure", "Side 1: experience of each unit"),
        ("image", "Side 1: experience of each unit"), ("figure", "Side 1: kills of each leader"),
        ("image", "Side 1: kills of each leader"),
        ("combobox", "Side 2 entry:"), ("figure", "Side 2: experience of each unit"),
        ("image", "Side 2: experience of each unit"), ("figure", "Side 2: kills of each leader")]))
    expect_equal("the buttons that clear the picks", sorted(n for r, n in accessible_names(page, ("button",)) if "picks" in n),
                 ["Clear side 1's picks", "Clear side 2's picks"])

    # Picked from the list: the hostile unit; then by its name in the table
    # the Tiger; then a leader by a click on its line.
    page.evaluate("(() => { const s = document.getElementById('side-1-pick'); s.value = 'u2';"
                  " s.dispatchEvent(new Event('change')); })()")
    check_record(page, 1, "units", 2)
    check_charts(page, picked=[(1, "units", 2)])
    pick(page, 1, 0, 5)
    check_record(page, 1, "units", 1)
    check_charts(page, picked=[(1, "units", 2), (1, "units", 1)])
    expect_equal("picked names pressed", page.evaluate(
        "[...document.querySelectorAll('#side-1 button.pick')].map((b) => b.getAttribute('aria-pressed'))"),
        ["false"] * 5 + ["true", "true", "false", "false", "false"])
    page.click_on_line("document.querySelectorAll('#side-1 svg.chart')[1].querySelector('.series-group polyline')")
    check_record(page, 1, "leaders", 0)
    check_charts(page, picked=[(1, "units", 2), (1, "units", 1), (1, "leaders", 0)])
    # The colours on every tint: picked names on a lost row and a gone one.
    check_contrast(page, "history")
    check_dark_theme(page, "history")
    check_forced_colours(page, "history")
    screenshot(page, shots, "history-page.png", whole_page=True)
    emulate(page, dark=True)
    screenshot(page, shots, "history-page-dark.png", whole_page=True)
    emulate(page, forced=True)
    screenshot(page, shots, "history-page-forced-colours.png", whole_page=True)
    emulate(page)
    # A second click on the name puts the entry down again.
    pick(page, 1, 0, 5)
    check_charts(page, picked=[(1, "units", 2), (1, "leaders", 0)])
    check_record(page, 1, "units", 2)

    page.type_text("document.getElementById('name-filter')", "t")
    check_overview(page, "t")
    check_charts(page, "t", picked=[(1, "units", 2), (1, "leaders", 0)])
    expect_equal("the entry list follows the filter", page.evaluate(
        "[...document.querySelectorAll('#side-1-pick option')].filter((o) => !o.hidden).map((o) => o.textContent)"),
        ["(none)"] + [r[0] for kind, is_unit, key in (("units", True, "experience"), ("leaders", False, "kills"))
                      for r in overview_rows(side_one[kind], is_unit, key) if "t" in r[0].lower()])
    page.type_text("document.getElementById('name-filter')", "zzz")
    expect_equal("nothing matches", page.evaluate(
        "[document.getElementById('filter-status').textContent,"
        " [...document.querySelectorAll('section.side')].filter((s) => !s.hidden).length]"),
        ["Nothing matches \u201czzz\u201d.", 0])
    page.type_text("document.getElementById('name-filter')", "")
    page.click(heading_button("side-1", "Units", "Change"))
    rows = overview_rows(side_one["units"], True, "experience")
    expect_equal("units sorted by change", table_in(page, "side-1", "Units")["rows"],
                 sorted(rows, key=lambda r: int(r[4])))
    page.click(heading_button("side-1", "Units", "Ended"))
    expect_equal("units sorted by how they ended", [r[6] for r in table_in(page, "side-1", "Units")["rows"]],
                 ["\u00d7 knocked out in #3, gone after #3", "\u25cb gone after #1", "\u25cb gone after #2",
                  "still there", "still there", "still there; knocked out in #2, back in #3", "still there, retreating",
                  "still there"])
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

    checking(FIXTURE)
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
        pick_from_list(page, 1, "u0", "u1", "l0")
        check_value_labels(page, name, document)
        # Six lines picked, the two of a repeated name among them: no label
        # meets another or a mark.
        pick_from_list(page, 1, "u2", "u3", "u5", "u6")
        check_labels_apart(page, name)
        check_contrast(page, name)
        screenshot(page, shots, name + "-page.png", whole_page=True)
        page.send("Emulation.setEmulatedMedia", {"media": "print"})
        expect_equal(name + " printed: no controls, the service records shown", page.evaluate(
            "[...document.querySelectorAll('.controls, .picker, .detail .note, details.snapshots')].every((e) =>"
            " getComputedStyle(e).display === 'none') && getComputedStyle(document.querySelector('table.service')).display"),
            "table")
        page.send("Emulation.setEmulatedMedia", {"media": ""})
        page.close()
        page = browser.open(page_path, width=390, height=800, mobile=True)
        phone_fit(page, name)
        pick_from_list(page, 1, "u0", "u1", "u5")
        # Two Shermans picked at a phone's width: their names at the lines'
        # ends told apart (whole, or cut after their numbers in the key),
        # the key naming each whole.
        ends = page.evaluate("[...document.querySelector('#side-1 svg.chart').querySelectorAll('.line-name')].map((t) => t.textContent)")
        if len(set(ends)) != 3:
            fail("%s at 390 px: the picked lines' names not told apart: %s" % (name, ends))
        for end in ends:
            if end.endswith("\u2026") and not end.split(" ")[0].isdigit():
                fail("%s at 390 px: a cut name without its number: %r" % (name, end))
        check_labels_apart(page, name + " at 390 px")
        check_contrast(page, name + " at 390 px")
        screenshot(page, shots, name + "-page-phone.png", whole_page=True)
        emulate(page, dark=True)
        screenshot(page, shots, name + "-page-phone-dark.png", whole_page=True)
        page.close()

    # On paper, campaigns of 100 snapshots and 50 to 60 units (so that the
    # pages break at different places): the units' headings on page 2, no
    # heading alone at a page's foot, each snapshot's key once (so every
    # "#55" has its date), no control.
    for others in range(44, 60, 4):
        document = campaign(100, others=others)
        checking(document)
        name = "history-printed-%d" % (others + 7)
        page = browser.open(setting.page_of("history", document, name + ".html"))
        pick_from_list(page, 1, "u0", "u1", "l0")
        pdf = os.path.join(work, name + ".pdf")
        keys = ["#%d %s %s UTC, %s" % (i + 1, s["recorded"][:10], s["recorded"][11:16], s["title"])
                for i, s in enumerate(document["snapshots"])]
        check_printed(page, name, pdf, ["Name", "Experience", "First", "Last", "Change", "Snapshots", "Ended"],
                      once={key: 1 for key in keys[::11] + [keys[-1]]}, absent=("Filter by name", "scrolls sideways", "Clear side 1", "Pick a unit"))
        if others == 44:
            pdf_pictures(pdf, shots, "history-printed", (1, 2, 3, 4))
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

    # Histories of several battles, as the program tells them from fixture
    # journals: each battle under a heading of its own, its snapshots by
    # their numbers in the whole history, no id twice; a side's force
    # replaced in a campaign is not "gone".
    for case, slots, headings in (
            ("reused-slot", "7", ["Battle 1 of 2: slot 7, snapshots 1 to 3: Ortona",
                                  "Battle 2 of 2: slot 7, snapshots 4 to 5: Kursk"]),
            ("unrelated-slots", "1-2", ["Battle 1 of 2: slot 1, 3 snapshots from 1 to 5: Ortona",
                                        "Battle 2 of 2: slot 2, 2 snapshots from 2 to 4: Kursk"]),
            ("new-opponents", "3-4", [])):
        folder = os.path.join(work, case)
        run(fixture, "battle-case", os.path.join(folder, "kestrelmark-journal"), case)
        page_path = os.path.join(work, case + ".html")
        with open(page_path, "wb") as out:
            out.write(run(kestrelmark, "--history", slots, "--format", "html", "--dir", folder))
        page = browser.open(page_path)
        expect_equal(case + ": the battles' headings",
                     page.evaluate("[...document.querySelectorAll('section.battle > h2')].map((h) => h.textContent)"),
                     headings)
        numbers = page.evaluate("[...document.querySelectorAll('ol.snapshots')].map((l) => [...l.children].map((i) => i.value))")
        expect_equal(case + ": the snapshots' numbers", sorted(n for battle in numbers for n in battle),
                     list(range(1, 1 + sum(len(battle) for battle in numbers))))
        expect_equal(case + ": every id once", page.evaluate(
            "(() => { const ids = [...document.querySelectorAll('[id]')].map((e) => e.id);"
            " return ids.length === new Set(ids).size; })()"), True)
        expect_equal(case + ": nothing gone", page.evaluate(
            "[...document.querySelectorAll('table.service td')].filter((td) => td.textContent.includes('gone')).length"), 0)
        page_safety(page, case)
        screenshot(page, shots, "history-battles-%s.png" % case, whole_page=True)
        page.close()

finish()
