"""The per-curve statistics of `lasload catalog --data` equal numpy's nan* functions on the values
read through the package, over the examples and fixtures of nulls, constant curves, a single value
and a curve with no value (scripts/catalog-stats-check does the comparing)."""

import os
import subprocess
import sys

import pytest

import lasload._lasload as _lasload
from conftest import EXAMPLES, REPO

if not hasattr(_lasload, "CatalogDb"):
    pytest.skip("built without the catalog", allow_module_level=True)

HEADER = """~VERSION INFORMATION
VERS. 2.0 :
WRAP. NO :
~WELL INFORMATION
STRT.M 100 :
STOP.M {stop} :
STEP.M 0.5 :
NULL. -9999 :
~CURVE INFORMATION
DEPT.M :
GR.GAPI :
RHOB.G/CC :
EMPTY. :
~A
"""

# Each file one case: the values of GR, RHOB and EMPTY (-9999 and -999.25 are nulls).
CASES = {
    "nulls.las": [(1, 2.5, -9999), (2, -999.25, -9999), (-9999, 2.5, -9999), (4, 2.25, -9999)],
    "one.las": [(7, 2.0, -9999)],
    "even.las": [(v, 2 + v / 10, -9999) for v in (5, 1, 9, 3, 7, 2, 8, 4, 6, 10)],
    "spread.las": [(1e-3 * v * v, 1e6 + v, -9999) for v in range(37)],
}


def test_statistics_equal_numpys(tmp_path, lasload_exe):
    for name, rows in CASES.items():
        lines = [f"{100 + 0.5 * i} {gr} {rhob} {empty}" for i, (gr, rhob, empty) in enumerate(rows)]
        stop = 100 + 0.5 * (len(rows) - 1)
        (tmp_path / name).write_text(HEADER.format(stop=stop) + "\n".join(lines) + "\n")
    env = dict(os.environ)
    result = subprocess.run(
        [sys.executable, str(REPO / "scripts" / "catalog-stats-check"), lasload_exe, str(tmp_path)]
        + [str(p) for p in EXAMPLES],
        capture_output=True, text=True, env=env)
    assert result.returncode == 0, result.stdout + result.stderr
    assert " 0 disagree" in result.stdout


def test_records_are_one_json_object_per_log_with_the_indexed_fields(tmp_path, lasload_exe):
    import json
    import sqlite3

    records = tmp_path / "records.jsonl"
    db = tmp_path / "c.db"
    subprocess.run([lasload_exe, "catalog", "--data", "--db", str(db), "--records", str(records)]
                   + [str(p) for p in EXAMPLES], check=True, capture_output=True)
    lines = records.read_text("utf-8").splitlines()
    assert len(lines) == sqlite3.connect(db).execute("SELECT count(*) FROM files").fetchone()[0]
    for line in lines:
        record = json.loads(line)
        for key in ("TopMeasuredDepth", "BottomMeasuredDepth", "SamplingInterval", "NullValue",
                    "Wellbore", "Curves"):
            assert key in record, (key, line)
        for curve in record["Curves"]:
            assert {"Mnemonic", "CurveUnit", "LogCurveFamily", "TopDepth", "BaseDepth",
                    "NumberOfColumns"} <= curve.keys()
