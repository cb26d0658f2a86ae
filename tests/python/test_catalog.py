"""lasload.catalog on a local Dask cluster of two worker processes against `lasload catalog`."""

import os
import sqlite3
import subprocess
import sys

import pytest

import lasload._lasload as _lasload

pytest.importorskip("distributed")
if not hasattr(_lasload, "CatalogDb"):
    pytest.skip("built without the catalog", allow_module_level=True)

HEADER = """~VERSION INFORMATION
VERS. 2.0 : CWLS LOG ASCII STANDARD
WRAP. NO : ONE LINE
~WELL INFORMATION
STRT.M 1000 : START
STOP.M 1001 : STOP
STEP.M 0.5 : STEP
NULL. -999.25 : NULL VALUE
WELL. {well} : WELL
{more}~CURVE INFORMATION
DEPT.M : DEPTH
GR.GAPI : GAMMA RAY
~PARAMETER INFORMATION
BHT.DEGC 35.5 : BOTTOM HOLE
~A
"""
DATA = "1000 10\n1000.5 -999.25\n1001 30\n"


def make_archive(root):
    for i in range(30):
        folder = root / ("" if i % 3 == 0 else "a" if i % 3 == 1 else "a/b/c")
        folder.mkdir(parents=True, exist_ok=True)
        more = "PROV. ALBERTA :\n" if i % 2 else "STATE. TEXAS :\nAPI. 42{:08d} :\n".format(i)
        (folder / f"w{i:02d}.las").write_text(HEADER.format(well=f"W-{i} \u00e9", more=more) + DATA, "latin-1")
    (root / "broken").mkdir()
    (root / "broken" / "empty.las").write_bytes(b"")
    (root / "broken" / "short.las").write_text(HEADER.format(well="S", more="") + "1000 10\n1000.5\n")
    (root / "broken" / "garbage.LAS").write_bytes(bytes(range(256)))


def dump(db):
    with sqlite3.connect(db) as connection:
        return list(connection.iterdump())


def raw_rows(db):
    """Every table's rows, text as the bytes stored (a dump decodes them as UTF-8)."""
    with sqlite3.connect(db) as connection:
        connection.text_factory = bytes
        tables = [t for (t,) in connection.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
        return {t: connection.execute(f'SELECT * FROM "{t.decode()}"').fetchall() for t in tables}


def run_both(tmp_path, root, *options):
    command_db, dask_db = tmp_path / "command.sqlite", tmp_path / "dask.sqlite"
    exe = os.environ.get("LASLOAD_EXE")
    command = subprocess.run(
        [exe, "catalog", str(root), "--db", str(command_db), "--jobs", "2", *options],
        capture_output=True,
        text=True,
    )
    assert command.returncode == 0, command.stderr
    dask = subprocess.run(
        [sys.executable, "-m", "lasload.catalog", str(root), "--db", str(dask_db), "--local-workers", "2",
         "--batch", "4", *options],
        capture_output=True,
        text=True,
        timeout=300,
    )
    assert dask.returncode == 0, dask.stderr
    return command_db, dask_db, command.stderr, dask.stderr


def test_the_dask_catalog_writes_the_commands_database(tmp_path, lasload_exe):
    root = tmp_path / "archive"
    make_archive(root)
    command_db, dask_db, said, dask_said = run_both(tmp_path, root)
    assert "33 files found, 33 read (2 did not load)" in said
    assert "33 files found, 33 read (2 did not load)" in dask_said
    assert dump(command_db) == dump(dask_db)

    # Changed, gone and new files, read with their data: the same again, and only those read.
    (root / "a" / "w01.las").write_text(HEADER.format(well="CHANGED", more="") + DATA)
    (root / "w03.las").unlink()
    (root / "a" / "b" / "new.las").write_text(HEADER.format(well="NEW", more="") + DATA)
    _, _, said, dask_said = run_both(tmp_path, root, "--prune")
    for text in (said, dask_said):
        assert "33 files found, 2 read (0 did not load), 31 unchanged, 1 pruned" in text
    assert dump(command_db) == dump(dask_db)
    # With the data, then with the conformance check: the same rows again, figures and findings.
    for option, sql, rows in [
        (
            "--data",
            "SELECT w.well, c.nulls, c.minimum, c.maximum, c.family, c.non_null, c.mean, c.p50 "
            "FROM files f JOIN wells w ON w.file_id = f.id "
            "JOIN curves c ON c.file_id = f.id WHERE f.path LIKE '%a/w01.las' AND c.mnemonic = 'GR'",
            [("CHANGED", 1, 10.0, 30.0, "gamma ray", 2, 20.0, 20.0)],
        ),
        (
            "--check",
            "SELECT f.errors > 0, count(*) > 0 FROM files f JOIN findings g ON g.file_id = f.id "
            "WHERE f.path LIKE '%garbage.LAS' GROUP BY f.id",
            [(1, 1)],
        ),
    ]:
        run_both(tmp_path, root, option)
        assert dump(command_db) == dump(dask_db)
        with sqlite3.connect(dask_db) as connection:
            assert connection.execute(sql).fetchall() == rows


def test_names_that_are_not_utf8_are_catalogued_as_the_command_does(tmp_path, lasload_exe):
    # A root and a file whose names are not UTF-8, given as the command line gives them.
    root = tmp_path / os.fsdecode(b"\xfe archive")
    root.mkdir()
    (root / os.fsdecode(b"\xff.las")).write_text(HEADER.format(well="W", more="") + DATA, "latin-1")
    command_db, dask_db, said, dask_said = run_both(tmp_path, root)
    for text in (said, dask_said):
        assert "1 files found, 1 read (0 did not load)" in text
    rows = raw_rows(dask_db)
    assert [r[1] for r in rows[b"files"]] == [os.fsencode(root) + b"/\xff.las"]
    assert rows == raw_rows(command_db)
