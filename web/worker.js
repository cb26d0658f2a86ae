// The page's worker: the library (lasload.js, lasload.wasm) runs here, off the page's thread.
// Messages in: {type: "open", name, bytes, profile} and {type: "download", what}; out: "stage",
// "opened", "download" (its bytes), "failed" (what failed, and why). Every failure here ends in
// a "failed", so that the page never shows a status its worker did not reach. Nothing here
// reaches the network once the module is loaded.
/* global importScripts, createLasload */
"use strict";
importScripts("lasload.js");

const ready = createLasload();
// What the worker is doing, for the page's word on a failure.
let doing = "reading the file";

function stage(text, during) {
  doing = during;
  postMessage({ type: "stage", text });
}

async function open(message) {
  const lib = await ready;
  // The file's own name, kept for the outputs that give it (as a file of a folder of its own
  // would be named); the module reads the bytes themselves, no file is made of them.
  const name = "/files/" + message.name.replace(/[/\\]/g, "_");
  stage("Reading the file…", "reading the file");
  const started = performance.now();
  const status = lib.open(name, new Uint8Array(message.bytes), message.profile);
  const parseMs = performance.now() - started;
  const result = { type: "opened", status, parseMs, problems: lib.problems(), failures: [] };
  result.json = JSON.parse(lib.json(false));
  result.items = JSON.parse(lib.headerItems());
  // A part that cannot be made (a string longer than the browser makes, memory it will not
  // give) leaves the others to show, its failure said with them.
  const part = (what, make) => {
    try {
      return make();
    } catch (error) {
      result.failures.push(what + " failed: " + reason(error));
      return null;
    }
  };
  if (result.json.format === "las3") {
    result.datasets = part("showing the data sets", () => JSON.parse(lib.json(true)).datasets);
  }
  stage("Checking the file…", "checking the file");
  let at = performance.now();
  result.check = part("checking the file", () => {
    const check = lib.checkJson();
    return check ? JSON.parse(check) : null;
  });
  result.checkMs = performance.now() - at;
  stage("Drawing the log…", "drawing the log");
  at = performance.now();
  result.plot = part("drawing the log", () => lib.plotPage());
  result.plotMs = performance.now() - at;
  postMessage(result);
}

// The download's bytes: written to a file of the module's in-memory file system (held outside
// its memory), read from it, and handed over to the page without a copy.
async function download(message) {
  const lib = await ready;
  const target = "/tmp/download";
  let bytes;
  try {
    bytes = lib.writeDownload(message.what, target) ? lib.FS.readFile(target) : new Uint8Array(0);
  } finally {
    try { lib.FS.unlink(target); } catch (e) { /* not written */ }
  }
  postMessage({ type: "download", what: message.what, bytes }, [bytes.buffer]);
}

// Why a call failed, in words: a RangeError is a string or an array longer than the browser makes.
function reason(error) {
  if (error instanceof RangeError) return "the browser cannot hold it (" + error.message + ")";
  return error instanceof Error ? error.message : String(error);
}

function failed(error) {
  postMessage({ type: "failed", during: doing, text: reason(error) });
}

onmessage = (event) => {
  const message = event.data;
  doing = message.type === "open" ? "reading the file" : "the " + message.what.toUpperCase() + " download";
  const work = message.type === "open" ? open(message) : download(message);
  work.catch(failed);
};
// What escapes a handler (a module that fails to load, an abort) reaches the page all the same.
self.addEventListener("error", (event) => { event.preventDefault(); failed(event.error || event.message); });
self.addEventListener("unhandledrejection", (event) => { event.preventDefault(); failed(event.reason); });
