#!/usr/bin/python3
"""The page in headless Chromium against the command, file by file.

    browser_test.py SITE_DIR LASLOAD FILE...

Serves the built page (scripts/web-build) and the files from a local server, opens the page in its
test mode for each file (?url=FILE&test=1), and compares what the page shows (the header tables,
the curves drawn, the data sets, the check's findings, which the page posts back to the server)
with `lasload json`, `lasload plot` and `lasload check --json` of the same file. Also asserts that
the page asked for nothing but its own files, the one file and the test's report.
"""
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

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


def page_result(server, name, profile_dir):
    server.result = None
    server.posted.clear()
    server.requests.clear()
    url = "http://127.0.0.1:%d/index.html?url=%s&test=1" % (server.server_address[1], name)
    browser = subprocess.Popen(
        ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--user-data-dir=" + profile_dir, url],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not server.posted.wait(TIMEOUT):
            raise AssertionError("%s: the page reported nothing in %d s" % (name, TIMEOUT))
    finally:
        browser.terminate()
        browser.wait()
    return server.result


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


def main():
    site, lasload, files = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    root = tempfile.mkdtemp(prefix="lasload-web-")
    try:
        for f in os.listdir(site):
            shutil.copy(os.path.join(site, f), root)
        for f in files:
            shutil.copy(f, root)
        server = Server(root)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        passed = failed = 0
        for f in files:
            name = os.path.basename(f)
            page = page_result(server, name, os.path.join(root, "profile"))
            problems = compare(name, f, page, lasload, list(server.requests))
            for p in problems:
                print("FAIL " + p)
            print("%s %s (the page parsed it in %.1f ms)" %
                  ("ok  " if not problems else "FAIL", name, page.get("parseMs", 0)))
            passed, failed = passed + (not problems), failed + bool(problems)
        server.shutdown()
        print("%d passed, %d failed" % (passed, failed))
        return 1 if failed else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
