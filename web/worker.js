// The page's worker: the library (lasload.js, lasload.wasm) runs here, off the page's thread.
// Messages in: {type: "open", name, bytes, profile} and {type: "download", what}; out: "stage",
// "opened", "download", "failed". Nothing here reaches the network once the module is loaded.
/* global importScripts, createLasload */
"use strict";
importScripts("lasload.js");

const ready = createLasload();
let path = null;

function stage(text) {
  postMessage({ type: "stage", text });
}

async function open(message) {
  const lib = await ready;
  if (path) lib.FS.unlink(path);
  // The file's own name, kept for the outputs that give it; a folder of its own keeps it apart.
  try { lib.FS.mkdir("/files"); } catch (e) { /* already there */ }
  path = "/files/" + message.name.replace(/[/\\]/g, "_");
  lib.FS.writeFile(path, new Uint8Array(message.bytes));
  stage("Reading the file…");
  const started = performance.now();
  const status = lib.open(path, message.profile);
  const parseMs = performance.now() - started;
  const result = { type: "opened", status, parseMs, problems: lib.problems() };
  result.json = JSON.parse(lib.json(false));
  result.items = JSON.parse(lib.headerItems());
  if (result.json.format === "las3") result.datasets = JSON.parse(lib.json(true)).datasets;
  stage("Checking the file…");
  let at = performance.now();
  const check = lib.checkJson();
  result.check = check ? JSON.parse(check) : null;
  result.checkMs = performance.now() - at;
  stage("Drawing the log…");
  at = performance.now();
  result.plot = lib.plotPage();
  result.plotMs = performance.now() - at;
  postMessage(result);
}

function download(what) {
  ready.then((lib) => {
    const text = what === "json" ? lib.json(true) : what === "csv" ? lib.csv() : lib.convertedLas();
    postMessage({ type: "download", what, text });
  });
}

onmessage = (event) => {
  const message = event.data;
  const work = message.type === "open" ? open(message) : Promise.resolve(download(message.what));
  work.catch((error) => postMessage({ type: "failed", text: String(error) }));
};
