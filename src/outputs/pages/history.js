// The history page: a slot's snapshots from the journal, in recorded order.
// Per side it leads with the service record of every unit and leader: its
// name and id, a small line of its experience (kills for a leader) over the
// snapshots, first and last value, the change, the battles it was in and
// how it ended; the tables sort and filter. Below them one chart for the
// units' experience and one for the leaders' kills (SVG drawn here): every
// line faint, the entries picked (from the tables, the entry list or by a
// click on a line) in colours of their own with their names at the line's
// end, and the picked entry's record per snapshot under the chart it was
// picked in.
(() => {
  const { el, svg, signed } = KM;
  const history = KM.pageData();
  const snapshots = history.snapshots;
  const sideParts = [];

  // "2026-12-25T10:31:07Z" as "2026-12-25 10:31".
  const shortTime = (recorded) => String(recorded).slice(0, 10) + " " + String(recorded).slice(11, 16);
  const snapshotName = (i) => "#" + (i + 1) + " " + shortTime(snapshots[i].recorded);
  const titleOf = (snapshot) => (snapshot.title === null || snapshot.title === undefined ? "" : String(snapshot.title));
  // A history over several slots says which slot each snapshot is of.
  const hasSlot = (snapshot) => snapshot.slot !== null && snapshot.slot !== undefined;
  const slotPrefix = (snapshot) => (hasSlot(snapshot) ? "slot " + snapshot.slot + ", " : "");

  // Where an entry's history is: the snapshots it is in, and how it ended:
  // knocked out or abandoned (the first snapshot with that status), gone
  // (not in the snapshot after its last), or not at all (still there).
  function course(entry, isUnit) {
    const present = [];
    entry.timeline.forEach((record, i) => { if (record) present.push(i); });
    const first = present[0];
    const last = present[present.length - 1];
    let ending = null;
    if (isUnit) {
      const fell = present.find((i) => KM.lossOf(entry.timeline[i]));
      if (fell !== undefined) ending = { at: fell, word: KM.lossOf(entry.timeline[fell]), mark: "\u00d7", order: 0 };
    }
    if (!ending && last < snapshots.length - 1) ending = { at: last, word: "gone", mark: "\u25cb", order: 1 };
    return { present, first, last, ending };
  }
  const endingText = (c) => (!c.ending ? "still there"
    : c.ending.mark + " " + c.ending.word + (c.ending.order === 1 ? " after #" : " in #") + (c.ending.at + 1));

  // A unit by name and id (units of one type share a name), a leader by
  // name and rank, as in its last snapshot.
  function entryName(entry, c, isUnit) {
    const lastRecord = entry.timeline[c.last];
    return entry.name + " " + (isUnit ? lastRecord.id : lastRecord.rank_text);
  }

  // --- The charts ---
  // Drawn for the window's width (a phone's too), so that their text stays
  // the size of the page's.
  const width = Math.max(340, Math.min(900, document.documentElement.clientWidth - 24));
  const height = 380;
  const characterWidth = 7.3;  // of the chart's 12 px monospace text
  const colours = 6;           // picked lines at once, each in a colour and dash of its own

  // A round top for the scale: 10, 20, 50, 100, 200, 250 ... at least the highest value.
  function scaleTop(highest) {
    for (const step of [10, 20, 50, 100, 150, 200, 250, 300, 400, 500, 1000])
      if (highest <= step) return step;
    return Math.ceil(highest / 1000) * 1000;
  }

  const cut = (text, length) => (text.length > length ? text.slice(0, length - 1) + "\u2026" : text);
  // A snapshot on the axis: its number and day, then (its slot and) its
  // title, cut; the whole name on hover.
  const axisName = (i) => "#" + (i + 1) + " " + String(snapshots[i].recorded).slice(0, 10);
  const axisTitle = (snapshot) => cut(slotPrefix(snapshot) + titleOf(snapshot), 14);
  const labelWidth = Math.max(0, ...snapshots.map((s, i) => Math.max(axisName(i).length, axisTitle(s).length))) * characterWidth;

  // Room at the left for the scale and half a label, at the right for the
  // picked lines' names.
  const margin = { left: Math.max(52, Math.ceil(labelWidth / 2) + 4), right: Math.max(Math.ceil(labelWidth / 2) + 4,
    Math.min(130, Math.round(width * 0.2))), top: 16, bottom: 46 };
  const plotWidth = width - margin.left - margin.right;
  const plotHeight = height - margin.top - margin.bottom;
  const xOf = (i) => margin.left + (snapshots.length < 2 ? plotWidth / 2 : (i * plotWidth) / (snapshots.length - 1));

  // The snapshots labelled along the axis: every one when they fit, else
  // as many as fit, spread evenly from the first to the last, so that no
  // two labels meet.
  const labelled = (() => {
    const last = snapshots.length - 1;
    if (last < 1) return last === 0 ? [0] : [];
    // (A snapshot's step more between labels: rounding to a snapshot may
    // bring two that much closer.)
    const step = plotWidth / last;
    const fit = Math.max(2, Math.floor(plotWidth / (labelWidth + 10 + (plotWidth / (labelWidth + 10) > last ? 0 : step))) + 1);
    if (fit > last) return snapshots.map((s, i) => i);
    const chosen = [];
    for (let j = 0; j < fit; j += 1) chosen.push(Math.round((j * last) / (fit - 1)));
    return [...new Set(chosen)];
  })();

  function chart(caption, entries, courses, names, key, onPick) {
    const highest = Math.max(0, ...entries.flatMap((e) => e.timeline.filter(Boolean).map((r) => r[key])));
    const top = scaleTop(highest);
    const yOf = (value) => margin.top + plotHeight * (1 - value / top);
    const drawing = svg("svg", { viewBox: "0 0 " + width + " " + height, class: "chart", role: "img" });
    drawing.append(svg("title", {}, caption));
    for (let step = 0; step <= 5; step += 1) {
      const value = (top * step) / 5;
      drawing.append(svg("line", { class: "grid", x1: margin.left, x2: margin.left + plotWidth, y1: yOf(value), y2: yOf(value) }),
        svg("text", { x: margin.left - 6, y: yOf(value) + 4, "text-anchor": "end" }, String(value)));
    }
    drawing.append(svg("line", { class: "axis", x1: margin.left, x2: margin.left, y1: margin.top, y2: margin.top + plotHeight }),
      svg("line", { class: "axis", x1: margin.left, x2: margin.left + plotWidth, y1: margin.top + plotHeight, y2: margin.top + plotHeight }));
    // The labelled snapshots: number and time, then the title, each with
    // its whole name on hover; a grid line at each.
    for (const i of labelled) {
      const snapshot = snapshots[i];
      const x = xOf(i);
      drawing.append(svg("line", { class: "grid", x1: x, x2: x, y1: margin.top, y2: margin.top + plotHeight }));
      drawing.append(svg("g", { class: "snapshot-label" },
        svg("title", {}, snapshotName(i) + " UTC, " + slotPrefix(snapshot) + snapshot.snapshot + ": " + titleOf(snapshot)),
        svg("text", { x, y: margin.top + plotHeight + 18, "text-anchor": "middle" }, axisName(i)),
        svg("text", { x, y: margin.top + plotHeight + 34, "text-anchor": "middle", class: "title-label" }, axisTitle(snapshot))));
    }
    const lines = svg("g", { class: "lines" });
    const endMarks = svg("g", { class: "end-marks" });
    const pickedLayer = svg("g", { class: "picked-lines" });
    const series = entries.map((entry, n) => {
      const c = courses[n];
      const points = c.present.map((i) => [xOf(i), yOf(entry.timeline[i][key])]);
      const group = svg("g", { class: "series-group", "data-entry": n }, svg("title", {}, names[n]));
      const pointList = points.map((p) => p.join(",")).join(" ");
      const line = svg("polyline", { class: "series", points: pointList });
      // A wide invisible stroke over the line, so that a finger finds it.
      group.append(line, svg("polyline", { class: "hit", points: pointList }));
      if (points.length === 1) group.append(svg("circle", { class: "point", cx: points[0][0], cy: points[0][1], r: 3 }));
      let mark = null;
      if (c.ending) {
        // Drawn above every line, so that no line hides where one ended.
        mark = svg("text", { class: "end-mark", "data-entry": n, x: xOf(c.ending.at), y: yOf(entry.timeline[c.ending.at][key]) + 5,
          "text-anchor": "middle" }, c.ending.mark);
        endMarks.append(mark);
      }
      group.addEventListener("click", () => onPick(n));
      lines.append(group);
      return { group, line, entry, points, mark, n };
    });
    const labels = svg("g", { class: "picked-values" });
    // The marks last: a picked line's point and value at the snapshot where
    // it ended must not hide how it ended.
    drawing.append(lines, pickedLayer, labels, endMarks);

    // Draws the picked lines (a list of entry numbers, oldest first) in
    // their colours, each with its name at its end and its values where
    // they change.
    function showPicks(picked) {
      labels.replaceChildren();
      for (const s of series) {
        s.line.setAttribute("class", "series");
        if (s.group.parentNode !== lines) lines.append(s.group);
      }
      const ends = [];
      picked.forEach((n, slot) => {
        const s = series[n];
        const colour = " colour-" + (slot % colours);
        s.line.setAttribute("class", "series picked" + colour);
        pickedLayer.append(s.group);
        let lastLabelX = -Infinity;
        let lastValue = null;
        s.entry.timeline.forEach((record, i) => {
          if (!record) return;
          const value = record[key];
          if (value === lastValue) return;
          lastValue = value;
          labels.append(svg("circle", { class: "picked-point" + colour, cx: xOf(i), cy: yOf(value), r: 3.5 }));
          if (xOf(i) - lastLabelX < 28) return;  // a label's width
          lastLabelX = xOf(i);
          labels.append(svg("text", { x: xOf(i) + 4, y: yOf(value) - 6, class: "picked-value" + colour }, String(value)));
        });
        const end = s.points[s.points.length - 1];
        ends.push({ n, slot, x: end[0], y: end[1] + 4 });
      });
      // The names at the lines' ends, moved apart where they would meet.
      ends.sort((a, b) => a.y - b.y);
      for (let i = 1; i < ends.length; i += 1) ends[i].y = Math.max(ends[i].y, ends[i - 1].y + 13);
      for (const end of ends)
        labels.append(svg("text", { x: end.x + 8, y: end.y, class: "line-name colour-" + (end.slot % colours) },
          cut(names[end.n], Math.max(6, Math.floor((width - end.x - 10) / characterWidth)))));
    }
    // Only the lines of the entries whose names hold the filter's text.
    function refilter(matches) {
      for (const s of series) {
        const out = !matches[s.n];
        s.group.classList.toggle("filtered-out", out);
        if (s.mark) s.mark.classList.toggle("filtered-out", out);
      }
    }
    const figure = el("figure", { className: "chart" }, el("figcaption", {}, caption),
      entries.length > 0 ? drawing : el("p", { className: "note" }, "None listed in any snapshot."));
    return { element: figure, showPicks, refilter };
  }

  // A small line of one value over the snapshots (at most one point a
  // pixel), with its first and last value spoken.
  const sparkWidth = 96;
  const sparkHeight = 20;
  function sparkline(entry, c, key, top) {
    const xs = (i) => (snapshots.length < 2 ? sparkWidth / 2 : 1 + (i * (sparkWidth - 2)) / (snapshots.length - 1));
    const ys = (v) => 1 + (sparkHeight - 2) * (1 - v / top);
    const step = Math.max(1, Math.floor(c.present.length / sparkWidth));
    const points = [];
    c.present.forEach((i, k) => {
      if (k % step === 0 || k === c.present.length - 1) points.push(xs(i).toFixed(1) + "," + ys(entry.timeline[i][key]).toFixed(1));
    });
    const drawing = svg("svg", { class: "spark", viewBox: "0 0 " + sparkWidth + " " + sparkHeight, width: sparkWidth,
      height: sparkHeight, "aria-hidden": "true" },
      points.length > 1 ? svg("polyline", { points: points.join(" ") })
        : svg("circle", { cx: points[0].split(",")[0], cy: points[0].split(",")[1], r: 2 }));
    if (c.ending) {
      const record = entry.timeline[c.ending.at];
      drawing.append(svg("circle", { class: "spark-end", cx: xs(c.ending.at), cy: ys(record[key]), r: 2.5 }));
    }
    return drawing;
  }

  // --- The records ---
  const unitFields = KM.fieldsOf("units", history.sides.flatMap((s) => s.units.flatMap((e) => e.timeline)));
  const leaderFields = KM.fieldsOf("leaders", history.sides.flatMap((s) => s.leaders.flatMap((e) => e.timeline)));

  // The service records of one kind: a row an entry, the name a button
  // that picks it for the chart.
  function serviceRecords(caption, entries, courses, names, isUnit, key, label, picks) {
    const top = scaleTop(Math.max(0, ...entries.flatMap((e) => e.timeline.filter(Boolean).map((r) => r[key]))));
    const rows = entries.map((entry, n) => ({ entry, n, c: courses[n], name: names[n] }));
    const firstValue = (r) => r.entry.timeline[r.c.first][key];
    const lastValue = (r) => r.entry.timeline[r.c.last][key];
    const columns = [
      { label: "Name", key: true, className: "name", cell: (r) => picks.button(r.n, r.name), value: (r) => r.name },
      { label: label, className: "spark-cell", cell: (r) => sparkline(r.entry, r.c, key, top), value: lastValue },
      { label: "First", cell: firstValue, numeric: true },
      { label: "Last", cell: lastValue, numeric: true },
      { label: "Change", key: true, cell: (r) => signed(lastValue(r) - firstValue(r)), value: (r) => lastValue(r) - firstValue(r), numeric: true },
      { label: "Battles", cell: (r) => r.c.present.length, numeric: true },
      { label: "Ended", key: true, className: "ended", cell: (r) => endingText(r.c),
        value: (r) => (r.c.ending ? r.c.ending.order * 1e6 + r.c.ending.at : 2e6) },
    ];
    const table = KM.countedTable({ caption, columns, rows, name: (r) => r.name,
      rowClass: (r) => (r.c.ending && r.c.ending.order === 0 ? "loss" : ""), className: "entries cards service" });
    return table;
  }

  // The whole record of one entry, a row per snapshot.
  function record(entry, name, isUnit) {
    const fields = isUnit ? unitFields : leaderFields;
    const absent = "\u2014";
    const headings = ["Snapshot", "Title"].concat(fields.map((f) => f.label));
    return KM.scrollBox(el("table", { className: "record cards" },
      el("caption", {}, name + (isUnit ? " (unit)" : " (leader)") + ": its record in each snapshot"),
      el("thead", {}, el("tr", {}, headings.map((h) => el("th", { scope: "col" }, h)))),
      el("tbody", {}, entry.timeline.map((r, i) => {
        const cells = [snapshotName(i), slotPrefix(snapshots[i]) + titleOf(snapshots[i])]
          .concat(fields.map((f) => (r ? String(r[f.text]) : absent)));
        const numeric = [false, false].concat(fields.map((f) => f.kind === "number"));
        return el("tr", { className: r ? "" : "absent" }, cells.map((text, k) => {
          const td = el("td", { className: (numeric[k] ? "number" : "") + (k === 1 ? " title" : "") }, text);
          td.dataset.label = headings[k];
          return td;
        }));
      }))));
  }

  const pickNote = "Pick a unit or leader (its name in the table, the entry list, or its line) to draw it in colour and see its record in each snapshot.";

  // What is picked on one chart: its entries in the order picked (the
  // record shown is the last one's), at most one a colour.
  function pickSet(isUnit, entries, names, detail) {
    const picked = [];
    const buttons = new Map();
    let chartOf = null;
    function draw() {
      chartOf.showPicks(picked);
      for (const [n, button] of buttons) {
        const at = picked.indexOf(n);
        button.setAttribute("aria-pressed", at >= 0 ? "true" : "false");
        button.className = "pick" + (at >= 0 ? " colour-" + (at % colours) : "");
      }
      const current = picked[picked.length - 1];
      detail.replaceChildren(current === undefined ? el("p", { className: "note no-print" }, pickNote)
        : record(entries[current], names[current], isUnit));
    }
    return {
      attach(chart) { chartOf = chart; },
      button(n, name) {
        const button = el("button", { type: "button", className: "pick" }, name);
        button.setAttribute("aria-pressed", "false");
        button.addEventListener("click", () => this.toggle(n));
        buttons.set(n, button);
        return button;
      },
      // Picked (as the current one) if it was not, else put down.
      toggle(n) {
        const at = picked.indexOf(n);
        if (at >= 0) picked.splice(at, 1);
        else this.add(n, false);
        draw();
      },
      add(n, redraw = true) {
        const at = picked.indexOf(n);
        if (at >= 0) picked.splice(at, 1);
        picked.push(n);
        if (picked.length > colours) picked.shift();
        if (redraw) draw();
      },
      clear() { picked.length = 0; draw(); },
    };
  }

  function sideSection(side) {
    const id = "side-" + side.side;
    const kinds = [
      { kind: "units", isUnit: true, key: "experience", label: "Experience", caption: "Units", chartCaption: "Experience of each unit" },
      { kind: "leaders", isUnit: false, key: "kills", label: "Kills", caption: "Leaders", chartCaption: "Kills of each leader" },
    ].map((k) => {
      const entries = side[k.kind];
      const courses = entries.map((entry) => course(entry, k.isUnit));
      const names = entries.map((entry, n) => entryName(entry, courses[n], k.isUnit));
      const detail = el("div", { className: "detail", id: id + "-" + k.kind + "-record" });
      const picks = pickSet(k.isUnit, entries, names, detail);
      const table = serviceRecords(k.caption, entries, courses, names, k.isUnit, k.key, k.label, picks);
      const drawn = chart(k.chartCaption, entries, courses, names, k.key, (n) => picks.toggle(n));
      picks.attach(drawn);
      detail.append(el("p", { className: "note no-print" }, pickNote));
      return { ...k, entries, names, detail, picks, table, drawn };
    });
    const [units, leaders] = kinds;
    const options = [];
    const picker = el("select", { id: id + "-pick" }, el("option", { value: "" }, "(none)"),
      kinds.map((k) => el("optgroup", { label: k.caption }, k.names.map((name, n) => {
        const option = el("option", { value: k.kind[0] + n }, name);
        options.push({ option, name: KM.folded(name) });
        return option;
      }))));
    picker.addEventListener("change", () => {
      const value = picker.value;
      if (value === "") return;
      const k = value[0] === "u" ? units : leaders;
      k.picks.add(Number(value.slice(1)));
    });
    const clear = el("button", { type: "button", className: "clear-picks" }, "Clear picks");
    clear.addEventListener("click", () => { units.picks.clear(); leaders.picks.clear(); picker.value = ""; });
    const section = el("section", { className: "part side", id },
      el("h2", {}, "Side " + side.side),
      el("h3", {}, "Service records"),
      el("div", { className: "side-tables" }, units.table.element, leaders.table.element),
      el("p", { className: "picker no-print" }, el("label", { htmlFor: id + "-pick" }, "Entry: "), picker, " ", clear),
      units.drawn.element, units.detail,
      leaders.drawn.element, leaders.detail);
    sideParts.push({ section, kinds, options });
    return section;
  }

  const status = KM.filterStatus();
  const total = KM.sum(history.sides, (side) => side.units.length + side.leaders.length);
  function refilter(text) {
    let shownRows = 0;
    for (const part of sideParts) {
      let inSide = 0;
      for (const k of part.kinds) {
        inSide += k.table.refilter(text);
        k.drawn.refilter(k.names.map((name) => KM.folded(name).includes(text)));
      }
      for (const { option, name } of part.options) option.hidden = !name.includes(text);
      part.section.hidden = text !== "" && inSide === 0;
      shownRows += inSide;
    }
    status.say(text, shownRows, total, "entry", "entries");
  }

  const main = document.getElementById("page");
  // One slot's history, or one over several (each snapshot names its own).
  const slots = [...new Set(snapshots.filter(hasSlot).map((s) => s.slot).concat(history.slots || [])
    .concat(history.slot !== undefined && history.slot !== null ? [history.slot] : []))];
  const heading = "Campaign history of " + (slots.length > 1 ? "slots " : "slot ") + KM.numberRuns(slots);
  main.before(KM.pageHead(heading, heading,
    KM.editionName(history.edition) + ", " + KM.plural(snapshots.length, "snapshot", "snapshots") + " from the journal"));
  // The snapshot list folds away past a screenful.
  const list = el("details", { className: "snapshots", open: snapshots.length <= 12 },
    el("summary", {}, "Snapshots (" + snapshots.length + ")"),
    el("ol", { className: "snapshots" }, snapshots.map((s, i) =>
      el("li", {}, shortTime(s.recorded) + " UTC, " + slotPrefix(s) + titleOf(s) + " (" + s.snapshot + ")"))));
  const legend = el("p", { className: "legend" },
    "On the charts: \u00d7 knocked out or abandoned, \u25cb gone after that snapshot.",
    el("span", { className: "no-print" }, " Pick an entry by its name in a table or by its line."));
  const controls = el("div", { className: "controls" }, KM.filterBox(refilter), status.element);
  KM.append(main, [list, legend, controls, history.sides.map(sideSection)]);
  KM.markFirstTable();
})();
