"""The catalog of `lasload catalog`, computed on a Dask cluster.

    python3 -m lasload.catalog PATH... --db FILE [--scheduler ADDRESS | --local-workers N]

The client lists the files and keeps the database; the workers (processes, on any machines that
see the same storage under the same paths) load batches of files with this package and send
their rows back. Walking, rows and writing are the command's own code (through the compiled
module), so the database holds the same rows as `lasload catalog` gives for the same files and
options, and re-runs, --prune and runs killed midway behave as the command's do.
"""

from __future__ import annotations

import argparse
import collections
import os
import sys
import time
from typing import List, Optional, Sequence, Union

from . import _lasload


Path = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]


def _load_batch(
    paths: List[bytes], profile: str, answer: str, fmt: str, data: bool, check: bool = False
) -> List[bytes]:
    """Runs on a worker: the encoded rows of each file (paths as os.fsencode gives them)."""
    from lasload import _lasload as module  # the worker's own copy

    return module.catalog_rows(paths, profile, answer, fmt, data, check)


def catalog(
    paths: Sequence[Path],
    db: Path,
    *,
    scheduler: Optional[str] = None,
    local_workers: Optional[int] = None,
    profile: str = "lenient",
    answer: str = "no",
    fmt: str = "auto",
    data: bool = False,
    check: bool = False,
    prune: bool = False,
    batch: int = 200,
    log=sys.stderr,
) -> dict:
    """Catalogues the files under paths into db; returns the run's counts."""
    from dask.distributed import Client, LocalCluster

    start = time.monotonic()
    files, problems, unreadable, root_missing = _lasload.catalog_walk(list(paths))
    for problem in problems:
        print(f"lasload.catalog: {problem}", file=log)
    database = _lasload.CatalogDb(db)
    stale = database.stale(files, profile, answer, data, check)
    todo = [f for f, s in zip(files, stale) if s]
    # As bytes, the names as the file system has them, whichever the serialisation of the tasks.
    batches = [[os.fsencode(f) for f in todo[i : i + batch]] for i in range(0, len(todo), batch)]

    cluster = None
    if scheduler is None:
        cluster = LocalCluster(
            n_workers=local_workers or 1, threads_per_worker=1, processes=True, dashboard_address=None
        )
    bad = 0
    try:
        with Client(scheduler or cluster) as client:
            workers = max(len(client.scheduler_info()["workers"]), 1)
            # Batches in flight: enough to keep every worker busy, few enough to bound memory.
            ahead = 4 * workers
            pending: collections.deque = collections.deque()
            submitted = 0

            def submit() -> None:
                nonlocal submitted
                while submitted < len(batches) and len(pending) < ahead:
                    pending.append(
                        client.submit(
                            _load_batch, batches[submitted], profile, answer, fmt, data, check, pure=False
                        )
                    )
                    submitted += 1

            submit()
            # Written in submission order, which is path order.
            while pending:
                rows = pending.popleft().result()
                submit()
                for encoded in rows:
                    if not database.write(encoded):
                        bad += 1
    finally:
        if cluster is not None:
            cluster.close()
    pruned = database.prune(list(paths), files, unreadable) if prune else 0
    database.commit()
    del database
    seconds = time.monotonic() - start
    counts = {
        "found": len(files),
        "read": len(todo),
        "bad": bad,
        "unchanged": len(files) - len(todo),
        "pruned": pruned,
        "unreadable": len(unreadable),
        "seconds": seconds,
        "root_missing": root_missing,
    }
    print(
        f"lasload.catalog: {len(files)} files found, {len(todo)} read ({bad} did not load), "
        f"{counts['unchanged']} unchanged, {pruned} pruned, {len(unreadable)} folders unreadable; "
        f"{seconds:.2f} s, {len(todo) / max(seconds, 1e-3):.0f} files/s",
        file=log,
    )
    return counts


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(
        prog="python3 -m lasload.catalog",
        description="Index well-log files into the SQLite database of `lasload catalog`, on a Dask cluster.",
    )
    parser.add_argument("paths", nargs="+", metavar="PATH", help="files and folders to catalogue")
    parser.add_argument("--db", required=True, help="the SQLite database to create or bring up to date")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--scheduler", help="the address of a running Dask scheduler (tcp://host:8786)")
    where.add_argument("--local-workers", type=int, help="start a local cluster of N worker processes")
    parser.add_argument("--profile", default="lenient", choices=_lasload.PROFILES)
    parser.add_argument("--answer", default="no", choices=_lasload.ANSWERS)
    parser.add_argument("--format", default="auto", choices=_lasload.FORMATS)
    parser.add_argument("--data", action="store_true", help="read the data sections too")
    parser.add_argument("--check", action="store_true", help="check each LAS file's conformance too")
    parser.add_argument("--prune", action="store_true", help="remove the rows of files that are gone")
    parser.add_argument("--batch", type=int, default=200, help="files per task (default 200)")
    args = parser.parse_args(argv)
    try:
        counts = catalog(
            args.paths,
            args.db,
            scheduler=args.scheduler,
            local_workers=args.local_workers,
            profile=args.profile,
            answer=args.answer,
            fmt=args.format,
            data=args.data,
            check=args.check,
            prune=args.prune,
            batch=max(args.batch, 1),
        )
    except RuntimeError as error:
        print(f"lasload.catalog: {error}", file=sys.stderr)
        return 3
    return 3 if counts["root_missing"] else 0


if __name__ == "__main__":
    # Through the module's own name, so that workers unpickle _load_batch from lasload.catalog.
    from lasload.catalog import main as _main

    sys.exit(_main())
