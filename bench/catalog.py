"""Header-only catalog throughput: `lasload catalog --jobs 1` and `--jobs 2`, and the Dask catalog
with 2 local worker processes, on one generated archive of small LAS files, in the same run.

    cmake --build build -j5
    PYTHONPATH=build/python /usr/bin/python3 bench/catalog.py [--files 10000] [--cores 0,1]
    /usr/bin/python3 bench/catalog.py --exe build-rel/tools/lasload --no-dask --dir /dev/shm \
        --cores 6-13 --jobs 1,2,4,8,12,15 --files 40000

Every run writes a fresh database; the archive is in the page cache (it was just written). The
whole benchmark runs pinned to --cores (taskset), so that "2 jobs" means 2 cores. The Dask figure
is over the catalog itself, on a cluster started beforehand (its start-up is shown apart).
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

COUNTIES = ["KERN", "ECTOR", "MIDLAND", "REEVES", "WELD", "GARFIELD", "MCKENZIE", "LEA"]
CURVES = [
    ("GR", "GAPI", "GAMMA RAY"), ("RHOB", "G/CC", "BULK DENSITY"), ("NPHI", "V/V", "NEUTRON POROSITY"),
    ("DT", "US/F", "SONIC TRANSIT TIME"), ("ILD", "OHMM", "DEEP RESISTIVITY"), ("ILM", "OHMM", "MEDIUM RESISTIVITY"),
    ("SFLU", "OHMM", "SHALLOW RESISTIVITY"), ("CALI", "IN", "CALIPER"), ("SP", "MV", "SPONTANEOUS POTENTIAL"),
    ("PEF", "B/E", "PHOTOELECTRIC FACTOR"), ("DRHO", "G/CC", "DENSITY CORRECTION"), ("TENS", "LBF", "TENSION"),
]


def las_file(rng, i):
    n_curves = rng.randint(4, len(CURVES))
    start = rng.choice([500, 800, 1000, 1200, 1500])
    step = 0.5
    target = rng.randint(3000, 30000)
    head = [
        "~VERSION INFORMATION",
        " VERS.                 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
        " WRAP.                  NO : ONE LINE PER DEPTH STEP",
        "~WELL INFORMATION",
        "#MNEM.UNIT       DATA                  DESCRIPTION",
        f" STRT.M          {start:.4f} : START DEPTH",
        "STOP_PLACEHOLDER",
        f" STEP.M          {step:.4f} : STEP",
        " NULL.           -999.25 : NULL VALUE",
        f" COMP.           ACME OIL AND GAS {i % 37} : COMPANY",
        f" WELL.           ACME {i // 7}-{i % 97} : WELL",
        f" FLD .           FIELD {i % 53} : FIELD",
        f" LOC .           {i % 36:02d}-{i % 29:02d}-{i % 99:03d}-{i % 9:02d}W4 : LOCATION",
        " PROV.           ALBERTA : PROVINCE",
        f" CNTY.           {COUNTIES[i % len(COUNTIES)]} : COUNTY",
        " CTRY.           CANADA : COUNTRY",
        " SRVC.           EXAMPLE LOGGING SERVICES : SERVICE COMPANY",
        f" DATE.           2019-{1 + i % 12:02d}-{1 + i % 28:02d} : LOG DATE",
        f" UWI .           100{i:010d}W400 : UNIQUE WELL ID",
        f" API .           42{i:08d} : API NUMBER",
        "~CURVE INFORMATION",
        "#MNEM.UNIT      API CODE      CURVE DESCRIPTION",
        " DEPT.M                      : 1  DEPTH",
    ]
    for k, (mnem, unit, desc) in enumerate(CURVES[:n_curves]):
        head.append(f" {mnem:<4}.{unit:<8} {k:02d} {310 + k} 01 00 : {k + 2}  {desc}")
    head += [
        "~PARAMETER INFORMATION",
        " BHT .DEGC      {:.1f} : BOTTOM HOLE TEMPERATURE".format(30 + i % 40),
        " BS  .MM        200.0 : BIT SIZE",
        " FD  .K/M3      1000.0 : FLUID DENSITY",
        " MATR.          SAND : NEUTRON MATRIX",
        " RMF .OHMM      0.216 : MUD FILTRATE RESISTIVITY",
        " EKB .M         {:.2f} : ELEVATION KELLY BUSHING".format(600 + i % 300),
        "~OTHER",
        " Generated for the catalog benchmark.",
        "~A  DEPTH     " + "  ".join(m for m, _, _ in CURVES[:n_curves]),
    ]
    text_head = "\n".join(head) + "\n"
    line_length = 10 + 10 * n_curves
    samples = max(3, (target - len(text_head)) // line_length)
    stop = start + (samples - 1) * step
    text_head = text_head.replace("STOP_PLACEHOLDER", f" STOP.M          {stop:.4f} : STOP DEPTH")
    lines = []
    for s in range(samples):
        values = " ".join(f"{rng.uniform(0, 300):9.4f}" for _ in range(n_curves))
        lines.append(f"{start + s * step:9.4f} {values}")
    return text_head + "\n".join(lines) + "\n"


def make_archive(root, count):
    rng = random.Random(20)
    for i in range(count):
        folder = os.path.join(root, f"area{i % 10}", f"block{i % 100:02d}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"well{i:06d}.las"), "w") as f:
            f.write(las_file(rng, i))


def copy_corpus(corpus, root, count):
    """An archive of count copies of the corpus's LAS files, 100 to a folder."""
    files = sorted(f for f in os.listdir(corpus) if f.lower().endswith(".las"))
    for i in range(count):
        folder = os.path.join(root, f"d{i // 100:04d}")
        os.makedirs(folder, exist_ok=True)
        shutil.copyfile(os.path.join(corpus, files[i % len(files)]), os.path.join(folder, f"{i:06d}.las"))


def command_run(exe, root, db, jobs, *extra):
    if os.path.exists(db):
        os.remove(db)
    start = time.monotonic()
    done = subprocess.run([exe, "catalog", root, "--db", db, "--jobs", str(jobs), *extra],
                          capture_output=True, text=True)
    seconds = time.monotonic() - start
    if done.returncode != 0:
        sys.exit(done.stderr)
    return seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", type=int, default=10000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--exe", default=os.path.join(REPO, "build", "tools", "lasload"))
    parser.add_argument("--data", action="store_true", help="also --data (per-curve statistics) with 2 jobs")
    parser.add_argument("--corpus", help="an archive of copies of this folder's LAS files instead")
    parser.add_argument("--no-dask", action="store_true", help="the command alone")
    parser.add_argument("--jobs", default="1,2", help="the command's --jobs to run, comma-separated")
    parser.add_argument("--dir", help="where the archive and the database go (say /dev/shm)")
    parser.add_argument("--extra", default="", help="more options for every command run")
    args = parser.parse_args()
    if args.cores and not os.environ.get("LASLOAD_BENCH_PINNED"):
        os.environ["LASLOAD_BENCH_PINNED"] = "1"
        os.execvp("taskset", ["taskset", "-c", args.cores, sys.executable] + sys.argv)

    work = tempfile.mkdtemp(prefix="lasload_catalog_bench_", dir=args.dir)
    try:
        root = os.path.join(work, "archive")
        made = time.monotonic()
        if args.corpus:
            copy_corpus(args.corpus, root, args.files)
        else:
            make_archive(root, args.files)
        sizes = [os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(root) for f in fs]
        print(
            f"archive: {len(sizes)} files, {min(sizes)} to {max(sizes)} bytes, {sum(sizes) / 1e6:.1f} MB "
            f"(made in {time.monotonic() - made:.1f} s)"
        )
        print(f"nproc: {os.cpu_count()} on the machine, {len(os.sched_getaffinity(0))} for this run")
        db = os.path.join(work, "catalog.sqlite")
        figures = {}
        extra = args.extra.split()
        for jobs in [int(j) for j in args.jobs.split(",")]:
            times = [command_run(args.exe, root, db, jobs, *extra) for _ in range(args.repeat)]
            figures[f"lasload catalog --jobs {jobs}"] = times
        if args.data:
            times = [command_run(args.exe, root, db, 2, "--data", *extra) for _ in range(args.repeat)]
            figures["lasload catalog --jobs 2 --data"] = times
        if args.no_dask:
            for name, times in figures.items():
                print(f"| {name} | {statistics.median(times):.3f} | {args.files / statistics.median(times):.0f} |")
            return
        from dask.distributed import LocalCluster

        from lasload.catalog import catalog

        started = time.monotonic()
        cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None)
        startup = time.monotonic() - started
        times = []
        with open(os.devnull, "w") as quiet:
            for _ in range(args.repeat):
                os.remove(db)
                start = time.monotonic()
                catalog([root], db, scheduler=cluster.scheduler_address, log=quiet)
                times.append(time.monotonic() - start)
        cluster.close()
        figures["lasload.catalog, 2 local workers"] = times
        print(f"(the local cluster started in {startup:.2f} s, not counted)")
        print("| run | median s | files/s |")
        print("|---|---|---|")
        rates = {}
        for name, times in figures.items():
            median = statistics.median(times)
            rates[name] = args.files / median
            print(f"| {name} | {median:.3f} | {rates[name]:.0f} |")
        one, two = rates["lasload catalog --jobs 1"], rates["lasload catalog --jobs 2"]
        dask = rates["lasload.catalog, 2 local workers"]
        print(f"--jobs 2 / --jobs 1: {two / one:.2f}; --jobs 2 / Dask: {two / dask:.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
