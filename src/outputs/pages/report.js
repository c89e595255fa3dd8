// The report page: for each slot its title, then for each side the units
// and the leaders as tables that sort and filter, with the averages (and
// the kills' total) of the rows shown. Lost units (knocked out, abandoned)
// are marked by a tint and a word.
(() => {
  const { el, plural } = KM;
  const report = KM.pageData();
  const tables = [];
  const slotParts = [];

  const allSides = report.slots.flatMap((slot) => slot.sides);
  const unitFields = KM.fieldsOf("units", allSides.flatMap((side) => side.units));
  const leaderFields = KM.fieldsOf("leaders", allSides.flatMap((side) => side.leaders));
  const allUnits = allSides.flatMap((side) => side.units);

  // A field's column; the status of a lost unit says so in words too.
  function column(field, records) {
    const base = { label: field.label, key: field.key === "name" || field.key === "status" || field.key === "kills" };
    if (field.kind === "number") return { ...base, cell: (r) => r[field.key], numeric: true };
    if (field.kind === "text") return { ...base, cell: (r) => r[field.key], className: field.key === "name" ? "name" : "" };
    const order = KM.codedOrder(records, field);
    const loss = field.key === "status";
    return { ...base, value: order,
      cell: loss ? (r) => (KM.lossOf(r) ? r[field.text] + " " + KM.lossOf(r) : r[field.text]) : (r) => r[field.text] };
  }
  const unitColumns = unitFields.map((f) => column(f, allUnits));
  const leaderColumns = leaderFields.map((f) => column(f, allSides.flatMap((side) => side.leaders)));

  // The totals row of the rows shown: how many under the name, the kills'
  // total, and the average of every other quantity (a sum of experience or
  // of ratings means nothing).
  const average = (rows, key) => (rows.length === 0 ? "\u2014" : (rows.reduce((t, r) => t + r[key], 0) / rows.length).toFixed(1));
  function totals(fields, total, one, many) {
    return (rows) => fields.map((field) => {
      if (field.key === "name") {
        const counted = rows.length === total ? plural(total, one, many) : rows.length + " of " + plural(total, one, many);
        return counted + ": average" + (fields.some((f) => f.summed) ? ", kills total" : "");
      }
      if (field.kind !== "number" || field.ordinal) return "";
      return field.summed ? String(rows.reduce((t, r) => t + r[field.key], 0)) : average(rows, field.key);
    });
  }

  function sideSection(slot, side) {
    const units = KM.countedTable({
      caption: "Units",
      columns: unitColumns,
      rows: side.units,
      name: (u) => u.name,
      rowClass: (u) => (KM.lossOf(u) ? "loss" : ""),
      footer: totals(unitFields, side.units.length, "unit", "units"),
      className: "entries units",
    });
    const leaders = KM.countedTable({
      caption: "Leaders",
      columns: leaderColumns,
      rows: side.leaders,
      name: (l) => l.name,
      footer: totals(leaderFields, side.leaders.length, "leader", "leaders"),
      className: "entries leaders",
    });
    tables.push(units, leaders);
    const section = el("section", { className: "side", id: "slot-" + slot.slot + "-side-" + side.side },
      el("h3", {}, "Side " + side.side), el("div", { className: "side-tables" }, units.element, leaders.element));
    return { section, tables: [units, leaders] };
  }

  const contentsLinks = new Map();
  function slotSection(slot) {
    const sides = slot.sides.map((side) => sideSection(slot, side));
    const section = el("section", { className: "part slot", id: "slot-" + slot.slot },
      el("h2", {}, "Slot " + slot.slot + ": ", slot.title),
      el("p", { className: "note" }, "Saved game ", slot.file),
      sides.map((side) => side.section));
    slotParts.push({ slot, section, sides });
    return section;
  }

  function contents() {
    if (report.slots.length < 2) return null;
    return el("nav", { className: "contents" }, el("ul", {}, report.slots.map((slot) => {
      const item = el("li", {}, el("a", { href: "#slot-" + slot.slot }, "Slot " + slot.slot + ": ", slot.title));
      contentsLinks.set(slot.slot, item);
      return item;
    })));
  }

  const rowCount = KM.sum(allSides, (side) => side.units.length + side.leaders.length);
  const status = KM.filterStatus();
  function refilter(text) {
    let shownRows = 0;
    for (const part of slotParts) {
      let inSlot = 0;
      for (const side of part.sides) {
        const inSide = side.tables.reduce((count, table) => count + table.refilter(text), 0);
        side.section.hidden = text !== "" && inSide === 0;
        inSlot += inSide;
      }
      part.section.hidden = text !== "" && inSlot === 0;
      const link = contentsLinks.get(part.slot.slot);
      if (link) link.hidden = part.section.hidden;
      shownRows += inSlot;
    }
    status.say(text, shownRows, rowCount, "entry", "entries");
    printNote.update(text, shownRows);
  }

  // Printed whole, a long report is hundreds of pages (and more than a
  // browser can lay out): the page says how many, and past a few thousand
  // rows prints the contents and the totals only unless asked otherwise.
  const rowsPerPage = 100;  // two tables side by side, some 50 rows each, on A4 at 10 pt
  const printNote = (() => {
    const large = rowCount > 3000;
    const line = el("span", { className: "print-pages" });
    const summaryOnly = KM.toggle("print-summary", "Print the contents and totals only", large,
      (checked) => document.body.classList.toggle("print-summary", checked));
    document.body.classList.toggle("print-summary", large);
    const element = el("p", { className: "print-note" }, line, " ", summaryOnly);
    function update(text, shownRows) {
      const pages = Math.max(1, Math.ceil(shownRows / rowsPerPage) + report.slots.length / 4);
      line.textContent = "Printed, " + (text === "" ? "the whole report" : "what the filter shows") + " is about " +
        plural(Math.ceil(pages), "page", "pages") + ".";
    }
    return { element, update };
  })();

  const main = document.getElementById("page");
  const slotNumbers = report.slots.map((slot) => slot.slot);
  const named = slotNumbers.length === 0 ? "no slot" : (slotNumbers.length === 1 ? "slot " : "slots ") + KM.numberRuns(slotNumbers);
  main.before(KM.pageHead("Force report and roster", "Force report and roster: " + named,
    KM.editionName(report.edition) + ", " + plural(report.slots.length, "slot", "slots") +
    (slotNumbers.length > 0 ? " (" + KM.numberRuns(slotNumbers) + ")" : "")));
  const controls = el("div", { className: "controls" }, KM.filterBox(refilter), status.element);
  KM.append(main, [controls, printNote.element, contents(), report.slots.map(slotSection)]);
  refilter("");
  KM.markFirstTable();
  if (report.slots.length === 0) main.append(el("p", {}, "No slot was read."));
})();
