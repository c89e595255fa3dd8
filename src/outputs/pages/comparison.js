// The comparison page: two saved games, before and after, side by side per
// side: each unit and leader with its change (gone, new, changed, the same),
// changed fields as before -> after with the signed difference, and the
// counts and gains of each side. Unchanged entries are hidden until asked for.
(() => {
  const { el, signed } = KM;
  const comparison = KM.pageData();
  const tables = [];
  let showUnchanged = false;

  const marks = { gone: "\u2212 gone", new: "+ new", changed: "\u0394 changed", unchanged: "= same" };
  const changeOrder = { gone: 0, new: 1, changed: 2, unchanged: 3 };

  // The record the entry has now, or had last (a gone one).
  const latest = (entry) => entry.after || entry.before;

  // A field's cell: the value; where both records hold it and it differs,
  // "before -> after", with the signed difference for numbers.
  function fieldCell(entry, key, numeric) {
    if (!entry.before || !entry.after || entry.before[key] === entry.after[key]) return String(latest(entry)[key]);
    const before = entry.before[key];
    const after = entry.after[key];
    return el("span", { className: "change-of-field" }, String(before), " \u2192 ", String(after),
      numeric ? el("span", { className: "difference" }, " (" + signed(after - before) + ")") : null);
  }

  // A text field shown by its words and sorted by its code (rank, status).
  const field = (label, key, numeric) =>
    ({ label, numeric, className: "field", cell: (e) => fieldCell(e, key, numeric), value: (e) => latest(e)[key] });
  const worded = (label, key, code) =>
    ({ label, className: "field", cell: (e) => fieldCell(e, key, false), value: (e) => latest(e)[code] });
  const leading = [
    { label: "Change", className: "change", cell: (e) => marks[e.change], value: (e) => changeOrder[e.change] },
    { label: "Name", cell: (e) => e.name },
    field("#", "index", false),
  ];
  const unitColumns = leading.concat([
    field("Id", "id", false), field("Exp", "experience", true), field("Mor", "morale", true),
    field("Dmg", "damage", true), worded("Status", "status_text", "status"),
  ]);
  const leaderColumns = leading.concat([
    worded("Rank", "rank_text", "rank"), field("Inf", "inf", true), field("Art", "art", true),
    field("Amr", "amr", true), field("Ral", "ral", true), field("Kills", "kills", true),
  ]);

  // One row of a side's summary: how many entries of one kind each game
  // lists, how many of each change, and the gain in one field over the
  // matched ones.
  function summaryRow(title, entries, gainKey, gainWord) {
    const count = (change) => entries.filter((e) => e.change === change).length;
    const gain = entries.filter((e) => e.before && e.after)
      .reduce((total, e) => total + e.after[gainKey] - e.before[gainKey], 0);
    const cells = [entries.filter((e) => e.before).length, entries.filter((e) => e.after).length, count("unchanged"),
      count("changed"), count("gone"), count("new"), signed(gain) + " " + gainWord];
    return el("tr", {}, el("th", { scope: "row" }, title), cells.map((c) => el("td", { className: "number" }, String(c))));
  }

  function summary(side) {
    const headings = ["", "Before", "After", "Unchanged", "Changed", "Gone", "New", "Gained"];
    return el("div", { className: "scroll" }, el("table", { className: "summary" },
      el("caption", {}, "Summary"),
      el("thead", {}, el("tr", {}, headings.map((h) => el("th", { scope: "col" }, h)))),
      el("tbody", {}, summaryRow("Units", side.units, "experience", "experience"),
        summaryRow("Leaders", side.leaders, "kills", "kills"))));
  }

  function entryTable(caption, columns, entries) {
    const table = KM.countedTable({
      caption,
      columns,
      rows: entries,
      name: (e) => e.name,
      visible: (e) => showUnchanged || e.change !== "unchanged",
      rowClass: (e) => "change-" + e.change,
    });
    tables.push(table);
    return table.element;
  }

  function sideSection(side) {
    return el("section", { className: "part side", id: "side-" + side.side },
      el("h2", {}, "Side " + side.side),
      summary(side),
      el("div", { className: "side-tables" },
        entryTable("Units", unitColumns, side.units), entryTable("Leaders", leaderColumns, side.leaders)));
  }

  // "slot 7, SAVE007.DAT: Winter line" or the path of a file.
  function describe(which, game) {
    const parts = [which + ": "];
    if (game.slot !== null && game.slot !== undefined) parts.push("slot " + game.slot + ", ");
    parts.push(game.file);
    if (game.title !== null && game.title !== undefined) parts.push(": " + game.title);
    return parts.join("");
  }

  let filterText = "";
  const refilter = () => tables.forEach((table) => table.refilter(filterText));
  const main = document.getElementById("page");
  main.before(KM.pageHead("Comparison of two saved games", describe("Before", comparison.before),
    describe("After", comparison.after), "Edition " + comparison.edition));
  const controls = el("div", { className: "controls" },
    KM.filterBox((text) => { filterText = text; refilter(); }),
    KM.toggle("show-unchanged", "Show unchanged entries", showUnchanged, (checked) => {
      showUnchanged = checked;
      refilter();
    }));
  const legend = el("p", { className: "legend" },
    "Marks: " + Object.values(marks).join(", ") + ". Changed fields read before \u2192 after (difference).");
  KM.append(main, [controls, legend, comparison.sides.map(sideSection)]);
  refilter();
  if (!comparison.sides.some((side) => side.units.length + side.leaders.length > 0))
    main.append(el("p", {}, "Neither saved game lists any unit or leader."));
})();
