// The report page: for each slot its title, then for each side the units
// and the leaders as tables that sort and filter, with their totals.
(() => {
  const { el, sum, plural } = KM;
  const report = KM.pageData();
  const tables = [];

  const unitColumns = [
    { label: "#", cell: (u) => u.index, numeric: true },
    { label: "Id", cell: (u) => u.id },
    { label: "Name", cell: (u) => u.name },
    { label: "Exp", cell: (u) => u.experience, numeric: true },
    { label: "Mor", cell: (u) => u.morale, numeric: true },
    { label: "Dmg", cell: (u) => u.damage, numeric: true },
    { label: "Status", cell: (u) => u.status_text, value: (u) => u.status },
  ];
  const leaderColumns = [
    { label: "#", cell: (l) => l.index, numeric: true },
    { label: "Name", cell: (l) => l.name },
    { label: "Rank", cell: (l) => l.rank_text, value: (l) => l.rank },
    { label: "Inf", cell: (l) => l.inf, numeric: true },
    { label: "Art", cell: (l) => l.art, numeric: true },
    { label: "Amr", cell: (l) => l.amr, numeric: true },
    { label: "Ral", cell: (l) => l.ral, numeric: true },
    { label: "Kills", cell: (l) => l.kills, numeric: true },
  ];

  // The totals row: the count under the name, sums under the numbers.
  function totals(columns, rows, countText) {
    return columns.map((column) => {
      if (column.label === "Name") return countText;
      if (column.label === "#" || !column.numeric || column.value) return "";
      return String(sum(rows, column.cell));
    });
  }

  function sideSection(slot, side) {
    const units = KM.countedTable({
      caption: "Units",
      columns: unitColumns,
      rows: side.units,
      name: (u) => u.name,
      footer: totals(unitColumns, side.units, "Total: " + plural(side.units.length, "unit", "units")),
    });
    const leaders = KM.countedTable({
      caption: "Leaders",
      columns: leaderColumns,
      rows: side.leaders,
      name: (l) => l.name,
      footer: totals(leaderColumns, side.leaders, "Total: " + plural(side.leaders.length, "leader", "leaders")),
    });
    tables.push(units, leaders);
    return el("section", { className: "side", id: "slot-" + slot.slot + "-side-" + side.side },
      el("h3", {}, "Side " + side.side), el("div", { className: "side-tables" }, units.element, leaders.element));
  }

  function slotSection(slot) {
    return el("section", { className: "part slot", id: "slot-" + slot.slot },
      el("h2", {}, "Slot " + slot.slot + ": " + slot.title),
      el("p", { className: "note" }, "Saved game " + slot.file),
      slot.sides.map((side) => sideSection(slot, side)));
  }

  function contents() {
    if (report.slots.length < 2) return null;
    return el("nav", { className: "contents" }, el("ul", {}, report.slots.map((slot) =>
      el("li", {}, el("a", { href: "#slot-" + slot.slot }, "Slot " + slot.slot + ": " + slot.title)))));
  }

  const main = document.getElementById("page");
  const controls = el("div", { className: "controls" },
    KM.filterBox((text) => tables.forEach((table) => table.refilter(text))));
  main.before(KM.pageHead("Force report and roster",
    "Edition " + report.edition + ", " + plural(report.slots.length, "slot", "slots")));
  KM.append(main, [controls, contents(), report.slots.map(slotSection)]);
  if (report.slots.length === 0) main.append(el("p", {}, "No slot was read."));
})();
