// The page: picks or receives a file, hands its bytes to the worker (worker.js), which runs the
// library, and shows what comes back. Nothing leaves the machine: the only requests are the
// page's own files and, with ?url=, the one file the page's server holds.
"use strict";

const worker = new Worker("worker.js");
const params = new URLSearchParams(location.search);
const testMode = params.has("test");
const $ = (id) => document.getElementById(id);
// Above this a file shows its progress while it is read.
const kLargeFile = 4 * 1024 * 1024;
let current = null; // {name, bytes, lines}

const kStatusText = {
  "loaded": ["", "Loaded"],
  "loaded-with-errors": ["warning", "Loaded with errors: some values could not be read and are null or left out"],
  "incomplete": ["warning", "Incomplete: the data ran out before every sample the header promises; what was read is shown"],
  "stopped": ["warning", "Stopped: the reader stopped at a line it could not take; the samples before it are shown"],
  "no-data-section": ["warning", "No data section: the file has no ~A (or ~B) section, so there is no log to draw"],
  "file-error": ["error", "The file could not be read"],
};

function el(tag, attrs, ...children) {
  const node = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) node.setAttribute(k, v);
  for (const c of children) node.append(c === null || c === undefined ? "" : c);
  return node;
}

function setStatus(kind, text) {
  const status = $("status");
  status.className = kind;
  status.textContent = text;
}

function table(caption, heads, rows) {
  const t = el("table", {}, el("caption", {}, caption));
  t.append(el("tr", {}, ...heads.map((h) => el("th", {}, h))));
  for (const row of rows) {
    t.append(el("tr", {}, ...row.map((c) => el("td", typeof c === "number" ? { class: "number" } : {}, String(c)))));
  }
  return t;
}

// ~V, ~W, ~C, ~P and every other header section as the file gives them.
function showHeader(result) {
  const root = $("header");
  root.replaceChildren();
  const sections = new Map();
  for (const item of result.items) {
    if (!sections.has(item.section)) sections.set(item.section, []);
    sections.get(item.section).push([item.mnem, item.unit, item.value, item.desc]);
  }
  const named = { V: "~Version", W: "~Well", P: "~Parameter", O: "~Other" };
  const order = ["V", "W"];
  for (const [letter, rows] of sections) {
    if (!order.includes(letter)) order.push(letter);
  }
  for (const letter of order) {
    const rows = sections.get(letter);
    if (rows) root.append(table(named[letter] || "~" + letter, ["Mnemonic", "Unit", "Value", "Description"], rows));
    if (letter === "W") root.append(curveTable(result.json));
  }
}

function curveTable(json) {
  const rows = ((json.well && json.well.curves) || []).map((c) => [c.mnem, c.unit, c.desc, c.kind || "",
    c.num_samples, c.nulls, c.min === undefined ? "" : c.min, c.max === undefined ? "" : c.max]);
  const t = table("~Curve", ["Mnemonic", "Unit", "Description", "Kind", "Samples", "Nulls", "Min", "Max"], rows);
  t.id = "curve-table";
  return t;
}

// Each LAS 3.0 data set: its parameters, then its rows (the first thousand).
function showDataSets(result) {
  const root = $("datasets");
  root.replaceChildren();
  const sets = result.datasets || [];
  if (result.datasets === null) root.append(el("p", {}, "The data sets could not be shown."));
  else if (sets.length === 0) root.append(el("p", {}, "Data sets are a LAS 3.0 matter: this file has none."));
  for (const set of sets) {
    root.append(el("h3", {}, set.name + " (" + set.rows + " rows, line " + set.line + ")"));
    if (set.parameters.length) {
      root.append(table("Parameters", ["Mnemonic", "Unit", "Value", "Description"],
        set.parameters.map((p) => [p.mnem, p.unit, p.value, p.desc])));
    }
    const heads = set.columns.map((c) => c.mnem + (c.unit ? " (" + c.unit + ")" : ""));
    const rows = [];
    const shown = Math.min(set.rows, 1000);
    for (let r = 0; r < shown; ++r) rows.push(set.columns.map((c) => cell(c.values ? c.values[r] : "")));
    const t = table(shown < set.rows ? "The first " + shown + " rows" : "Rows", heads, rows);
    t.className = "dataset";
    t.dataset.name = set.name;
    root.append(t);
  }
}

function cell(v) {
  if (v === null || v === undefined) return "";
  return Array.isArray(v) ? v.map(cell).join(" ") : v;
}

function lines() {
  if (!current.lines) current.lines = new TextDecoder("windows-1252").decode(current.bytes).split(/\r\n|\n|\r/);
  return current.lines;
}

// The line a finding names, with two lines either side.
function showLine(n) {
  const all = lines();
  const view = $("line-view");
  view.replaceChildren();
  for (let i = Math.max(1, n - 2); i <= Math.min(all.length, n + 2); ++i) {
    const text = String(i).padStart(6) + "  " + all[i - 1];
    view.append(i === n ? el("span", { class: "here" }, text) : text + "\n");
  }
  view.hidden = false;
}

function showFindings(result) {
  const root = $("finding-list");
  root.replaceChildren();
  $("line-view").hidden = true;
  const check = result.check;
  if (!check) {
    root.append(el("p", {}, "The check could not read the file."));
    return;
  }
  root.append(el("p", {}, (check.conforms ? "Conforms to" : "Does not conform to") + " LAS " + check.version +
    ": " + check.errors + " errors, " + check.warnings + " warnings."));
  for (const f of check.findings) {
    const row = el("div", { class: "finding", "data-line": f.line },
      "Line " + f.line + ": ", el("span", { class: f.severity }, f.severity), " " + f.rule + ": " + f.message);
    row.addEventListener("click", () => showLine(f.line));
    root.append(row);
  }
}

function statusLine(result) {
  const [kind, text] = kStatusText[result.status] || ["error", result.status];
  const json = result.json;
  // No header item, no curve and no data section: whatever the file is, it is no LAS file.
  if (result.status === "no-data-section" && result.items.length === 0 && !(json.well && json.well.curves.length))
    return ["error", "Not a LAS file: it has no ~Version, ~Well or ~Curve section and no data section"];
  const samples = json.well ? json.well.num_samples : 0;
  const curves = json.well ? json.well.curves.length : 0;
  const problems = result.problems.trim();
  return [kind, text + " (" + curves + " curves, " + samples + " samples, profile " + json.profile + ")" +
    (problems ? ": " + problems : "") + "."];
}

function showResult(result) {
  $("progress").hidden = true;
  const [kind, text] = statusLine(result);
  // A part that could not be made is the news; how the file read follows it.
  if (result.failures.length) setStatus("error", current.name + ": " + result.failures.join("; ") + ". The file itself: " + text);
  else setStatus(kind, current.name + ": " + text);
  showHeader(result);
  showDataSets(result);
  showFindings(result);
  const drawn = result.plot !== null;
  $("plot-frame").srcdoc = result.plot || "<p style='font-family:sans-serif'>" +
    (drawn ? "No samples to draw." : "The log could not be drawn.") + "</p>";
  $("tabs").hidden = false;
  const tab = document.querySelector("[data-tab].active").dataset.tab;
  for (const section of document.querySelectorAll(".tab")) section.hidden = section.id !== tab;
  const samples = result.plot || !drawn;
  for (const b of document.querySelectorAll("[data-download]")) b.disabled = b.dataset.download !== "json" && !samples;
  if (testMode) writeTestResult(result);
}

// What the browser test compares with the command's outputs of the same file.
function writeTestResult(result) {
  const plot = new DOMParser().parseFromString(result.plot || "", "text/html");
  const tables = {};
  for (const item of result.items) (tables[item.section] = tables[item.section] || []).push([item.mnem, item.unit, item.value]);
  const curveRows = [...document.querySelectorAll("#curve-table tr")].slice(1).map((tr) => [...tr.cells].slice(0, 3).map((c) => c.textContent));
  const out = {
    status: result.status, parseMs: result.parseMs, checkMs: result.checkMs, plotMs: result.plotMs, header: tables, curves: curveRows,
    curvesDrawn: plot.querySelectorAll("path.curve").length,
    datasets: [...document.querySelectorAll("table.dataset")].map((t) => ({ name: t.dataset.name, rows: t.rows.length - 1 })),
    findings: [...document.querySelectorAll(".finding")].map((f) => Number(f.dataset.line)),
  };
  reportTest(out);
}

// The test mode's one request after a load: what the page shows, to the test's own server.
function reportTest(out) {
  $("test-result").textContent = JSON.stringify(out);
  $("test-result").hidden = false;
  fetch("test-result", { method: "POST", body: JSON.stringify(out) });
}

function download(what, bytes) {
  const base = current.name.replace(/\.[^.]*$/, "");
  const names = { json: base + ".json", csv: base + ".csv", las: base + "-converted.las" };
  const types = { json: "application/json", csv: "text/csv", las: "text/plain" };
  if (!bytes.length) {
    setStatus("warning", "Nothing to write as " + what.toUpperCase() + ": the load read no samples.");
    return;
  }
  const url = URL.createObjectURL(new Blob([bytes], { type: types[what] }));
  const a = el("a", { href: url, download: names[what] });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// A failure of the worker's, whatever it was doing: an error status, never the last one shown.
// A file that could not be read leaves no tabs of the one before.
function workerFailed(during, text) {
  $("progress").hidden = true;
  if (!during.endsWith("download")) {
    $("tabs").hidden = true;
    for (const section of document.querySelectorAll(".tab")) section.hidden = true;
    for (const id of ["header", "datasets", "finding-list"]) $(id).replaceChildren();
    $("plot-frame").srcdoc = "";
    for (const b of document.querySelectorAll("[data-download]")) b.disabled = true;
  }
  setStatus("error", (current ? current.name + ": " : "") + during + " failed: " + text + ".");
  if (testMode && !during.endsWith("download")) reportTest({ failed: text });
}

function handle(m) {
  if (m.type === "stage") setStatus("", current.name + ": " + m.text);
  else if (m.type === "opened") showResult(m);
  else if (m.type === "download") download(m.what, m.bytes);
  else if (m.type === "failed") workerFailed(m.during, m.text);
}

worker.onmessage = (event) => {
  // What the worker gave may fail to show (a page too large for the frame): said as a failure.
  try {
    handle(event.data);
  } catch (error) {
    const what = event.data.type === "download" ? "the " + event.data.what.toUpperCase() + " download" : "showing the file";
    workerFailed(what, error instanceof RangeError ? "the browser cannot hold it (" + error.message + ")" : String(error.message || error));
  }
};
// The worker's own end (its module would not load, a message it could not take).
worker.onerror = (event) => {
  event.preventDefault();
  workerFailed("the page's reader", event.message || "it stopped");
};
worker.onmessageerror = () => workerFailed("the page's reader", "a message it sent could not be read");

function openBytes(name, bytes) {
  current = { name, bytes, lines: null };
  const copy = bytes.slice().buffer;
  worker.postMessage({ type: "open", name, bytes: copy, profile: $("profile").value }, [copy]);
}

// The file's bytes, with the share read shown for a large one.
async function readWithProgress(size, stream, name) {
  const progress = $("progress");
  progress.hidden = size < kLargeFile;
  progress.max = size || 1;
  const bytes = new Uint8Array(size);
  const reader = stream.getReader();
  let at = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    bytes.set(value, at);
    at += value.length;
    progress.value = at;
    setStatus("", name + ": " + Math.round(at / 1048576) + " of " + Math.round(size / 1048576) + " MB read…");
  }
  progress.removeAttribute("value");
  return bytes.subarray(0, at);
}

async function openFile(file) {
  setStatus("", file.name + ": reading…");
  current = { name: file.name };
  openBytes(file.name, await readWithProgress(file.size, file.stream(), file.name));
}

async function openUrl(url) {
  const name = decodeURIComponent(url.split("/").pop() || url);
  current = { name };
  setStatus("", name + ": fetching…");
  const response = await fetch(url);
  if (!response.ok) throw new Error(response.status + " " + response.statusText);
  const bytes = new Uint8Array(await response.arrayBuffer());
  openBytes(name, bytes);
}

function failed(error) {
  setStatus("error", (current ? current.name + ": " : "") + "could not be opened: " + error.message);
  if (testMode) reportTest({ failed: error.message });
}

$("file").addEventListener("change", (e) => e.target.files[0] && openFile(e.target.files[0]).catch(failed));
const drop = $("drop");
for (const name of ["dragenter", "dragover"]) {
  document.addEventListener(name, (e) => { e.preventDefault(); drop.classList.add("over"); });
}
document.addEventListener("dragleave", () => drop.classList.remove("over"));
document.addEventListener("drop", (e) => {
  e.preventDefault();
  drop.classList.remove("over");
  if (e.dataTransfer.files[0]) openFile(e.dataTransfer.files[0]).catch(failed);
});
$("profile").addEventListener("change", () => current && current.bytes && openBytes(current.name, current.bytes));
for (const b of document.querySelectorAll("[data-download]")) {
  b.addEventListener("click", () => worker.postMessage({ type: "download", what: b.dataset.download }));
}
for (const b of document.querySelectorAll("[data-tab]")) {
  b.addEventListener("click", () => {
    for (const other of document.querySelectorAll("[data-tab]")) other.classList.toggle("active", other === b);
    for (const tab of document.querySelectorAll(".tab")) tab.hidden = tab.id !== b.dataset.tab;
  });
}
if (params.get("profile")) $("profile").value = params.get("profile");
if (params.get("url")) openUrl(params.get("url")).catch(failed);
