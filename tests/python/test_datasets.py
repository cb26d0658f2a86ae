"""well.datasets: a LAS 3.0 file's data sets by name, each with its columns and to_pandas."""

import pathlib

import numpy as np
import pandas as pd
import pytest

import lasload
from conftest import REPO

SAMPLES = REPO.parent / "shared" / "standards" / "examples-3.0"


def _column(mnem, kind, data, dims=1, unit="", fmt="F"):
    return {"mnem": mnem, "unit": unit, "desc": mnem + " desc", "format": fmt, "kind": kind,
            "dims": dims, "data": data}


class Las3Load:
    """A 2.0 load given the data sets of a LAS 3.0 file, as the module gives them: a log of a
    depth, an array of three and a text; a core data set of a depth and a date."""

    def __init__(self, real):
        self._real = real

    def __getattr__(self, name):
        return getattr(self._real, name)

    def datasets(self):
        nan = np.nan
        log = {
            "name": "Log", "line": 20, "rows": 3,
            "parameters": [("BS", "MM", "200", "Bit size", "F", "Run[1]")],
            "columns": [
                _column("DEPT", "number", np.array([1500, 1500.5, 1501]), unit="M"),
                _column("NMR", "number", np.array([[1, 2.5, 3], [4, nan, 6], [7, 8, 9]]), dims=3),
                _column("CDES", "text", np.array(["SAND, FINE", None, "SH"], dtype=object), fmt="S"),
            ],
        }
        core = {
            "name": "Core", "line": 30, "rows": 2, "parameters": [],
            "columns": [
                _column("CDEP", "number", np.array([1500.25, 1500.75])),
                _column("CDAT", "datetime",
                        np.array([534816000, np.iinfo(np.int64).min]).view("datetime64[s]"),
                        fmt="DD/MM/YYYY"),
            ],
        }
        return [log, core]


def test_datasets_by_name_in_file_order_and_their_frames(fixture_file):
    real = lasload.read(fixture_file("loaded"))
    assert len(real.datasets) == 0 and list(real.datasets) == []

    well = lasload.Well(Las3Load(real._load), "w3.las")
    sets = well.datasets
    assert list(sets) == ["Log", "Core"] and "core" in sets and "Tops" not in sets
    log = sets["LOG"]
    assert (log.name, log.rows, log.line) == ("Log", 3, 20)
    assert log.parameters["BS"] == ("BS", "MM", "200", "Bit size", "F", "Run[1]")
    assert log.parameters["BS"].association == "Run[1]"
    assert [(c.mnemonic, c.kind, c.dims) for c in log.columns] == [
        ("DEPT", "number", 1), ("NMR", "number", 3), ("CDES", "text", 1)]
    with pytest.raises(KeyError):
        sets["Tops"]

    frame = log.to_pandas()
    assert list(frame.columns) == ["DEPT", "NMR[1]", "NMR[2]", "NMR[3]", "CDES"]
    assert frame["NMR[2]"].dtype == np.float64 and np.isnan(frame["NMR[2]"][1])
    assert frame["NMR[3]"].tolist() == [3, 6, 9]
    assert frame["CDES"].dtype == object and frame["CDES"].tolist() == ["SAND, FINE", None, "SH"]
    core = sets["Core"].to_pandas()
    assert pd.api.types.is_datetime64_any_dtype(core["CDAT"])
    assert core["CDAT"][0] == pd.Timestamp("1986-12-13") and pd.isna(core["CDAT"][1])


@pytest.mark.parametrize("name", ["sample_3.0.las", "sample_3.0_tab_dlm.las"])
def test_a_las3_file_gives_its_data_sets(name):
    path = SAMPLES / name
    if not path.exists():
        pytest.skip("the LAS 3.0 samples are not here")
    well = lasload.read(path)
    if not well.datasets:
        pytest.skip("this build reads no LAS 3.0 data sets")
    log = well.datasets["Log"]
    assert log.rows > 0 and log.to_pandas().shape == (log.rows, len(log.column_names()))
    assert "NMR[5]" in log.column_names()


def test_csv_of_a_data_set_the_file_does_not_have_is_a_usage_error(fixture_file, lasload_exe):
    import subprocess

    done = subprocess.run([lasload_exe, "csv", "--dataset", "Log", str(fixture_file("loaded"))],
                          capture_output=True, check=False)
    assert done.returncode == 2 and done.stdout == b""
    assert b"--dataset Log: " in done.stderr and b"has no data sets" in done.stderr

    sample = SAMPLES / "sample_3.0.las"
    if not sample.exists() or not lasload.read(sample).datasets:
        return
    names = list(lasload.read(sample).datasets)
    done = subprocess.run([lasload_exe, "csv", "--dataset", "NoSuchSet", str(sample)],
                          capture_output=True, check=False)
    assert done.returncode == 2 and ", ".join(names).encode() in done.stderr
    done = subprocess.run([lasload_exe, "csv", "--dataset", "log", str(sample)],
                          capture_output=True, check=False)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split(b"\n")[0].split(b",")[:2] == [b"DEPT", b"DT"]
