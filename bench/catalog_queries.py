"""The three documented catalog queries (tools/README.md, "catalog") on a catalog of 100,000
generated logs: the schema is the command's own (made by `lasload catalog` on an empty folder),
the rows generated here (10 to 16 curves a log, of the usual families, depths in m or ft).

    /usr/bin/python3 bench/catalog_queries.py --exe build-rel/tools/lasload [--logs 100000]

Prints the median, min and max of --repeat runs of each query (after one that warms the page
cache); aim: each under 100 ms. --core pins the queries to one core: on a shared machine the same
process runs a query in 50 ms on a quiet core and in 100 ms on one another job is busy on.
"""

import argparse
import os
import random
import sqlite3
import statistics
import subprocess
import tempfile
import time

FAMILIES = [("GR", "GAPI", "gamma ray"), ("RHOB", "G/CC", "bulk density"),
            ("NPHI", "V/V", "neutron porosity"), ("DT", "US/F", "sonic"),
            ("ILD", "OHMM", "deep resistivity"), ("ILM", "OHMM", "medium resistivity"),
            ("SFLU", "OHMM", "shallow resistivity"), ("CALI", "IN", "caliper"),
            ("SP", "MV", "spontaneous potential"), ("PEF", "B/E", "photoelectric factor"),
            ("DRHO", "G/CC", None), ("TENS", "LBF", None), ("DPHI", "V/V", "density porosity"),
            ("SGR", "GAPI", "gamma ray"), ("BS", "IN", "bit size"), ("MSFL", "OHMM", "shallow resistivity")]

QUERIES = {
    "density and neutron over 1000-2000 m": """
SELECT w.file_id, w.well, f.path
FROM curves d JOIN wells w ON w.file_id = d.file_id JOIN files f ON f.id = w.file_id
WHERE d.family = 'bulk density'
  AND (d.first_depth <= 1000 AND d.last_depth >= 2000
       OR d.first_depth <= 1000 / 0.3048 AND d.last_depth >= 2000 / 0.3048)
  AND d.first_depth * (CASE w.depth_unit_normal WHEN 'ft' THEN 0.3048 ELSE 1 END) <= 1000
  AND d.last_depth * (CASE w.depth_unit_normal WHEN 'ft' THEN 0.3048 ELSE 1 END) >= 2000
  AND EXISTS (SELECT 1 FROM curves n WHERE n.family = 'neutron porosity' AND n.file_id = w.file_id
    AND n.first_depth * (CASE w.depth_unit_normal WHEN 'ft' THEN 0.3048 ELSE 1 END) <= 1000
    AND n.last_depth * (CASE w.depth_unit_normal WHEN 'ft' THEN 0.3048 ELSE 1 END) >= 2000)""",
    "gamma ray within a box": """
SELECT w.file_id, w.uwi, w.well, w.latitude, w.longitude FROM wells w
WHERE w.latitude BETWEEN 37 AND 38 AND w.longitude BETWEEN -102 AND -101
  AND EXISTS (SELECT 1 FROM curves c WHERE c.file_id = w.file_id AND c.family = 'gamma ray')""",
    "failures by first message": """
SELECT first_message, count(*) AS files, min(path) AS example FROM failures
GROUP BY first_message ORDER BY files DESC""",
}


def generate(db, logs, rng):
    con = sqlite3.connect(db)
    con.execute("PRAGMA journal_mode=WAL")
    files, wells, curves = [], [], []
    for i in range(1, logs + 1):
        failed = rng.random() < 0.03
        status = rng.choice(["stopped", "no-data-section", "file-error"]) if failed else "loaded"
        message = rng.choice(["Couldn't find a newline after '~A'", "no ~A section",
                              "There was a problem reading the depth line"]) if failed else None
        files.append((i, f"/archive/{i // 1000:03d}/{i:06d}.las", 20000, 0, "las", "lenient", "no",
                      1, 0, status, int(failed), message, None, None, None))
        feet = rng.random() < 0.5
        top = rng.uniform(100, 1500)
        base = top + rng.uniform(300, 3000)
        scale = 1 / 0.3048 if feet else 1
        wells.append((i, f"W-{i}", "ACME", "FIELD", None, "KANSAS", None, "US", f"15{i:010d}", None,
                      None, top * scale, base * scale, 0.5, -999.25, "FT" if feet else "M", 0, "",
                      "ft" if feet else "m", None, None, rng.uniform(30, 45), rng.uniform(-110, -90),
                      None, None, None, None, None, None, None, None, None, None, None, None, None))
        for idx, (mnem, unit, family) in enumerate(rng.sample(FAMILIES, rng.randint(10, 16)), 1):
            t = top + rng.uniform(0, 200)
            b = base - rng.uniform(0, 200)
            curves.append((i, idx, mnem, unit, None, mnem, 1000, 10, 0.0, 1.0, t * scale, b * scale,
                           "number", None, None, family, None, 990, 0.5, 0.1, 0.2, 0.5, 0.8))
    con.executemany(f"INSERT INTO files VALUES ({', '.join('?' * 15)})", files)
    con.executemany(f"INSERT INTO wells VALUES ({', '.join('?' * len(wells[0]))})", wells)
    con.executemany(f"INSERT INTO curves VALUES ({', '.join('?' * len(curves[0]))})", curves)
    con.commit()
    con.execute("ANALYZE")
    con.close()
    return len(curves)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--logs", type=int, default=100000)
    parser.add_argument("--core", type=int, help="pin the queries to this core")
    parser.add_argument("--repeat", type=int, default=11)
    parser.add_argument("--db", help="keep the generated catalog here, and use it if it is there")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        db = args.db or os.path.join(work, "catalog.sqlite")
        if not os.path.exists(db):
            os.mkdir(os.path.join(work, "empty"))
            subprocess.run([args.exe, "catalog", os.path.join(work, "empty"), "--db", db],
                           check=True, capture_output=True)
            n = generate(db, args.logs, random.Random(30))
            print(f"catalog: {args.logs} logs, {n} curves; nproc {os.cpu_count()}")
        if args.core is not None:
            os.sched_setaffinity(0, {args.core})
        con = sqlite3.connect(db)
        for name, sql in QUERIES.items():
            rows = len(con.execute(sql).fetchall())
            times = []
            for _ in range(args.repeat):
                start = time.perf_counter()
                con.execute(sql).fetchall()
                times.append(time.perf_counter() - start)
            print(f"| {name} | {rows} rows | {statistics.median(times) * 1000:.1f} ms "
                  f"(min {min(times) * 1000:.1f}, max {max(times) * 1000:.1f}) |")


if __name__ == "__main__":
    main()
