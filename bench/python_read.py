#!/usr/bin/env python3
"""lasload.read beside numpy.loadtxt and pandas.read_csv on the same data, beside the command's
`lasload info` with the same threads, and eight files on eight threads beside one after another.

The file is las_load's unwrapped-8 at about 100 MB: LAS 2.0, 8 curves, one sample a line, LF,
depths from 1000 by 0.125, the other values from the same linear congruential sequence, with four
decimals. numpy and pandas read its data section (the header lines skipped) as float32, so that
every reader keeps the same values.

Every measured run is a child process of its own, so that its peak resident size (VmHWM; Linux
keeps ru_maxrss across exec, so a child would report its parent's) is its own; the readers alternate, and the median of the repetitions is reported, in elapsed time
over the read alone (imports and interpreter start are outside it).

The command is timed as a whole process (from its start to its exit, in this process), so that
the pairing is against all the command does with the file: map it, parse it and take its
figures; lasload.read with the same threads (and its NaN pass) alternates with it.

    PYTHONPATH=build/python taskset -c 6-13 /usr/bin/python3 bench/python_read.py \
        --lasload build/tools/lasload [--threads T] [--samples N] [--repeat R]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

CURVES = 8


def lcg_values(count, seed=12345):
    """The sequence seed = seed * 1103515245 + 12345 (mod 2**32), count terms after seed."""
    a, c, mask = 1103515245, 12345, (1 << 32) - 1
    block = 1 << 16
    # Jump-ahead: term j of a block is (mult[j] * first + add[j]) mod 2**32.
    mult = np.empty(block, dtype=np.uint64)
    add = np.empty(block, dtype=np.uint64)
    m, k = 1, 0
    for j in range(block):
        m, k = (m * a) & mask, (k * a + c) & mask
        mult[j], add[j] = m, k
    out = np.empty(count, dtype=np.uint64)
    x = seed
    for start in range(0, count, block):
        n = min(block, count - start)
        out[start : start + n] = (mult[:n] * np.uint64(x) + add[:n]) & np.uint64(mask)
        x = int(out[start + n - 1])
    return out


def write_file(path, samples):
    """Writes the file; returns the number of header lines before the first data line."""
    stop = 1000 + 0.125 * (samples - 1)
    header = [
        "~VERSION INFORMATION",
        "VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
        "WRAP.   NO : LINE LAYOUT",
        "~WELL INFORMATION",
        "STRT.M  1000.0000 : START DEPTH",
        f"STOP.M  {stop:.4f} : STOP DEPTH",
        "STEP.M  0.1250 : STEP",
        "NULL.   -999.25 : NULL VALUE",
        "WELL.   BENCH 1 : WELL",
        "~CURVE INFORMATION",
        "DEPT.M  : DEPTH",
    ] + [f"C{c}.UNIT  : CURVE" for c in range(1, CURVES)] + ["~A"]
    seq = lcg_values(samples * (CURVES - 1)).reshape(samples, CURVES - 1)
    values = np.empty((samples, CURVES))
    values[:, 0] = 1000 + 0.125 * np.arange(samples)
    values[:, 1:] = (-5000000 + ((seq >> np.uint64(8)) % np.uint64(50000000)).astype(np.int64)) / 1e4
    line = " ".join(["%.4f"] * CURVES)
    with open(path, "w") as f:
        f.write("\n".join(header) + "\n")
        for start in range(0, samples, 65536):
            chunk = values[start : start + 65536]
            f.write("\n".join(line % tuple(row) for row in chunk.tolist()) + "\n")
    return len(header)


CHILD = r"""
import sys, time
import numpy as np
method, skip, paths = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
if method.startswith(("lasload", "threads", "paired")):
    import lasload
elif method == "pandas":
    import pandas as pd
import os
with open("/proc/self/statm") as f:
    before = int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")  # resident now
t = time.perf_counter()
if method == "lasload":
    well = lasload.read(paths[0])
    check = int(well.curves[-1].data.size)
elif method.startswith("paired"):
    well = lasload.read(paths[0], threads=int(method[len("paired"):]))
    check = int(well.curves[-1].data.size)
elif method == "loadtxt":
    check = np.loadtxt(paths[0], skiprows=skip, dtype=np.float32).shape[0]
elif method == "pandas":
    frame = pd.read_csv(paths[0], skiprows=skip, header=None, delim_whitespace=True,
                        dtype=np.float32, engine="c")
    check = frame.shape[0]
elif method == "threads-serial":
    # One thread a file: what the pool's threads gain is then the GIL released, not the parse's
    # own threads.
    check = sum(lasload.read(p, threads=1).curves[-1].data.size for p in paths)
elif method == "threads-pool":
    from concurrent.futures import ThreadPoolExecutor
    with ThreadPoolExecutor(max_workers=len(paths)) as pool:
        wells = pool.map(lambda p: lasload.read(p, threads=1), paths)
        check = sum(w.curves[-1].data.size for w in wells)
elapsed = time.perf_counter() - t
with open("/proc/self/status") as f:
    peak = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:")) * 1024
print(elapsed, peak, before, check)
"""


def run(method, skip, paths):
    done = subprocess.run(
        [sys.executable, "-c", CHILD, method, str(skip), *paths], capture_output=True, text=True
    )
    if done.returncode:
        sys.exit(f"{method} failed:\n{done.stderr}")
    out = done.stdout.split()
    return float(out[0]), int(out[1]), int(out[2]), int(out[3])


def run_command(lasload, threads, path):
    """The seconds of `lasload info --threads T path`, from its start to its exit."""
    t = time.perf_counter()
    done = subprocess.run([lasload, "--threads", str(threads), "info", path],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - t
    if done.returncode:
        sys.exit(f"lasload info failed:\n{done.stderr.decode()}")
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--samples", type=int, default=1_300_000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--files", type=int, default=8)
    parser.add_argument("--readers", default="lasload,loadtxt,pandas",
                        help="the readers of the first table, by comma (none: skip it)")
    parser.add_argument("--lasload", help="the command to pair lasload.read with")
    parser.add_argument("--threads", type=int, default=8,
                        help="threads of the paired lasload.read and lasload info")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="lasload-pybench-")
    try:
        path = os.path.join(folder, "unwrapped-8.las")
        skip = write_file(path, args.samples)
        size = os.path.getsize(path)
        values_size = args.samples * CURVES * 4
        copies = [path]
        for i in range(1, args.files):
            copies.append(os.path.join(folder, f"copy{i}.las"))
            shutil.copyfile(path, copies[-1])
        # Written back before any read is timed: dirty pages being flushed under a run slowed it.
        os.sync()
        print(f"file {size / 1e6:.1f} MB, {args.samples} samples x {CURVES} curves "
              f"({values_size / 1e6:.1f} MB of float32); nproc {os.cpu_count()}, "
              f"load average {os.getloadavg()[0]:.1f}")

        readers = [m for m in args.readers.split(",") if m in ("lasload", "loadtxt", "pandas")]
        results = {m: [] for m in readers}
        for _ in range(args.repeat if readers else 0):
            for method in results:
                seconds, peak, base, check = run(method, skip, [path])
                assert check == args.samples, (method, check)
                results[method].append((seconds, peak, base))
        median = {m: statistics.median(r[0] for r in rs) for m, rs in results.items()}
        limit = size + 1.5 * values_size + 40e6
        # Peak: the process's high-water mark; growth: that above what was resident just before
        # the read (the interpreter and the imports).
        if readers:
            print(f"{'reader':10} {'median s':>9} {'MB/s':>7} {'peak MB':>8} {'growth MB':>10}")
        for method, rs in results.items():
            peak = max(r[1] for r in rs)
            growth = max(r[1] - r[2] for r in rs)
            print(f"{method:10} {median[method]:9.3f} {size / median[method] / 1e6:7.0f} "
                  f"{peak / 1e6:8.1f} {growth / 1e6:10.1f}")
        if {"lasload", "loadtxt", "pandas"} <= set(readers):
            print(f"lasload is {median['loadtxt'] / median['lasload']:.2f} times as fast as "
                  f"numpy.loadtxt (aim 2.5), {median['pandas'] / median['lasload']:.2f} times as "
                  f"pandas.read_csv; peak limit {limit / 1e6:.1f} MB")

        if args.lasload:
            paired, command = [], []
            for _ in range(args.repeat):
                paired.append(run(f"paired{args.threads}", skip, [path])[0])
                command.append(run_command(args.lasload, args.threads, path))
            r, c = statistics.median(paired), statistics.median(command)
            print(f"threads {args.threads}: lasload.read {r:.3f} s, lasload info (whole process) "
                  f"{c:.3f} s: {r / c:.2f} of its time (aim at most 1.1)")

        serial, pool = [], []
        for _ in range(args.repeat):
            serial.append(run("threads-serial", skip, copies)[0])
            pool.append(run("threads-pool", skip, copies)[0])
        s, p = statistics.median(serial), statistics.median(pool)
        print(f"{args.files} files one after another {s:.3f} s, on {args.files} threads "
              f"{p:.3f} s: {s / p:.2f} times as fast (aim 6 on 8 cores)")
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
