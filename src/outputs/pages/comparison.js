// The comparison page: two saved games, before and after, side by side per
// side: each unit and leader with its change (gone, new, knocked out,
// abandoned, changed, the same), changed fields as before -> after with the
// signed difference, and the counts and gains of each side. Unchanged
// entries are hidden until asked for; the numbers sort by the value after,
// or by the change.
(() => {
  const { el, signed } = KM;
  const comparison = KM.pageData();
  let showUnchanged = false;
  let byChange = false;

  // An entry's change; a unit knocked out or abandoned here is a loss, not
  // merely changed. One gone that the earlier game already lists as lost
  // was lost in an earlier battle: gone, not a loss of this one.
  const lossOf = (e) => (e.after && KM.lossOf(e.after) && (!e.before || e.before.status !== e.after.status)
    ? KM.lossOf(e.after) : null);
  const lostBefore = (e) => (e.change === "gone" && KM.lossOf(e.before)) || null;
  const changeOf = (e) => (lossOf(e) ? (lossOf(e) === "knocked out" ? "knocked-out" : "abandoned") : e.change);
  const marks = { gone: "\u2212 gone", "knocked-out": "\u00d7 knocked out", abandoned: "\u00d7 abandoned",
    new: "+ new", changed: "\u0394 changed", unchanged: "= same" };
  const changeOrder = { gone: 0, "knocked-out": 1, abandoned: 2, new: 3, changed: 4, unchanged: 5 };

  // The record the entry has now, or had last (a gone one).
  const latest = (entry) => entry.after || entry.before;

  // A field's cell: the value; where both records hold it and it differs,
  // "before -> after", with the signed difference for numbers.
  function fieldCell(entry, field, difference) {
    const key = field.text;
    if (!entry.before || !entry.after || entry.before[key] === entry.after[key]) return String(latest(entry)[key]);
    const before = entry.before[key];
    const after = entry.after[key];
    return el("span", { className: "change-of-field" }, String(before), " \u2192 ", String(after),
      difference ? el("span", { className: "difference" }, " (" + signed(after - before) + ")") : null);
  }
  // The change of a number, for the sort by change (none where a game
  // lacks the entry: after every other).
  const changeIn = (e, key) => (e.before && e.after ? e.after[key] - e.before[key] : null);

  const entries = (kind) => comparison.sides.flatMap((side) => side[kind]);
  const records = (kind) => entries(kind).flatMap((e) => [e.before, e.after]);
  function fieldColumn(field, kind) {
    const quantity = field.kind === "number" && !field.ordinal;
    const column = { label: field.label, className: "field", numeric: quantity,
      key: field.key === "status" || field.key === "kills", cell: (e) => fieldCell(e, field, quantity) };
    if (field.kind === "coded") {
      const order = KM.codedOrder(records(kind), field);
      return { ...column, value: (e) => order(latest(e)) };
    }
    // By the value after: a gone entry has none, and comes after the present ones.
    if (quantity) return { ...column, quantity: true, value: (e) => (byChange ? changeIn(e, field.key) : e.after ? e.after[field.key] : null) };
    return { ...column, value: (e) => latest(e)[field.key] };
  }
  const leading = [
    { label: "Change", className: "change", key: true, value: (e) => changeOrder[changeOf(e)],
      cell: (e) => marks[changeOf(e)] + (lostBefore(e) ? " (" + lostBefore(e) + " before)" : "") },
    { label: "Name", className: "name", key: true, cell: (e) => e.name },
  ];
  const columnsOf = (kind) => leading.concat(KM.fieldsOf(kind, records(kind))
    .filter((field) => field.key !== "name").map((field) => fieldColumn(field, kind)));
  const unitColumns = columnsOf("units");
  const leaderColumns = columnsOf("leaders");

  // A side's summary, a column for units and one for leaders: how many
  // entries each game lists, how many of each change, and the gain in one
  // field over the matched ones.
  function summary(side) {
    const count = (list, test) => String(list.filter(test).length);
    const gain = (list, key) => signed(list.filter((e) => e.before && e.after)
      .reduce((total, e) => total + e.after[key] - e.before[key], 0));
    const rows = [
      ["Before", (list) => count(list, (e) => e.before)],
      ["After", (list) => count(list, (e) => e.after)],
      ["Unchanged", (list) => count(list, (e) => e.change === "unchanged")],
      ["Changed", (list) => count(list, (e) => changeOf(e) === "changed")],
      ["Knocked out", (list, isUnit) => (isUnit ? count(list, (e) => changeOf(e) === "knocked-out") : "\u2014"), "loss"],
      ["Abandoned", (list, isUnit) => (isUnit ? count(list, (e) => changeOf(e) === "abandoned") : "\u2014"), "loss"],
      ["Gone", (list) => count(list, (e) => e.change === "gone"), "loss"],
      ["New", (list) => count(list, (e) => e.change === "new")],
      ["Gained", (list, isUnit) => gain(list, isUnit ? "experience" : "kills") + (isUnit ? " experience" : " kills"), "gained"],
    ];
    return KM.scrollBox(el("table", { className: "summary" },
      el("caption", {}, "Summary"),
      el("thead", {}, el("tr", {}, ["", "Units", "Leaders"].map((h) => el("th", { scope: "col" }, h)))),
      el("tbody", {}, rows.map(([title, cell, className]) => {
        const values = [cell(side.units, true), cell(side.leaders, false)];
        // A loss is in alarm colours only where there is one.
        const lost = (v) => className === "loss" && v !== "0" && v !== "\u2014";
        return el("tr", { className: className === "gained" ? "gained" : "" },
          el("th", { scope: "row", className: values.some(lost) ? "lost" : "" }, title),
          values.map((v) => el("td", { className: "number" + (lost(v) ? " lost" : "") }, v)));
      }))));
  }

  function entryTable(caption, columns, list) {
    const table = KM.countedTable({
      caption,
      columns,
      rows: list,
      name: (e) => e.name,
      visible: (e) => showUnchanged || e.change !== "unchanged",
      rowClass: (e) => "change-" + changeOf(e) + (lossOf(e) || (e.change === "gone" && !lostBefore(e)) ? " loss" : ""),
      className: "entries cards",
    });
    return table;
  }

  const sideParts = comparison.sides.map((side) => {
    const units = entryTable("Units", unitColumns, side.units);
    const leaders = entryTable("Leaders", leaderColumns, side.leaders);
    const changed = side.units.concat(side.leaders).some((e) => e.change !== "unchanged");
    const nothing = el("p", { className: "nothing-changed" }, "Nothing changed");
    const tablesBox = el("div", { className: "side-tables" }, units.element, leaders.element);
    const section = el("section", { className: "part side", id: "side-" + side.side },
      el("h2", {}, "Side " + side.side), summary(side), nothing, tablesBox);
    return { section, units, leaders, changed, nothing, tablesBox };
  });

  // "slot 7, SAVE007.DAT: Winter line", "snapshot 20261225T103107Z_SAVE007 of
  // slot 7, SAVE007.DAT: Winter line" or the path of a file.
  function describe(which, game) {
    const parts = [which + ": "];
    if (game.snapshot) parts.push("snapshot " + game.snapshot + " of ");
    if (game.slot !== null && game.slot !== undefined) parts.push("slot " + game.slot + ", ");
    parts.push(game.file);
    if (game.title !== null && game.title !== undefined) parts.push(": " + game.title);
    return parts.join("");
  }
  const short = (game) => (game.slot !== null && game.slot !== undefined ? "slot " + game.slot : game.file);

  const total = KM.sum(comparison.sides, (side) => side.units.length + side.leaders.length);
  const status = KM.filterStatus();
  const nothingAtAll = el("p", { className: "nothing-changed" }, "Nothing changed");
  let filterText = "";
  function refilter() {
    let shownRows = 0;
    for (const part of sideParts) {
      const inSide = part.units.refilter(filterText) + part.leaders.refilter(filterText);
      shownRows += inSide;
      const quiet = !showUnchanged && !part.changed;
      part.nothing.hidden = !quiet || filterText !== "";
      part.tablesBox.hidden = quiet && filterText === "";
      part.section.hidden = filterText !== "" && inSide === 0;
    }
    nothingAtAll.hidden = sideParts.some((part) => part.changed) || total === 0;
    status.say(filterText, shownRows, total, "entry", "entries");
  }
  function relabel() {
    for (const part of sideParts) {
      for (const [table, columns] of [[part.units, unitColumns], [part.leaders, leaderColumns]]) {
        columns.forEach((column, i) => {
          if (column.quantity) table.relabel(i, column.label + (byChange ? " (change)" : " (after)"));
        });
        table.resort();
      }
    }
  }

  const main = document.getElementById("page");
  main.before(KM.pageHead("Comparison of two saved games",
    "Comparison: " + short(comparison.before) + " and " + short(comparison.after),
    describe("Before", comparison.before), describe("After", comparison.after), KM.editionName(comparison.edition),
    ...(comparison.note ? ["Note: " + comparison.note + "."] : [])));
  const controls = el("div", { className: "controls" },
    KM.filterBox((text) => { filterText = text; refilter(); }),
    KM.toggle("show-unchanged", "Show unchanged entries", showUnchanged, (checked) => {
      showUnchanged = checked;
      refilter();
    }),
    KM.toggle("sort-by-change", "Sort numbers by their change (who gained most)", byChange, (checked) => {
      byChange = checked;
      relabel();
    }),
    status.element);
  const legend = el("p", { className: "legend" },
    "Marks: " + Object.values(marks).join(", ") + ". Changed fields read before \u2192 after (difference).");
  KM.append(main, [controls, legend, nothingAtAll, sideParts.map((part) => part.section)]);
  relabel();
  refilter();
  KM.markFirstTable();
  if (total === 0) main.append(el("p", {}, "Neither saved game lists any unit or leader."));
})();
