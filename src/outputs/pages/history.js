// The history page: a slot's snapshots from the journal, in recorded order;
// per side a line chart of each unit's experience and one of each leader's
// kills over the snapshots (drawn here as SVG), the entries that ended
// marked where they ended, a table of every history, and the whole record
// of one entry per snapshot for the entry picked (from the list, or by a
// click on its line).
(() => {
  const { el, svg, signed } = KM;
  const history = KM.pageData();
  const snapshots = history.snapshots;
  const tables = [];

  // "2026-12-25T10:31:07Z" as "2026-12-25 10:31".
  const shortTime = (recorded) => String(recorded).slice(0, 10) + " " + String(recorded).slice(11, 16);
  const snapshotName = (i) => "#" + (i + 1) + " " + shortTime(snapshots[i].recorded);
  const titleOf = (snapshot) => (snapshot.title === null || snapshot.title === undefined ? "" : String(snapshot.title));

  // Where an entry's history is: its first and last snapshot, and how it
  // ended: knocked out or abandoned (the first snapshot with that status),
  // gone (not in the snapshot after its last), or not at all.
  const endingStatus = { 9: "abandoned", 10: "knocked out" };
  function course(entry, isUnit) {
    const present = entry.timeline.map((record, i) => (record ? i : -1)).filter((i) => i >= 0);
    const first = present[0];
    const last = present[present.length - 1];
    let ending = null;
    if (isUnit) {
      const fell = present.find((i) => endingStatus[entry.timeline[i].status]);
      if (fell !== undefined) ending = { at: fell, word: endingStatus[entry.timeline[fell].status], mark: "\u00d7" };
    }
    if (!ending && last < snapshots.length - 1) ending = { at: last, word: "gone after", mark: "\u25cb" };
    return { first, last, ending };
  }

  const endingText = (c) => (!c.ending ? "" : c.ending.word + (c.ending.word === "gone after" ? " #" : " in #") +
    (c.ending.at + 1));

  // --- The chart ---
  // Drawn for the window's width (a phone's too), so that its text stays
  // the size of the page's.
  const width = Math.max(340, Math.min(900, document.documentElement.clientWidth - 24));
  const height = 380;
  const margin = { left: 52, right: 28, top: 16, bottom: 46 };
  const plotWidth = width - margin.left - margin.right;
  const plotHeight = height - margin.top - margin.bottom;
  const xOf = (i) => margin.left + (snapshots.length < 2 ? plotWidth / 2 : (i * plotWidth) / (snapshots.length - 1));

  // A round top for the scale: 10, 20, 50, 100, 200, 250 ... at least the highest value.
  function scaleTop(highest) {
    for (const step of [10, 20, 50, 100, 150, 200, 250, 300, 400, 500, 1000])
      if (highest <= step) return step;
    return Math.ceil(highest / 1000) * 1000;
  }

  function chart(caption, entries, key, isUnit, onPick) {
    const highest = Math.max(0, ...entries.flatMap((e) => e.timeline.filter(Boolean).map((r) => r[key])));
    const top = scaleTop(highest);
    const yOf = (value) => margin.top + plotHeight * (1 - value / top);
    const drawing = svg("svg", { viewBox: "0 0 " + width + " " + height, class: "chart", role: "img" });
    drawing.append(svg("title", {}, caption));
    for (let step = 0; step <= 5; step += 1) {
      const value = (top * step) / 5;
      drawing.append(svg("line", { class: "grid", x1: margin.left, x2: width - margin.right, y1: yOf(value), y2: yOf(value) }),
        svg("text", { x: margin.left - 6, y: yOf(value) + 4, "text-anchor": "end" }, String(value)));
    }
    drawing.append(svg("line", { class: "axis", x1: margin.left, x2: margin.left, y1: margin.top, y2: margin.top + plotHeight }),
      svg("line", { class: "axis", x1: margin.left, x2: width - margin.right, y1: margin.top + plotHeight, y2: margin.top + plotHeight }));
    // The snapshots along the axis: number and time, then the title; every
    // one when they fit (a label takes some 140 units), else every few,
    // each with its whole name on hover.
    const every = Math.max(1, Math.ceil(snapshots.length / Math.max(1, Math.floor(plotWidth / 140))));
    snapshots.forEach((snapshot, i) => {
      const x = xOf(i);
      drawing.append(svg("line", { class: "grid", x1: x, x2: x, y1: margin.top, y2: margin.top + plotHeight }));
      const last = snapshots.length - 1;
      if (i !== last && (i % every !== 0 || last - i < every)) return;
      const title = titleOf(snapshot);
      // The first and the last label kept inside the drawing.
      const anchor = snapshots.length < 2 ? "middle" : i === 0 ? "start" : i === snapshots.length - 1 ? "end" : "middle";
      const label = svg("g", { class: "snapshot-label" },
        svg("title", {}, snapshotName(i) + " UTC, " + snapshot.snapshot + ": " + title),
        svg("text", { x, y: margin.top + plotHeight + 18, "text-anchor": anchor }, snapshotName(i)),
        svg("text", { x, y: margin.top + plotHeight + 34, "text-anchor": anchor, class: "title-label" },
          title.length > 18 ? title.slice(0, 17) + "\u2026" : title));
      drawing.append(label);
    });
    const series = new Map();
    entries.forEach((entry, n) => {
      const c = course(entry, isUnit);
      const points = entry.timeline.map((record, i) => (record ? [xOf(i), yOf(record[key])] : null)).filter(Boolean);
      const group = svg("g", { class: "series-group", "data-entry": n }, svg("title", {}, entry.name));
      const pointList = points.map((p) => p.join(",")).join(" ");
      const line = svg("polyline", { class: "series", points: pointList });
      // A wide invisible stroke over the line, so that a finger finds it.
      group.append(line, svg("polyline", { class: "hit", points: pointList }));
      if (points.length === 1) group.append(svg("circle", { class: "point", cx: points[0][0], cy: points[0][1], r: 3 }));
      if (c.ending) {
        const record = entry.timeline[c.ending.at];
        group.append(svg("text", { class: "end-mark", x: xOf(c.ending.at), y: yOf(record[key]) + 5, "text-anchor": "middle" },
          c.ending.mark));
      }
      group.addEventListener("click", () => onPick(n));
      drawing.append(group);
      series.set(n, { group, line, entry });
    });
    const values = svg("g", { class: "picked-values" });
    drawing.append(values);
    // Brings the picked line to the front, with its values beside its points.
    function pick(n) {
      values.replaceChildren();
      for (const [other, s] of series) s.line.classList.toggle("picked", other === n);
      const picked = series.get(n);
      if (!picked) return;
      drawing.insertBefore(picked.group, values);
      picked.entry.timeline.forEach((record, i) => {
        if (!record) return;
        values.append(svg("circle", { class: "picked-point", cx: xOf(i), cy: yOf(record[key]), r: 4 }),
          svg("text", { x: xOf(i) + 6, y: yOf(record[key]) - 6, class: "picked-value" }, String(record[key])));
      });
    }
    // Only the lines of the entries whose names hold the filter's text.
    function refilter(text) {
      for (const s of series.values()) s.group.classList.toggle("filtered-out", !s.entry.name.toLowerCase().includes(text));
    }
    const figure = el("figure", { className: "chart" }, el("figcaption", {}, caption),
      entries.length > 0 ? drawing : el("p", { className: "note" }, "None listed in any snapshot."));
    return { element: figure, pick, refilter };
  }

  // --- The tables ---
  const unitFields = [["#", "index", true], ["Id", "id", false], ["Exp", "experience", true], ["Mor", "morale", true],
    ["Dmg", "damage", true], ["Status", "status_text", false]];
  const leaderFields = [["#", "index", true], ["Rank", "rank_text", false], ["Inf", "inf", true], ["Art", "art", true],
    ["Amr", "amr", true], ["Ral", "ral", true], ["Kills", "kills", true]];

  function overview(caption, entries, isUnit, key, label) {
    const rows = entries.map((entry, n) => ({ entry, n, c: course(entry, isUnit) }));
    const firstValue = (r) => r.entry.timeline[r.c.first][key];
    const lastValue = (r) => r.entry.timeline[r.c.last][key];
    const columns = [
      { label: "Name", cell: (r) => r.entry.name },
      isUnit ? { label: "Id", cell: (r) => r.entry.timeline[r.c.last].id }
        : { label: "Rank", cell: (r) => r.entry.timeline[r.c.last].rank_text, value: (r) => r.entry.timeline[r.c.last].rank },
      { label: "From", cell: (r) => snapshotName(r.c.first), value: (r) => r.c.first },
      { label: label + " first", cell: firstValue, numeric: true },
      { label: label + " last", cell: lastValue, numeric: true },
      { label: "Change", cell: (r) => signed(lastValue(r) - firstValue(r)), value: (r) => lastValue(r) - firstValue(r), numeric: true },
      { label: "Ended", cell: (r) => (r.c.ending ? r.c.ending.mark + " " + endingText(r.c) : ""),
        value: (r) => (r.c.ending ? r.c.ending.at : snapshots.length) },
    ];
    const table = KM.countedTable({ caption, columns, rows, name: (r) => r.entry.name });
    tables.push(table);
    return table.element;
  }

  // The whole record of one entry, a row per snapshot.
  function record(entry, isUnit) {
    const fields = isUnit ? unitFields : leaderFields;
    const absent = "\u2014";
    return el("div", { className: "scroll" }, el("table", { className: "record" },
      el("caption", {}, entry.name + (isUnit ? " (unit)" : " (leader)") + ": its record in each snapshot"),
      el("thead", {}, el("tr", {}, ["Snapshot", "Title"].concat(fields.map((f) => f[0])).map((h) => el("th", { scope: "col" }, h)))),
      el("tbody", {}, entry.timeline.map((r, i) => el("tr", { className: r ? "" : "absent" },
        el("td", {}, snapshotName(i)), el("td", {}, titleOf(snapshots[i])),
        fields.map(([, key, numeric]) => el("td", { className: numeric ? "number" : "" }, r ? String(r[key]) : absent)))))));
  }

  function sideSection(side) {
    const id = "side-" + side.side;
    const detail = el("div", { className: "detail", id: id + "-record" },
      el("p", { className: "note" }, "Pick a unit or leader to see its record in each snapshot."));
    const picker = el("select", { id: id + "-pick" }, el("option", { value: "" }, "(none)"),
      el("optgroup", { label: "Units" }, side.units.map((u, n) => el("option", { value: "u" + n }, u.name))),
      el("optgroup", { label: "Leaders" }, side.leaders.map((l, n) => el("option", { value: "l" + n }, l.name))));
    let units = null;
    let leaders = null;
    function pick(value) {
      picker.value = value;
      const isUnit = value.startsWith("u");
      const n = value === "" ? -1 : Number(value.slice(1));
      units.pick(isUnit ? n : -1);
      leaders.pick(!isUnit && value !== "" ? n : -1);
      const entry = value === "" ? null : (isUnit ? side.units : side.leaders)[n];
      detail.replaceChildren(entry ? record(entry, isUnit)
        : el("p", { className: "note" }, "Pick a unit or leader to see its record in each snapshot."));
    }
    units = chart("Experience of each unit", side.units, "experience", true, (n) => pick("u" + n));
    leaders = chart("Kills of each leader", side.leaders, "kills", false, (n) => pick("l" + n));
    tables.push(units, leaders);
    picker.addEventListener("change", () => pick(picker.value));
    return el("section", { className: "part side", id },
      el("h2", {}, "Side " + side.side),
      el("p", { className: "picker" }, el("label", { htmlFor: id + "-pick" }, "Entry: "), picker),
      detail,
      units.element, leaders.element,
      el("div", { className: "side-tables" },
        overview("Units", side.units, true, "experience", "Exp"), overview("Leaders", side.leaders, false, "kills", "Kills")));
  }

  const main = document.getElementById("page");
  main.before(KM.pageHead("Campaign history of slot " + history.slot,
    "Edition " + history.edition + ", " + KM.plural(snapshots.length, "snapshot", "snapshots") + " from the journal"));
  const list = el("ol", { className: "snapshots" }, snapshots.map((s, i) =>
    el("li", {}, shortTime(s.recorded) + " UTC, " + titleOf(s) + " (" + s.snapshot + ")")));
  const legend = el("p", { className: "legend" },
    "On the charts: \u00d7 knocked out or abandoned, \u25cb gone after that snapshot. Click a line to pick its entry.");
  const controls = el("div", { className: "controls" },
    KM.filterBox((text) => tables.forEach((table) => table.refilter(text))));
  KM.append(main, [el("h2", {}, "Snapshots"), list, legend, controls, history.sides.map(sideSection)]);
})();
