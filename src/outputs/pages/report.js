// The report page: for each slot its title, then for each side the units
// and the leaders as tables that sort and filter, with the averages (and
// the kills' total) of the rows shown. Lost units (knocked out, abandoned)
// are marked by a tint and a word.
(() => {
  const { el, plural } = KM;
  const report = KM.pageData();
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
    const section = el("section", { className: "side", id: "slot-" + slot.slot + "-side-" + side.side },
      el("h3", {}, "Side " + side.side), el("div", { className: "side-tables" }, units.element, leaders.element));
    return { section, tables: [units, leaders] };
  }

  // A slot's section: its heading at once, its tables when drawn. A long
  // report draws the first few thousand rows before it is first shown and
  // the rest a slot or two at a time while the page already answers (laying
  // out 80,000 rows at once kept it frozen for a second and more); anything
  // that needs every table (printing) draws the rest at once.
  const contentsLinks = new Map();
  function slotSection(slot) {
    const section = el("section", { className: "part slot", id: "slot-" + slot.slot },
      el("h2", {}, "Slot " + slot.slot + ": ", slot.title),
      el("p", { className: "note" }, "Saved game ", slot.file));
    slotParts.push({ slot, section, sides: null });
    return section;
  }
  function draw(part) {
    part.sides = part.slot.sides.map((side) => sideSection(part.slot, side));
    KM.append(part.section, part.sides.map((side) => side.section));
  }
  let drawn = 0;  // the parts drawn, in order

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
  let filterText = "";
  const rowsOf = (slot) => KM.sum(slot.sides, (side) => side.units.length + side.leaders.length);
  // Applies the filter to one slot's part (a part not drawn yet is counted
  // from the document) and returns the rows it shows.
  function filterPart(part, text) {
    let inSlot = 0;
    if (part.sides) {
      for (const side of part.sides) {
        const inSide = side.tables.reduce((count, table) => count + table.refilter(text), 0);
        side.section.hidden = text !== "" && inSide === 0;
        inSlot += inSide;
      }
    } else {
      inSlot = text === "" ? rowsOf(part.slot) : KM.sum(part.slot.sides, (side) =>
        side.units.concat(side.leaders).filter((entry) => KM.folded(entry.name).includes(text)).length);
    }
    part.section.hidden = text !== "" && inSlot === 0;
    const link = contentsLinks.get(part.slot.slot);
    if (link) link.hidden = part.section.hidden;
    return inSlot;
  }
  function refilter(text) {
    filterText = text;
    const shownRows = KM.sum(slotParts, (part) => filterPart(part, text));
    status.say(text, shownRows, rowCount, "entry", "entries");
    printNote.update(text, shownRows);
  }

  // Printed whole, a long report is hundreds of pages (and more than a
  // browser can lay out): the page says how many, and past a few thousand
  // rows prints the contents and the totals only unless asked otherwise.
  const rowsPerPage = 36;  // on A4 at 10 pt, as Chromium prints them
  const printNote = (() => {
    const large = rowCount > 3000;
    const line = el("span", { className: "print-pages" });
    const summaryOnly = KM.toggle("print-summary", "Print the contents and totals only", large,
      (checked) => document.body.classList.toggle("print-summary", checked));
    document.body.classList.toggle("print-summary", large);
    const element = el("p", { className: "print-note" }, line, " ", summaryOnly);
    function update(text, shownRows) {
      const pages = Math.max(1, shownRows / rowsPerPage + report.slots.length / 2);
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
  status.say("", rowCount, rowCount, "entry", "entries");
  printNote.update("", rowCount);
  if (report.slots.length === 0) main.append(el("p", {}, "No slot was read."));
  // The first slots at once (some 4,000 rows), the rest in turns of a few
  // milliseconds, each filtered as the filter stands.
  const firstRows = 4000;
  let rows = 0;
  while (drawn < slotParts.length && (drawn === 0 || rows < firstRows)) {
    const part = slotParts[drawn++];
    draw(part);
    rows += rowsOf(part.slot);
  }
  KM.markFirstTable();
  // Draws the parts from drawn on: all of them, or what a turn has time for.
  function drawOn(budget) {
    const from = drawn;
    const until = performance.now() + budget;
    while (drawn < slotParts.length && performance.now() < until) draw(slotParts[drawn++]);
    if (filterText !== "") for (let i = from; i < drawn; i += 1) filterPart(slotParts[i], filterText);
    if (drawn === slotParts.length) delete document.body.dataset.drawing;
  }
  if (drawn < slotParts.length) {
    document.body.dataset.drawing = "true";
    const drawLater = () => {
      drawOn(12);
      if (drawn < slotParts.length) setTimeout(drawLater, 0);
    };
    setTimeout(drawLater, 0);
    window.addEventListener("beforeprint", () => drawOn(Infinity));
  }
})();
