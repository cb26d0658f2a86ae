#!/usr/bin/python3
"""The page in headless Chromium against the command, file by file.

    browser_test.py SITE_DIR LASLOAD FILE...

Serves the built page (scripts/web-build) and the files from a local server, opens the page in its
test mode for each file (?url=FILE&test=1), and compares what the page shows (the header tables,
the curves drawn, the data sets, the check's findings, which the page posts back to the server)
with `lasload json`, `lasload plot` and `lasload check --json` of the same file. Also asserts that
the page asked for nothing but its own files, the one file and the test's report.

Then a long log of its own (more samples than the plot has rows): its plot's read-out keeps the
plot's rows, the CSV its button downloads is the command's, and failures put into the worker's
module (a download, the drawing of the log, the read, each throwing the RangeError of a string
longer than the browser makes) each end in an error status. Screenshots of these pages, as a
user sees them, are left in SCREENSHOTS (default build-web/screenshots).
"""
import base64
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

TIMEOUT = 60


class Server(http.server.ThreadingHTTPServer):
    def __init__(self, root):
        self.root = root
        self.requests = []
        self.result = None
        self.posted = threading.Event()
        super().__init__(("127.0.0.1", 0), Handler)


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=args[2].root, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.server.requests.append(self.path.split("?")[0])
        super().do_GET()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        self.server.result = json.loads(self.rfile.read(length))
        self.server.requests.append("POST " + self.path)
        self.send_response(204)
        self.end_headers()
        self.server.posted.set()


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    return done.stdout


def page_url(server, name):
    return "http://127.0.0.1:%d/index.html?url=%s&test=1" % (server.server_address[1], name)


class Chromium:
    """Headless Chromium driven over its DevTools protocol on a pipe (--remote-debugging-pipe:
    JSON messages ending in a NUL, commands on its fd 3, answers on its fd 4)."""

    def __init__(self, profile_dir, downloads):
        to_browser, self._commands = os.pipe()
        self._answers, from_browser = os.pipe()

        def pipes():
            high = os.dup(to_browser), os.dup(from_browser)
            os.dup2(high[0], 3)
            os.dup2(high[1], 4)

        self.process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--hide-scrollbars", "--remote-debugging-pipe", "--user-data-dir=" + profile_dir,
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=False, preexec_fn=pipes)
        os.close(to_browser)
        os.close(from_browser)
        self._next = 0
        self._buffer = b""
        self.events = []
        self.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)

    def send(self, method, session=None, **params):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._commands, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read()
            if answer.get("id") == self._next:
                if "error" in answer:
                    raise AssertionError("%s: %s" % (method, answer["error"]))
                return answer["result"]
            self.events.append(answer)

    def _read(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._answers, 1 << 16)
            if not chunk:
                raise AssertionError("the browser ended")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def open(self, url):
        """A new page at 1200 by 900 showing url; its session, and its worker's once it runs."""
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        session = self.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.send("Emulation.setDeviceMetricsOverride", session, width=1200, height=900,
                  deviceScaleFactor=1, mobile=False)
        self.send("Target.setAutoAttach", session, autoAttach=True, waitForDebuggerOnStart=False,
                  flatten=True)
        self.send("Page.navigate", session, url=url)
        return session

    def worker(self):
        """The session of the last worker attached to."""
        self.send("Browser.getVersion")  # the events sent so far read
        sessions = [e["params"]["sessionId"] for e in self.events
                    if e.get("method") == "Target.attachedToTarget"
                    and e["params"]["targetInfo"]["type"] == "worker"]
        return sessions[-1] if sessions else None

    def evaluate(self, session, expression):
        return self.send("Runtime.evaluate", session, expression=expression, awaitPromise=True,
                         returnByValue=True)["result"].get("value")

    def screenshot(self, session, path):
        data = self.send("Page.captureScreenshot", session, format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def close(self):
        self.process.terminate()
        self.process.wait()


def page_result(server, browser, name):
    """What the page posts to the test's server once it has shown the file, and its session."""
    server.result = None
    server.posted.clear()
    server.requests.clear()
    session = browser.open(page_url(server, name))
    if not server.posted.wait(TIMEOUT):
        raise AssertionError("%s: the page reported nothing in %d s" % (name, TIMEOUT))
    return server.result, session


def compare(name, path, page, lasload, requests):
    problems = []

    def expect(what, got, wanted):
        if got != wanted:
            problems.append("%s: %s: page %r, command %r" % (name, what, got, wanted))

    if "failed" in page:
        return ["%s: the page failed: %s" % (name, page["failed"])]
    doc = json.loads(run([lasload, "json", "--no-values", path]))
    expect("status", page["status"], doc["status"])
    curves = [[c["mnem"], c["unit"], c["desc"]] for c in doc["well"]["curves"]]
    expect("~C table", page["curves"], curves)
    header = page["header"]
    shown = {m for rows in header.values() for m, _, _ in rows}
    items = [i["mnem"] for i in doc["well"]["info"] + doc["well"]["params"]]
    expect("header items missing", sorted(set(items) - shown), [])
    with tempfile.NamedTemporaryFile(suffix=".html") as plot:
        run([lasload, "plot", "-o", plot.name, path])
        drawn = open(plot.name, encoding="utf-8", errors="replace").read().count('<path class="curve"')
    expect("curves drawn", page["curvesDrawn"], drawn)
    sets = [{"name": s["name"], "rows": min(s["rows"], 1000)} for s in doc.get("datasets", [])]
    expect("data sets", page["datasets"], sets)
    check = json.loads(run([lasload, "check", "--json", path]))
    expect("findings' lines", page["findings"], [f["line"] for f in check["findings"]])
    versions = [v.split()[0] for m, _, v in header.get("V", []) if m == "VERS" and v.split()]
    expect("~V VERS", [float(v) for v in versions[:1]], [float(check["version"])])
    expect("findings' count", len(page["findings"]), check["errors"] + check["warnings"])
    own = {"/index.html", "/viewer.css", "/app.js", "/worker.js", "/lasload.js", "/lasload.wasm",
           "/favicon.ico", "/" + name, "POST /test-result"}
    expect("requests beyond the page's own", sorted(set(requests) - own), [])
    return problems


# The long log: more samples than the page's plot has rows (8 a pixel, 2400 pixels at most).
LONG_ROWS = 30000
PLOT_ROWS = 8 * 2400 + 2


def long_log():
    lines = ["~VERSION INFORMATION", " VERS. 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
             " WRAP. NO : ONE LINE PER DEPTH STEP", "~WELL INFORMATION",
             " STRT.M 1000.0 : START", " STOP.M %.1f : STOP" % (1000 + 0.5 * (LONG_ROWS - 1)),
             " STEP.M 0.5 : STEP", " NULL. -999.25 : NULL", " WELL. LONG 1 : WELL",
             "~CURVE INFORMATION", " DEPT.M : DEPTH", " GR .GAPI : GAMMA RAY", " ILD .OHMM : DEEP",
             "~A"]
    lines += ["%.1f %d %.2f" % (1000 + 0.5 * i, 20 + i % 97, 1 + (i % 13) / 4) for i in range(LONG_ROWS)]
    return "\n".join(lines) + "\n"


def click(browser, session, selector):
    return lambda: browser.evaluate(session, "document.querySelector(%s).click()" % json.dumps(selector))


def shows_an_error(browser, session, name, what, act):
    """A problem unless, once act has run, the page shows a failure of what as an error status
    (within the test's time)."""
    act()
    expression = "(({className, textContent}) => [className, textContent])(document.getElementById('status'))"
    deadline = time.monotonic() + TIMEOUT
    while True:
        kind, text = browser.evaluate(session, expression)
        if kind == "error" and (what + " failed").lower() in text.lower():
            return []
        if time.monotonic() > deadline:
            return ["%s: a failure of %s shows %r (%s), not an error status" % (name, what, text, kind)]
        time.sleep(0.1)


# The failure a string longer than the browser makes throws, put in the worker's module.
def failing(call):
    return ("ready.then((lib) => { lib.%s = () => { throw new RangeError('Invalid string length'); }; })"
            % call)


def long_log_checks(server, browser, root, lasload, downloads, shots):
    """The long log: bounded plot data, the CSV download as a user clicks it, and failures of
    the worker's (a download, the drawing of the log) each shown as an error."""
    name, path = "long.las", os.path.join(root, "long.las")
    with open(path, "w") as out:
        out.write(long_log())
    page, session = page_result(server, browser, name)
    problems = compare(name, path, page, lasload, list(server.requests))
    if problems:
        return problems
    # The samples the plot frame's page carries for its read-out.
    samples = browser.evaluate(session, "JSON.parse(new DOMParser().parseFromString("
                               "document.getElementById('plot-frame').srcdoc, 'text/html')"
                               ".getElementById('plot-data').textContent).depths.length")
    if not 0 < samples <= PLOT_ROWS < LONG_ROWS:
        problems.append("%s: the plot's read-out holds %d samples of %d, not at most %d" %
                        (name, samples, LONG_ROWS, PLOT_ROWS))
    click(browser, session, "[data-download=csv]")()
    wanted = subprocess.run([lasload, "csv", path], capture_output=True).stdout
    saved = os.path.join(downloads, "long.csv")
    for _ in range(TIMEOUT * 10):
        if os.path.exists(saved) and os.path.getsize(saved) == len(wanted):
            break
        time.sleep(0.1)
    got = open(saved, "rb").read() if os.path.exists(saved) else b""
    if got != wanted:
        problems.append("%s: the CSV download (%d bytes) is not the command's (%d bytes)" %
                        (name, len(got), len(wanted)))
    # The log plot's tab, as a user looks at it.
    click(browser, session, "[data-tab=plot]")()
    time.sleep(0.5)
    browser.screenshot(session, os.path.join(shots, "long.png"))

    # A download the module cannot write (its file a folder): the C++ exception's message shown.
    worker = browser.worker()
    status = "document.getElementById('status')"
    browser.evaluate(worker, "ready.then((lib) => { lib.FS.mkdir('/tmp/download'); })")
    problems += shows_an_error(browser, session, name, "the CSV download",
                               click(browser, session, "[data-download=csv]"))
    text = browser.evaluate(session, status + ".textContent")
    if "/tmp/download" not in text or "directory" not in text.lower():
        problems.append("%s: a download the module cannot write says %r" % (name, text))
    browser.evaluate(worker, "ready.then((lib) => { lib.FS.rmdir('/tmp/download'); })")
    browser.evaluate(session, status + ".className = ''")  # so that the next failure is seen anew
    # One that throws as a string longer than the browser makes does.
    browser.evaluate(worker, failing("writeDownload"))
    problems += shows_an_error(browser, session, name, "the CSV download",
                               click(browser, session, "[data-download=csv]"))
    browser.screenshot(session, os.path.join(shots, "long-failed-download.png"))

    # The file read again (under another profile): a log that cannot be drawn leaves the rest
    # shown; a file that cannot be read leaves nothing of the one before.
    for call, what, tabs, shot in (("plotPage", "drawing the log", False, "long-failed-plot.png"),
                                   ("open", "reading the file", True, "long-failed-read.png")):
        browser.evaluate(worker, failing(call))
        profile = "standard" if call == "plotPage" else "design"
        problems += shows_an_error(browser, session, name, what, lambda: browser.evaluate(
            session, "{ const p = document.getElementById('profile'); p.value = '%s';"
            " p.dispatchEvent(new Event('change')); }" % profile))
        if browser.evaluate(session, "document.getElementById('tabs').hidden") != tabs:
            problems.append("%s: after a failure of %s the tabs are %s" %
                            (name, what, "hidden" if not tabs else "shown"))
        browser.screenshot(session, os.path.join(shots, shot))
    return problems


def main():
    site, lasload, files = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    shots = os.path.abspath(os.environ.get("SCREENSHOTS", "build-web/screenshots"))
    os.makedirs(shots, exist_ok=True)
    root = tempfile.mkdtemp(prefix="lasload-web-")
    browser = None
    try:
        for f in os.listdir(site):
            shutil.copy(os.path.join(site, f), root)
        for f in files:
            shutil.copy(f, root)
        server = Server(root)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        downloads = os.path.join(root, "downloads")
        os.mkdir(downloads)
        browser = Chromium(os.path.join(root, "profile"), downloads)
        passed = failed = 0

        def tell(name, problems, what):
            nonlocal passed, failed
            for p in problems:
                print("FAIL " + p)
            print("%s %s (%s)" % ("ok  " if not problems else "FAIL", name, what))
            passed, failed = passed + (not problems), failed + bool(problems)

        for f in files:
            name = os.path.basename(f)
            page, _ = page_result(server, browser, name)
            tell(name, compare(name, f, page, lasload, list(server.requests)),
                 "the page parsed it in %.1f ms" % page.get("parseMs", 0))
        tell("long.las", long_log_checks(server, browser, root, lasload, downloads, shots),
             "bounded plot data, the CSV download, failures shown; screenshots in " + shots)
        server.shutdown()
        print("%d passed, %d failed" % (passed, failed))
        return 1 if failed else 0
    finally:
        if browser:
            browser.close()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
