// The history page: a slot's snapshots from the journal, in recorded order.
// It leads with each side's totals (units lost, experience and kills
// gained, promotions), then per side the service record of every unit and
// leader, the current force first: its name and id, a small line of its
// experience (kills for a leader) over the snapshots, first and last value,
// the change, the snapshots it is in and how it ended; the tables sort and
// filter. Below them one chart for the units' experience and one for the
// leaders' kills (SVG drawn here): every line faint, the entries picked
// (from the tables, the entry list or by a click on a line) in colours of
// their own with their names at the line's end, and the picked entry's
// record per snapshot under the chart it was picked in. historyView draws
// one history, so that a page may hold several.
(() => {
  const { el, svg, signed } = KM;
  const colours = 6;  // picked lines at once, each in a colour and dash of its own

  // "2026-12-25T10:31:07Z" as "2026-12-25 10:31".
  const shortTime = (recorded) => String(recorded).slice(0, 10) + " " + String(recorded).slice(11, 16);
  const titleOf = (snapshot) => (snapshot.title === null || snapshot.title === undefined ? "" : String(snapshot.title));
  // A history over several slots says which slot each snapshot is of.
  const hasSlot = (snapshot) => snapshot.slot !== null && snapshot.slot !== undefined;
  const slotPrefix = (snapshot) => (hasSlot(snapshot) ? "slot " + snapshot.slot + ", " : "");

  // The states a unit that is still there may end in, said in words.
  const endStates = { 6: "retreating", 7: "routed", 8: "off the map", 13: "off the map" };

  // Where an entry's history is: the snapshots it is in (one run: a history
  // ends where its entry is gone), and how it ended, by its last snapshot:
  // lost (knocked out or abandoned there, since the snapshot the loss
  // began), gone (not in the snapshot after its last), or still there (in
  // a state said in words: retreating, routed). A unit lost and listed
  // alive again later came back: each such loss is kept. forceEnd(first):
  // the last snapshot of the force the entry began in (a side's force is
  // new where it did not carry on: its entries then end with it, not
  // gone); number(i): snapshot i's number, as the text names it.
  function course(entry, isUnit, forceEnd, number) {
    const present = [];
    entry.timeline.forEach((record, i) => { if (record) present.push(i); });
    const first = present[0];
    const last = present[present.length - 1];
    const c = { present, first, last, gone: last < forceEnd(first), loss: null, lossAt: null, state: null, comebacks: [], number };
    if (isUnit) {
      let run = null;
      for (const i of present) {
        const word = KM.lossOf(entry.timeline[i]);
        if (word) {
          if (!run || run.word !== word) run = { word, at: i };
        } else if (run) {
          c.comebacks.push({ word: run.word, at: run.at, back: i });
          run = null;
        }
      }
      if (run) {
        c.loss = run.word;
        c.lossAt = run.at;
      } else {
        c.state = endStates[entry.timeline[last].status] || null;
      }
    }
    // Where it ended, for the charts' marks and the order: the snapshot it
    // was lost in, or its last.
    c.endAt = c.loss ? c.lossAt : c.gone ? c.last : null;
    c.mark = c.loss ? "\u00d7" : c.gone ? "\u25cb" : null;
    return c;
  }
  const isLoss = (c) => c.loss !== null || c.gone;

  function endingText(c) {
    let text;
    if (c.loss) text = "\u00d7 " + c.loss + " in #" + c.number(c.lossAt) + (c.gone ? ", gone after #" + c.number(c.last) : "");
    else if (c.gone) text = "\u25cb gone after #" + c.number(c.last);
    else text = "still there" + (c.state ? ", " + c.state : "");
    for (const back of c.comebacks) text += "; " + back.word + " in #" + c.number(back.at) + ", back in #" + c.number(back.back);
    return text;
  }

  // A unit by name and id (units of one type share a name), a leader by
  // name and rank, as in its last snapshot; where several histories read
  // the same (a slot's Sherman replaced by another), each also by the
  // snapshot it begins in, and by its index there if that is shared too.
  function entryNames(entries, courses, isUnit) {
    const base = entries.map((entry, n) => {
      const lastRecord = entry.timeline[courses[n].last];
      return entry.name + " " + (isUnit ? lastRecord.id : lastRecord.rank_text);
    });
    const repeated = (names) => {
      const counts = new Map();
      for (const name of names) counts.set(name, (counts.get(name) || 0) + 1);
      return (name) => counts.get(name) > 1;
    };
    const once = repeated(base);
    const dated = base.map((name, n) => (once(name) ? name + " (from #" + courses[n].number(courses[n].first) + ")" : name));
    const twice = repeated(dated);
    return dated.map((name, n) => (twice(name)
      ? name.slice(0, -1) + ", no. " + entries[n].timeline[courses[n].first].index + ")" : name));
  }

  // The order the service records start in: the current force first, in
  // its order in the last snapshot (the game's own), then the losses, the
  // most recent first.
  function serviceOrder(entries, courses) {
    const indexAtEnd = (n) => entries[n].timeline[courses[n].last].index;
    return entries.map((entry, n) => n).sort((a, b) => {
      const lostA = isLoss(courses[a]);
      const lostB = isLoss(courses[b]);
      if (lostA !== lostB) return lostA ? 1 : -1;
      if (lostA && courses[a].endAt !== courses[b].endAt) return courses[b].endAt - courses[a].endAt;
      return indexAtEnd(a) - indexAtEnd(b) || a - b;
    });
  }

  // "1LT → CPT in #3": a leader's first rank and each change, with the
  // snapshot it shows in; promotions counts the rises.
  function rankCourse(entry, c) {
    let rank = entry.timeline[c.first];
    let text = String(rank.rank_text);
    let promotions = 0;
    let changes = 0;
    for (const i of c.present) {
      const record = entry.timeline[i];
      if (record.rank === rank.rank) continue;
      promotions += record.rank > rank.rank ? 1 : 0;
      changes += 1;
      text += " \u2192 " + record.rank_text + " in #" + c.number(i);
      rank = record;
    }
    return { text, promotions, changes };
  }

  // --- The charts ---
  // Drawn for the window's width (a phone's too), so that their text stays
  // the size of the page's.
  const width = Math.max(340, Math.min(900, document.documentElement.clientWidth - 24));
  const height = 380;
  const characterWidth = 7.3;  // of the chart's 12 px monospace text

  // A round top for the scale: 10, 20, 50, 100, 200, 250 ... at least the highest value.
  function scaleTop(highest) {
    for (const step of [10, 20, 50, 100, 150, 200, 250, 300, 400, 500, 1000])
      if (highest <= step) return step;
    return Math.ceil(highest / 1000) * 1000;
  }

  const cut = (text, length) => (text.length > length ? text.slice(0, Math.max(1, length - 1)) + "\u2026" : text);

  // Boxes in the chart's units: l, r, t, b. A text's box from its
  // baseline, as the browser measures the 12 px text, with a little room.
  const meets = (a, b) => a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b;
  function textBox(x, y, text, anchor) {
    const w = KM.shown(text).length * characterWidth;
    const l = anchor === "end" ? x - w : x;
    return { l: l - 1, r: l + w + 1, t: y - 12, b: y + 4 };
  }
  const markBox = (x, y) => ({ l: x - 6, r: x + 6, t: y - 10, b: y + 10 });

  // A small line of one value over the snapshots (at most one point a
  // pixel), with its first and last value spoken.
  const sparkWidth = 96;
  const sparkHeight = 20;

  // One campaign history drawn: its totals, snapshots and sides, its ids
  // led by prefix. Returns the element, refilter(text) (the rows it shows)
  // and the count of its entries.
  function historyView(history, prefix) {
    const snapshots = history.snapshots;
    const count = snapshots.length;
    // Of several battles, each snapshot has its number in the whole history.
    const numberOf = (i) => (snapshots[i].number === undefined ? i + 1 : snapshots[i].number);
    const snapshotName = (i) => "#" + numberOf(i) + " " + shortTime(snapshots[i].recorded);

    // A snapshot on the axis: its number and day, then (its slot and) its
    // title, cut; the whole name on hover.
    const axisName = (i) => "#" + numberOf(i) + " " + String(snapshots[i].recorded).slice(0, 10);
    const axisTitle = (snapshot) => cut(slotPrefix(snapshot) + titleOf(snapshot), 14);
    const labelWidth = Math.max(0, ...snapshots.map((s, i) => Math.max(axisName(i).length, axisTitle(s).length))) * characterWidth;

    // Room at the left for the scale and half a label, at the right for the
    // picked lines' names.
    const margin = { left: Math.max(52, Math.ceil(labelWidth / 2) + 4), right: Math.max(Math.ceil(labelWidth / 2) + 4,
      Math.min(130, Math.round(width * 0.2))), top: 16, bottom: 46 };
    const plotWidth = width - margin.left - margin.right;
    const plotHeight = height - margin.top - margin.bottom;
    const xOf = (i) => margin.left + (count < 2 ? plotWidth / 2 : (i * plotWidth) / (count - 1));

    // The snapshots labelled along the axis: every one when they fit, else
    // as many as fit, spread evenly from the first to the last, so that no
    // two labels meet.
    const labelled = (() => {
      const last = count - 1;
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

    function chart(caption, captionId, entries, courses, names, key, onPick) {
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
        if (c.mark) {
          // Drawn above every line, so that no line hides where one ended.
          const at = [xOf(c.endAt), yOf(entry.timeline[c.endAt][key])];
          mark = svg("text", { class: "end-mark", "data-entry": n, x: at[0], y: at[1] + 5, "text-anchor": "middle" }, c.mark);
          mark.at = at;
          endMarks.append(mark);
        }
        group.addEventListener("click", () => onPick(n));
        lines.append(group);
        return { group, line, entry, points, mark, n, shown: true };
      });
      const labels = svg("g", { class: "picked-values" });
      // The marks last: a picked line's point and value at the snapshot where
      // it ended must not hide how it ended.
      drawing.append(lines, pickedLayer, labels, endMarks);
      const pickKey = el("ul", { className: "pick-key", hidden: true });

      // Draws the picked lines (a list of entry numbers, oldest first) in
      // their colours, each with its name at its end (whole where it fits,
      // else cut after its number in the key under the chart) and its values
      // where they change: no label meets another or a mark, values that
      // find no room are left out.
      function showPicks(picked) {
        labels.replaceChildren();
        for (const s of series) {
          s.line.setAttribute("class", "series");
          if (s.group.parentNode !== lines) lines.append(s.group);
        }
        const taken = series.filter((s) => s.mark && s.shown).map((s) => markBox(...s.mark.at));
        const free = (box) => box.l >= 0 && box.r <= width && box.t >= 0 && box.b <= margin.top + plotHeight + 4 &&
          !taken.some((other) => meets(box, other));
        const place = (text, x, y, anchor, className) => {
          taken.push(textBox(x, y, text, anchor));
          labels.append(svg("text", { x, y, "text-anchor": anchor, class: className }, text));
        };
        const changes = [];
        picked.forEach((n, slot) => {
          const s = series[n];
          const colour = " colour-" + (slot % colours);
          s.line.setAttribute("class", "series picked" + colour);
          pickedLayer.append(s.group);
          // A point where the value changes, a few pixels apart at most.
          let lastValue = null;
          let lastX = -Infinity;
          const points = [];
          s.entry.timeline.forEach((record, i) => {
            if (!record || record[key] === lastValue) return;
            lastValue = record[key];
            points.push({ x: xOf(i), y: yOf(lastValue), value: String(lastValue) });
            if (xOf(i) - lastX < 4) return;
            lastX = xOf(i);
            labels.append(svg("circle", { class: "picked-point" + colour, cx: xOf(i), cy: yOf(lastValue), r: 3.5 }));
          });
          changes.push({ points, colour });
        });
        // The names at the lines' ends first, moved up or down from where
        // they would meet another label or a mark.
        const ends = picked.map((n, slot) => {
          const end = series[n].points[series[n].points.length - 1];
          return { n, slot, x: end[0], y: end[1] };
        }).sort((a, b) => a.y - b.y);
        for (const end of ends) {
          const x = end.x + 8;
          const room = Math.floor((width - 2 - x) / characterWidth);
          const name = KM.shown(names[end.n]);
          const text = name.length <= room ? name : cut((end.slot + 1) + " " + name, Math.max(3, room));
          const className = "line-name colour-" + (end.slot % colours);
          let y = end.y + 4;
          for (let step = 0; step < 40; step += 1) {
            const tried = end.y + 4 + 13 * (step % 2 === 0 ? step / 2 : -(step + 1) / 2);
            if (free(textBox(x, tried, text, "start"))) {
              y = tried;
              break;
            }
          }
          place(text, x, y, "start", className);
        }
        // Then the values, each line's first and last before the others,
        // beside their points where there is room.
        for (const { points, colour } of changes) {
          const order = points.map((p, i) => i);
          if (order.length > 1) order.splice(1, 0, order.pop());
          const labelledAt = [];
          for (const i of order) {
            const p = points[i];
            if (labelledAt.some((x) => Math.abs(x - p.x) < 28)) continue;  // a label's width
            const tries = [[p.x + 4, p.y - 8, "start"], [p.x + 4, p.y + 17, "start"], [p.x - 4, p.y - 8, "end"], [p.x - 4, p.y + 17, "end"]];
            const fit = tries.find(([x, y, anchor]) => free(textBox(x, y, p.value, anchor)));
            if (!fit) continue;
            labelledAt.push(p.x);
            place(p.value, fit[0], fit[1], fit[2], "picked-value" + colour);
          }
        }
        // The key: each picked entry's colour and dash, its number and its
        // whole name.
        pickKey.replaceChildren(...picked.map((n, slot) => el("li", { className: "colour-" + (slot % colours) },
          svg("svg", { class: "swatch", viewBox: "0 0 28 8", width: 28, height: 8, "aria-hidden": "true" },
            svg("line", { class: "series picked colour-" + (slot % colours), x1: 1, x2: 27, y1: 4, y2: 4 })),
          " " + (slot + 1) + " ", names[n])));
        pickKey.hidden = picked.length === 0;
      }
      // Only the lines of the entries whose names hold the filter's text.
      function refilter(matches) {
        for (const s of series) {
          s.shown = matches[s.n];
          s.group.classList.toggle("filtered-out", !s.shown);
          if (s.mark) s.mark.classList.toggle("filtered-out", !s.shown);
        }
      }
      const figure = el("figure", { className: "chart" }, el("figcaption", { id: captionId }, caption),
        entries.length > 0 ? drawing : el("p", { className: "note" }, "None listed in any snapshot."), pickKey);
      figure.setAttribute("aria-labelledby", captionId);
      return { element: figure, showPicks, refilter };
    }

    function sparkline(entry, c, key, top) {
      const xs = (i) => (count < 2 ? sparkWidth / 2 : 1 + (i * (sparkWidth - 2)) / (count - 1));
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
      if (c.mark) {
        const record = entry.timeline[c.endAt];
        drawing.append(svg("circle", { class: "spark-end", cx: xs(c.endAt), cy: ys(record[key]), r: 2.5 }));
      }
      return drawing;
    }

    // --- The records ---
    const unitFields = KM.fieldsOf("units", history.sides.flatMap((s) => s.units.flatMap((e) => e.timeline)));
    const leaderFields = KM.fieldsOf("leaders", history.sides.flatMap((s) => s.leaders.flatMap((e) => e.timeline)));

    // The service records of one kind: a row an entry, the current force
    // first, the name a button that picks it for the chart.
    function serviceRecords(k, picks) {
      const { entries, courses, names, key } = k;
      const top = scaleTop(Math.max(0, ...entries.flatMap((e) => e.timeline.filter(Boolean).map((r) => r[key]))));
      const rows = k.order.map((n) => ({ entry: entries[n], n, c: courses[n], name: names[n], ranks: k.ranks && k.ranks[n] }));
      const firstValue = (r) => r.entry.timeline[r.c.first][key];
      const lastValue = (r) => r.entry.timeline[r.c.last][key];
      const columns = [
        { label: "Name", key: true, className: "name", cell: (r) => picks.button(r.n, r.name), value: (r) => r.name },
        k.isUnit ? null : { label: "Rank", className: "rank", cell: (r) => r.ranks.text,
          value: (r) => r.entry.timeline[r.c.last].rank * 1000 + r.ranks.changes },
        { label: k.label, className: "spark-cell", cell: (r) => sparkline(r.entry, r.c, key, top), value: lastValue },
        { label: "First", cell: firstValue, numeric: true },
        { label: "Last", cell: lastValue, numeric: true },
        { label: "Change", key: true, cell: (r) => signed(lastValue(r) - firstValue(r)), value: (r) => lastValue(r) - firstValue(r), numeric: true },
        { label: "Snapshots", cell: (r) => r.c.present.length, numeric: true },
        { label: "Ended", key: true, className: "ended", cell: (r) => endingText(r.c),
          value: (r) => (r.c.loss ? 0 : r.c.gone ? 1e6 : 2e6) + (r.c.endAt === null ? 0 : r.c.endAt) },
      ].filter(Boolean);
      return KM.countedTable({ caption: k.caption, columns, rows, name: (r) => r.name,
        rowClass: (r) => (r.c.loss ? "loss" : r.c.comebacks.length > 0 ? "came-back" : ""), className: "entries cards service" });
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

    // The entries of one kind of a side, with how each went.
    function kindOf(side, spec) {
      const entries = side[spec.kind];
      const starts = side.force_starts || [0];
      const forceEnd = (i) => (starts.find((start) => start > i) || count) - 1;
      const courses = entries.map((entry) => course(entry, spec.isUnit, forceEnd, numberOf));
      const names = entryNames(entries, courses, spec.isUnit);
      const ranks = spec.isUnit ? null : entries.map((entry, n) => rankCourse(entry, courses[n]));
      return { ...spec, entries, courses, names, ranks, order: serviceOrder(entries, courses) };
    }
    const kindSpecs = [
      { kind: "units", isUnit: true, key: "experience", label: "Experience", caption: "Units", chartCaption: "experience of each unit" },
      { kind: "leaders", isUnit: false, key: "kills", label: "Kills", caption: "Leaders", chartCaption: "kills of each leader" },
    ];
    const sides = history.sides.map((side) => ({ side, kinds: kindSpecs.map((spec) => kindOf(side, spec)) }));

    const sideParts = [];
    function sideSection({ side, kinds }) {
      const id = prefix + "side-" + side.side;
      const sideName = "Side " + side.side;
      for (const k of kinds) {
        k.detail = el("div", { className: "detail", id: id + "-" + k.kind + "-record" });
        k.picks = pickSet(k.isUnit, k.entries, k.names, k.detail);
        k.table = serviceRecords(k, k.picks);
        k.drawn = chart(sideName + ": " + k.chartCaption, id + "-" + k.kind + "-chart", k.entries, k.courses, k.names, k.key,
          (n) => k.picks.toggle(n));
        k.picks.attach(k.drawn);
        k.detail.append(el("p", { className: "note no-print" }, pickNote));
      }
      const [units, leaders] = kinds;
      const options = [];
      const picker = el("select", { id: id + "-pick" }, el("option", { value: "" }, "(none)"),
        kinds.map((k) => el("optgroup", { label: k.caption }, k.order.map((n) => {
          const option = el("option", { value: k.kind[0] + n }, k.names[n]);
          options.push({ option, name: KM.folded(k.names[n]) });
          return option;
        }))));
      picker.addEventListener("change", () => {
        const value = picker.value;
        if (value === "") return;
        const k = value[0] === "u" ? units : leaders;
        k.picks.add(Number(value.slice(1)));
      });
      const clear = el("button", { type: "button", className: "clear-picks" }, "Clear side " + side.side + "'s picks");
      clear.addEventListener("click", () => { units.picks.clear(); leaders.picks.clear(); picker.value = ""; });
      const section = el("section", { className: "part side", id },
        el("h2", {}, sideName),
        el("h3", {}, "Service records"),
        el("div", { className: "side-tables" }, units.table.element, leaders.table.element),
        el("p", { className: "picker no-print" }, el("label", { htmlFor: id + "-pick" }, "Side " + side.side + " entry: "), picker, " ", clear),
        units.drawn.element, units.detail,
        leaders.drawn.element, leaders.detail);
      sideParts.push({ section, kinds, options });
      return section;
    }

    // Each side's totals over the campaign, a column a side: the units
    // lost by how each ended, those that came back, the experience and
    // kills gained and the promotions.
    function totals() {
      const per = sides.map(({ kinds: [units, leaders] }) => {
        const unitCount = (test) => units.courses.filter(test).length;
        const gained = (k) => KM.sum(k.entries.map((e, n) => n), (n) =>
          k.entries[n].timeline[k.courses[n].last][k.key] - k.entries[n].timeline[k.courses[n].first][k.key]);
        return {
          units: units.entries.length,
          there: unitCount((c) => !isLoss(c)),
          knockedOut: unitCount((c) => c.loss === "knocked out"),
          abandoned: unitCount((c) => c.loss === "abandoned"),
          gone: unitCount((c) => !c.loss && c.gone),
          cameBack: unitCount((c) => c.comebacks.length > 0),
          experience: gained(units),
          leaders: leaders.entries.length,
          leadersThere: leaders.courses.filter((c) => !c.gone).length,
          leadersGone: leaders.courses.filter((c) => c.gone).length,
          kills: gained(leaders),
          promotions: KM.sum(leaders.ranks, (r) => r.promotions),
        };
      });
      const rows = [
        ["Units", (t) => t.units],
        ["Units still there", (t) => t.there],
        ["Units lost", (t) => t.knockedOut + t.abandoned + t.gone, "loss"],
        ["\u2003knocked out", (t) => t.knockedOut, "loss"],
        ["\u2003abandoned", (t) => t.abandoned, "loss"],
        ["\u2003gone", (t) => t.gone, "loss"],
        ["Units back after a loss", (t) => t.cameBack],
        ["Experience gained", (t) => signed(t.experience), "gained"],
        ["Leaders", (t) => t.leaders],
        ["Leaders still there", (t) => t.leadersThere],
        ["Leaders gone", (t) => t.leadersGone, "loss"],
        ["Kills gained", (t) => signed(t.kills), "gained"],
        ["Promotions", (t) => t.promotions, "gained"],
      ];
      return el("section", { className: "totals", id: prefix + "totals" }, KM.scrollBox(el("table", { className: "summary" },
        el("caption", {}, "Totals over the campaign"),
        el("thead", {}, el("tr", {}, el("th", { scope: "col" }, ""), sides.map(({ side }) => el("th", { scope: "col" }, "Side " + side.side)))),
        el("tbody", {}, rows.map(([title, cell, kind]) => {
          // A loss is in alarm colours only where there is one.
          const values = per.map(cell);
          const lost = (v) => kind === "loss" && v !== 0;
          return el("tr", { className: kind === "gained" ? "gained" : "" },
            el("th", { scope: "row", className: values.some(lost) ? "lost" : "" }, title),
            values.map((v) => el("td", { className: "number" + (lost(v) ? " lost" : "") }, String(v))));
        })))));
    }

    // The snapshot list folds away past a screenful; on paper the key to
    // the snapshot numbers comes at the end, once, whole.
    const snapshotLine = (s, i) => shortTime(s.recorded) + " UTC, " + slotPrefix(s) + titleOf(s) + " (" + s.snapshot + ")";
    const list = el("details", { className: "snapshots", open: count <= 12 },
      el("summary", {}, "Snapshots (" + count + ")"),
      el("ol", { className: "snapshots" }, snapshots.map((s, i) => el("li", { value: numberOf(i) }, snapshotLine(s, i)))));
    const key = el("section", { className: "snapshot-key print-only" },
      el("h2", {}, "The snapshots"),
      el("ul", {}, snapshots.map((s, i) => el("li", {}, "#" + numberOf(i) + " " + shortTime(s.recorded) + " UTC, " +
        slotPrefix(s) + titleOf(s)))));

    const element = el("div", { className: "history" }, totals(), list, sides.map(sideSection), key);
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
      return shownRows;
    }
    return { element, refilter, total };
  }

  // A history of several battles draws each as a history of its own, under
  // a heading that names its slots, snapshots and title.
  const history = KM.pageData();
  const battles = history.battles ? history.battles.map((b) => ({ edition: history.edition, ...b })) : [history];
  const snapshots = battles.flatMap((b) => b.snapshots);
  const slotWords = (list) => (list.length > 1 ? "slots " : "slot ") + KM.numberRuns(list);
  const views = battles.map((battle) => {
    const view = historyView(battle, battles.length > 1 ? "battle" + battle.battle + "-" : "");
    if (battles.length === 1) return view;
    const numbers = battle.snapshots.map((s) => s.number);
    const battleSlots = [...new Set(battle.snapshots.filter(hasSlot).map((s) => s.slot)
      .concat(battle.slots || []).concat(history.slot !== undefined && history.slot !== null ? [history.slot] : []))];
    const span = numbers.length === 1 ? "snapshot " + numbers[0]
      : numbers[numbers.length - 1] - numbers[0] + 1 === numbers.length ? "snapshots " + numbers[0] + " to " + numbers[numbers.length - 1]
        : numbers.length + " snapshots from " + numbers[0] + " to " + numbers[numbers.length - 1];
    const heading = "Battle " + battle.battle + " of " + battles.length + ": " + slotWords(battleSlots) + ", " + span +
      (battle.title ? ": " + battle.title : "");
    return { ...view, element: el("section", { className: "battle" }, el("h2", {}, heading), view.element) };
  });
  const status = KM.filterStatus();
  const total = KM.sum(views, (view) => view.total);
  function refilter(text) {
    status.say(text, KM.sum(views, (view) => view.refilter(text)), total, "entry", "entries");
  }

  const main = document.getElementById("page");
  // One slot's history, or one over several (each snapshot names its own).
  const slots = [...new Set(snapshots.filter(hasSlot).map((s) => s.slot).concat(history.slots || [])
    .concat(history.slot !== undefined && history.slot !== null ? [history.slot] : []))];
  const heading = "Campaign history of " + slotWords(slots);
  main.before(KM.pageHead(heading, heading,
    KM.editionName(history.edition) + ", " + KM.plural(snapshots.length, "snapshot", "snapshots") + " from the journal" +
    (battles.length > 1 ? ", " + battles.length + " battles" : "")));
  const legend = el("p", { className: "legend" },
    "On the charts: \u00d7 knocked out or abandoned, \u25cb gone after that snapshot.",
    el("span", { className: "no-print" }, " Pick an entry by its name in a table or by its line."));
  const controls = el("div", { className: "controls" }, KM.filterBox(refilter), status.element);
  KM.append(main, [legend, controls, views.map((view) => view.element)]);
  KM.markFirstTable();
})();
