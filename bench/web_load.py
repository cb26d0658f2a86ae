#!/usr/bin/python3
"""The page's parse of a 20 MB LAS 2.0 file in headless Chromium, beside the command's.

    bench/web_load.py SITE_DIR LASLOAD [RUNS]

Writes a LAS 2.0 file of about 20 MB (8 curves of four decimals), opens it RUNS times (default 5)
in the built page (scripts/web-build) through the browser test's server, and prints the medians
of the worker's parse (the library's load alone), its check and its plot page, beside the median
wall time of `lasload json` (with and without values, and on one thread) of the same file; then
the page's files' sizes gzipped. A benchmark, not a test: it asserts nothing.
"""
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402

SAMPLES = 264000


def write_las(path):
    with open(path, "w") as out:
        out.write("~Version\n VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
                  " WRAP.    NO : ONE LINE PER DEPTH STEP\n~Well\n")
        out.write(" STRT.M 1000.0000 :\n STOP.M %.4f :\n STEP.M 0.1250 :\n NULL. -999.25 :\n"
                  % (1000 + (SAMPLES - 1) * 0.125))
        out.write(" WELL. BENCH 1 : WELL\n~Curve\n DEPT.M : DEPTH\n")
        names = ["GR.GAPI", "RHOB.G/C3", "NPHI.V/V", "DT.US/F", "ILD.OHMM", "CALI.IN", "SP.MV"]
        for n in names:
            out.write(" %s : %s\n" % (n, n.split(".")[0]))
        out.write("~A\n")
        for i in range(SAMPLES):
            d = 1000 + i * 0.125
            out.write("%10.4f %9.4f %7.4f %7.4f %9.4f %9.4f %8.4f %9.4f\n" % (
                d, 50 + (i * 7 % 1000) / 10.0, 2.2 + (i % 50) / 100.0, 0.1 + (i % 30) / 100.0,
                80 + (i % 400) / 10.0, 1 + (i % 900) / 10.0, 8 + (i % 20) / 10.0,
                -50 + (i % 100) / 2.0))


def wall(command):
    started = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - started


def main():
    site, lasload = sys.argv[1], os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    root = tempfile.mkdtemp(prefix="lasload-web-bench-")
    for f in os.listdir(site):
        os.symlink(os.path.abspath(os.path.join(site, f)), os.path.join(root, f))
    las = os.path.join(root, "bench20.las")
    write_las(las)
    print("file: %.1f MB, %d samples of 8 curves" % (os.path.getsize(las) / 1e6, SAMPLES))
    server = browser_test.Server(root)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    pages = [browser_test.page_result(server, "bench20.las", os.path.join(root, "profile"))
             for _ in range(runs)]
    server.shutdown()
    for key in ("parseMs", "checkMs", "plotMs"):
        values = [p[key] for p in pages]
        print("page %-8s median %7.1f ms  (runs: %s)" % (key[:-2], statistics.median(values),
                                                       " ".join("%.0f" % v for v in values)))
    for label, extra in (("json", []), ("json --no-values", ["--no-values"]),
                         ("json --no-values --threads 1", ["--no-values", "--threads", "1"])):
        times = [wall([lasload, "json"] + extra + [las]) for _ in range(runs)]
        print("native %-28s median %7.1f ms" % (label, 1000 * statistics.median(times)))
    total = 0
    for f in sorted(os.listdir(site)):
        with open(os.path.join(site, f), "rb") as data:
            size = len(gzip.compress(data.read(), 9))
        total += size
        print("gzip -9 %-14s %8d bytes" % (f, size))
    print("gzip -9 total          %8d bytes" % total)


if __name__ == "__main__":
    main()
