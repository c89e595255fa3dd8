// What every page's script shares: reading the page's data, making
// elements, the entries' fields as the document has them, and tables whose
// headings sort and whose rows a filter narrows.
// Every text that comes from a saved game enters the page as a text node
// (textContent, createTextNode), never as markup, and with its control
// characters written out as the text outputs write them (\x00).
"use strict";

const KM = (() => {
  // The command's JSON document, held by the page as data.
  function pageData() {
    return JSON.parse(document.getElementById("page-data").textContent);
  }

  // A text with every control character (U+0000 to U+001F, U+007F, and the
  // C1 controls U+0080 to U+009F, by their two UTF-8 bytes) as \xNN, as the
  // terminal and the text files show them: an empty box says nothing.
  const controls = /[\u0000-\u001f\u007f-\u009f]/g;
  const hex = (byte) => "\\x" + byte.toString(16).padStart(2, "0");
  function shown(text) {
    const string = String(text);
    if (!/[\u0000-\u001f\u007f-\u009f]/.test(string)) return string;
    return string.replace(controls, (c) => {
      const code = c.charCodeAt(0);
      return code < 0x80 ? hex(code) : hex(0xc2) + hex(code);
    });
  }

  // An element with the given properties (className, id, type, ...) and
  // children: nodes as they are, anything else as text.
  function el(tag, properties, ...children) {
    const element = document.createElement(tag);
    Object.assign(element, properties || {});
    append(element, children);
    return element;
  }

  // Appends children (nested arrays flattened, null left out) as el does.
  function append(parent, children) {
    for (const child of children.flat(Infinity)) {
      if (child === null || child === undefined) continue;
      parent.append(child instanceof Node ? child : document.createTextNode(shown(child)));
    }
  }

  const svgNamespace = "http://www.w3.org/2000/svg";
  // An SVG element with the given attributes (our own names and numbers).
  function svg(tag, attributes, ...children) {
    const element = document.createElementNS(svgNamespace, tag);
    for (const [name, value] of Object.entries(attributes || {})) element.setAttribute(name, String(value));
    append(element, children);
    return element;
  }

  // -6 as "-6", 6 as "+6", 0 as "0".
  function signed(number) {
    return number > 0 ? "+" + number : String(number);
  }

  function sum(rows, value) {
    return rows.reduce((total, row) => total + value(row), 0);
  }

  // 80000 as "80,000".
  const grouped = (number) => String(number).replace(/\B(?=(\d{3})+$)/g, ",");

  function plural(count, one, many) {
    return count + " " + (count === 1 ? one : many);
  }

  // "1, 2, 5-9": numbers (sorted, unique) with their runs joined.
  function numberRuns(numbers) {
    const sorted = [...new Set(numbers)].sort((a, b) => a - b);
    const runs = [];
    for (const n of sorted) {
      const run = runs[runs.length - 1];
      if (run && n === run[1] + 1) run[1] = n;
      else runs.push([n, n]);
    }
    return runs.map(([a, b]) => (a === b ? String(a) : a + "\u2013" + b)).join(", ");
  }

  // The edition as the screens name it: "Savefile edition".
  const editionLabels = { savefile: "Savefile", scenario: "Scenario", email: "E-mail" };
  function editionName(edition) {
    return (editionLabels[edition] || shown(edition)) + " edition";
  }

  // --- The entries' fields ---
  // The fields of a unit and a leader, from the program's one table of
  // them (held by the page beside the document), in its order.
  let fieldTable = null;
  // Of the fields' values only the kills make sense added up.
  const summedKeys = new Set(["kills"]);

  // The fields of one kind ("units" or "leaders") that the document's
  // records hold: [{key, label, kind: "number" | "text" | "coded", text
  // (the key of a coded field's words), ordinal (a place, not a quantity:
  // the index), summed (a total means something: kills)}]. records: any
  // records of that kind (the name stands beside the records in some
  // documents, in them in others).
  function fieldsOf(kind, records) {
    if (!fieldTable) fieldTable = JSON.parse(document.getElementById("page-fields").textContent);
    const sample = records.find((record) => record);
    return fieldTable[kind].filter((field) => !sample || field.key in sample).map((field) => ({
      key: field.key, label: field.label, kind: field.kind, text: field.text || field.key,
      ordinal: field.entry && field.kind === "number", summed: summedKeys.has(field.key),
    }));
  }

  // The status of a unit that was lost: knocked out or abandoned.
  const lossWords = { 9: "abandoned", 10: "knocked out" };
  const lossOf = (unit) => (unit && lossWords[unit.status]) || null;

  // --- Names, filters, tables ---
  // What a filter compares: lower case and without accents ("Brückner" is
  // found by "bruck").
  function folded(text) {
    const string = String(text);
    if (!/[^\u0000-\u007f]/.test(string)) return string.toLowerCase();
    return string.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();
  }

  // The page's heading bar; the document's title names what it shows.
  function pageHead(title, documentTitle, ...lines) {
    document.title = documentTitle;
    return el("header", { className: "page-head" },
      el("a", { className: "skip", href: "#first-table" }, "Skip to the first table"),
      el("h1", {}, title), lines.map((line) => el("p", {}, line)));
  }

  // A filter box: calls onChange with the text typed, folded.
  function filterBox(onChange) {
    const input = el("input", { type: "search", id: "name-filter", placeholder: "part of a name", autocomplete: "off" });
    input.addEventListener("input", () => onChange(folded(input.value.trim())));
    return el("label", { htmlFor: "name-filter", className: "filter" }, "Filter by name: ", input);
  }

  // The line that says, politely to a screen reader too, what the filter
  // shows: "3 of 200 entries shown", "Nothing matches “xyz”."
  function filterStatus() {
    const line = el("p", { className: "filter-status", id: "filter-status", role: "status" });
    line.setAttribute("aria-live", "polite");
    function say(text, shownCount, total, one, many) {
      line.classList.toggle("nothing", text !== "" && shownCount === 0);
      line.textContent = text === "" ? "" : shownCount === 0 ? "Nothing matches \u201c" + text + "\u201d."
        : grouped(shownCount) + " of " + grouped(total) + " " + (total === 1 ? one : many) + " shown";
    }
    return { element: line, say };
  }

  // A switch (a check box with its label).
  function toggle(id, label, checked, onChange) {
    const input = el("input", { type: "checkbox", id, checked });
    input.addEventListener("change", () => onChange(input.checked));
    return el("label", { htmlFor: id }, input, " " + label);
  }

  // Numbers as numbers, texts by their digits' values too ("A9" before "A10");
  // a missing value (null) after every other.
  function compareValues(a, b) {
    if (a === b) return 0;
    if (a === null || a === undefined) return 1;
    if (b === null || b === undefined) return -1;
    if (typeof a === "number" && typeof b === "number") return a - b;
    return String(a).localeCompare(String(b), undefined, { numeric: true });
  }

  // How a coded field sorts: equal words together (several codes read
  // "----"), the words in the order of their first code.
  function codedOrder(records, field) {
    const first = new Map();
    for (const record of records) {
      if (!record) continue;
      const words = record[field.text];
      if (!first.has(words) || record[field.key] < first.get(words)) first.set(words, record[field.key]);
    }
    return (record) => (record ? first.get(record[field.text]) * 1000 + record[field.key] : null);
  }

  // A table of rows. columns: [{label, cell(row) -> text or node,
  // value(row) -> what it sorts by when not the cell, numeric (right
  // aligned), className, key (a key column: kept on a phone's screen)}]; a
  // click on a heading sorts by it (numbers as numbers), a second click
  // reverses. name(row) is what the filter matches; visible(row) may hide
  // rows besides (a switch). footer(rows shown): the cells of a totals row.
  // Returns the table, refilter(text), which applies the filter and returns
  // the count of rows shown, and resort(), which sorts again as sorted.
  function sortableTable({ caption, columns, rows, name, visible, footer, rowClass, className }) {
    // A heading's text stands beside its sort button as well, shown only
    // on paper: a browser repeats a long table's heading row on each
    // printed page but leaves a button in it empty.
    const headings = columns.map((column) => {
      const mark = el("span", { className: "mark" }, "");
      mark.setAttribute("aria-hidden", "true");
      const label = el("span", { className: "label" }, column.label);
      const button = el("button", { type: "button" }, label, mark);
      const printed = el("span", { className: "printed-label" }, column.label);
      const th = el("th", { scope: "col", className: "sortable" + (column.numeric ? " number" : "") }, button, printed);
      return { th, button, mark, label, printed };
    });
    const tbody = el("tbody");
    // Rows made directly (a page may hold 80,000 of them): a cell's text set
    // as its textContent, a node put in as it is.
    const cellClasses = columns.map((column) =>
      ((column.numeric ? "number " : "") + (column.key ? "key " : "") + (column.className || "")).trim());
    // Cards (the rows at a phone's width) name each cell by its heading.
    const cards = /\bcards\b/.test(className || "");
    const entries = rows.map((row, order) => {
      const tr = document.createElement("tr");
      if (rowClass) {
        const classes = rowClass(row);
        if (classes) tr.className = classes;
      }
      columns.forEach((column, i) => {
        const td = document.createElement("td");
        if (cellClasses[i]) td.className = cellClasses[i];
        if (cards) td.dataset.label = column.label;
        const content = column.cell(row);
        if (typeof content === "number") td.textContent = String(content);
        else if (content instanceof Node) td.append(content);
        else td.textContent = shown(content);
        tr.append(td);
      });
      return { row, order, tr, name: folded(name(row)) };
    });
    tbody.append(...entries.map((entry) => entry.tr));

    let sortedBy = -1;
    let direction = 1;
    function sort() {
      const column = columns[sortedBy];
      const value = column.value || column.cell;
      // A missing value (an entry one game lacks) after every other, either way.
      const missing = (v) => v === null || v === undefined;
      entries.sort((a, b) => {
        const va = value(a.row);
        const vb = value(b.row);
        const compared = missing(va) || missing(vb) ? compareValues(va, vb) : direction * compareValues(va, vb);
        return compared || a.order - b.order;
      });
      tbody.append(...entries.map((entry) => entry.tr));
      headings.forEach((heading, i) => {
        heading.th.setAttribute("aria-sort", i === sortedBy ? (direction > 0 ? "ascending" : "descending") : "none");
        heading.mark.textContent = i === sortedBy ? (direction > 0 ? "\u25b2" : "\u25bc") : "";
      });
    }
    function sortBy(index) {
      direction = sortedBy === index ? -direction : 1;
      sortedBy = index;
      sort();
    }
    headings.forEach((heading, index) => heading.button.addEventListener("click", () => sortBy(index)));

    const footerRow = footer ? el("tr") : null;
    const table = el("table", { className: className || "" },
      caption ? el("caption", {}, caption) : null,
      el("thead", {}, el("tr", {}, headings.map((heading) => heading.th))),
      tbody,
      footer ? el("tfoot", {}, footerRow) : null);

    function drawFooter(shownRows) {
      footerRow.replaceChildren(...footer(shownRows).map((text, i) =>
        el("td", { className: columns[i] && columns[i].numeric ? "number" : "" }, text)));
    }

    let filterText = "";
    function refilter(text) {
      if (text !== undefined) filterText = text;
      const shownRows = [];
      for (const entry of entries) {
        entry.tr.hidden = !entry.name.includes(filterText) || (visible ? !visible(entry.row) : false);
        if (!entry.tr.hidden) shownRows.push(entry.row);
      }
      if (footer) drawFooter(shownRows);
      return shownRows.length;
    }
    return {
      element: scrollBox(table), table, refilter,
      resort: () => { if (sortedBy >= 0) sort(); },
      relabel: (index, label) => { headings[index].label.textContent = label; headings[index].printed.textContent = label; },
    };
  }

  // A table whose caption counts its rows: "Units: 100" or "Units: 3 of
  // 100 shown". Returns {element, refilter(text) -> rows shown, ...}; with a
  // filter on, a table that shows nothing folds away.
  function countedTable(spec) {
    const count = el("span", { className: "count" });
    const table = sortableTable({ ...spec, caption: el("span", {}, spec.caption + ": ", count) });
    function refilter(text) {
      const shownCount = table.refilter(text);
      const total = spec.rows.length;
      count.textContent = shownCount === total ? String(total) : shownCount + " of " + total + " shown";
      table.element.hidden = shownCount === 0 && total > 0 && (text || "") !== "";
      return shownCount;
    }
    refilter("");
    return { ...table, refilter, total: spec.rows.length };
  }

  // A box a wide table scrolls in; one that does scroll (too wide for the
  // window) says so above the table, checked when it comes into view and
  // when the window changes size.
  const inView = new Set();
  const checkScrolling = (box) => box.classList.toggle("scrolls", box.scrollWidth > box.clientWidth + 1);
  let scrollWatch = null;
  function scrollBox(table) {
    const box = el("div", { className: "scroll" }, table);
    if (!scrollWatch && "IntersectionObserver" in window) {
      scrollWatch = new IntersectionObserver((seen) => {
        for (const entry of seen) {
          if (entry.isIntersecting) {
            inView.add(entry.target);
            checkScrolling(entry.target);
          } else {
            inView.delete(entry.target);
          }
        }
      });
      window.addEventListener("resize", () => inView.forEach(checkScrolling));
    }
    if (scrollWatch) scrollWatch.observe(box);
    return box;
  }

  // The first table of the page is where the skip link leads.
  function markFirstTable() {
    const first = document.querySelector("main table");
    if (first) first.id = "first-table";
  }

  return {
    pageData, shown, el, append, svg, signed, sum, plural, numberRuns, editionName, fieldsOf, codedOrder, lossOf,
    folded, pageHead, filterBox, filterStatus, toggle, scrollBox, sortableTable, countedTable, markFirstTable,
  };
})();
