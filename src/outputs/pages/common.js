// What every page's script shares: reading the page's data, making
// elements, and tables whose headings sort and whose rows a filter narrows.
// Every text that comes from a saved game enters the page as a text node
// (textContent, createTextNode), never as markup.
"use strict";

const KM = (() => {
  // The command's JSON document, held by the page as data.
  function pageData() {
    return JSON.parse(document.getElementById("page-data").textContent);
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
      parent.append(child instanceof Node ? child : document.createTextNode(String(child)));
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

  function plural(count, one, many) {
    return count + " " + (count === 1 ? one : many);
  }

  // The page's heading bar.
  function pageHead(title, ...lines) {
    document.title = title;
    return el("header", { className: "page-head" }, el("h1", {}, title), lines.map((line) => el("p", {}, line)));
  }

  // A filter box: calls onChange with the text typed, lower case.
  function filterBox(onChange) {
    const input = el("input", { type: "search", id: "name-filter", placeholder: "part of a name", autocomplete: "off" });
    input.addEventListener("input", () => onChange(input.value.trim().toLowerCase()));
    return el("label", { htmlFor: "name-filter", className: "filter" }, "Filter by name: ", input);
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

  // A table of rows. columns: [{label, cell(row) -> text or node,
  // value(row) -> what it sorts by when not the cell, numeric (right
  // aligned)}]; a click on a heading sorts by it (numbers as numbers), a
  // second click reverses. name(row) is what
  // the filter matches; visible(row) may hide rows besides (a switch).
  // footer: the cells of a totals row, or none. Returns the table and
  // refilter(text), which applies the filter and returns the rows shown.
  function sortableTable({ caption, columns, rows, name, visible, footer, rowClass }) {
    const headings = columns.map((column) => {
      const mark = el("span", { className: "mark" }, "");
      const button = el("button", { type: "button" }, column.label, mark);
      const th = el("th", { scope: "col", className: "sortable" + (column.numeric ? " number" : "") }, button);
      return { th, button, mark };
    });
    const tbody = el("tbody");
    // Rows made directly (a page may hold 80,000 of them): a cell's text set
    // as its textContent, a node put in as it is.
    const cellClasses = columns.map((column) => ((column.numeric ? "number " : "") + (column.className || "")).trim());
    const entries = rows.map((row, order) => {
      const tr = document.createElement("tr");
      if (rowClass) tr.className = rowClass(row);
      columns.forEach((column, i) => {
        const td = document.createElement("td");
        if (cellClasses[i]) td.className = cellClasses[i];
        const content = column.cell(row);
        if (content instanceof Node) td.append(content);
        else td.textContent = String(content);
        tr.append(td);
      });
      return { row, order, tr, name: name(row).toLowerCase() };
    });
    tbody.append(...entries.map((entry) => entry.tr));

    let sortedBy = -1;
    let direction = 1;
    function sortBy(index) {
      direction = sortedBy === index ? -direction : 1;
      sortedBy = index;
      const column = columns[index];
      const value = column.value || column.cell;
      entries.sort((a, b) => direction * compareValues(value(a.row), value(b.row)) || a.order - b.order);
      tbody.append(...entries.map((entry) => entry.tr));
      headings.forEach((heading, i) => {
        heading.th.setAttribute("aria-sort", i === index ? (direction > 0 ? "ascending" : "descending") : "none");
        heading.mark.textContent = i === index ? (direction > 0 ? "\u25b2" : "\u25bc") : "";
      });
    }
    headings.forEach((heading, index) => heading.button.addEventListener("click", () => sortBy(index)));

    const table = el("table", {},
      caption ? el("caption", {}, caption) : null,
      el("thead", {}, el("tr", {}, headings.map((heading) => heading.th))),
      tbody,
      footer ? el("tfoot", {}, el("tr", {}, footer.map((text, i) =>
        el("td", { className: columns[i] && columns[i].numeric ? "number" : "" }, text)))) : null);

    let filterText = "";
    function refilter(text) {
      if (text !== undefined) filterText = text;
      let shown = 0;
      for (const entry of entries) {
        entry.tr.hidden = !entry.name.includes(filterText) || (visible ? !visible(entry.row) : false);
        if (!entry.tr.hidden) shown += 1;
      }
      return shown;
    }
    return { element: el("div", { className: "scroll" }, table), refilter };
  }

  // A table whose caption counts its rows: "Units: 100" or "Units: 3 of
  // 100 shown". Returns {element, refilter(text)}.
  function countedTable(spec) {
    const count = el("span", { className: "count" });
    const table = sortableTable({ ...spec, caption: el("span", {}, spec.caption + ": ", count) });
    function refilter(text) {
      const shown = table.refilter(text);
      const total = spec.rows.length;
      count.textContent = shown === total ? String(total) : shown + " of " + total + " shown";
    }
    refilter("");
    return { element: table.element, refilter };
  }

  return { pageData, el, append, svg, signed, sum, plural, pageHead, filterBox, toggle, sortableTable, countedTable };
})();
