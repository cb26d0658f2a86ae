"""Shared fixtures: the lasload command to compare with, and small files written per test."""

import json
import os
import pathlib
import subprocess

import pytest

REPO = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = sorted((REPO / "examples").glob("*.las"))

HEADER = """~VERSION INFORMATION
VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0
WRAP.   NO  : ONE LINE PER DEPTH STEP
~WELL INFORMATION
STRT.M  100.0 : START DEPTH
STOP.M  {stop} : STOP DEPTH
STEP.M  0.5   : STEP
NULL.   -9999 : NULL VALUE
WELL.   FIXTURE \u00e9 : WELL
~CURVE INFORMATION
DEPT.M  : DEPTH
GR  .GAPI : GAMMA RAY
ILD .OHMM : RESISTIVITY
"""

# Small files, each showing one way a load ends; the NULL is -9999, so that the reader's own
# fill (-999.25) is a second null.
FIXTURES = {
    "loaded": HEADER.format(stop="101.0") + "~A\n100.0 10.5 -9999\n100.5 11.5 2.5\n101.0 12.5 3.25\n",
    # A line short of a value: a question; "no" stops there, "yes" reads on with the fill.
    "short-line": HEADER.format(stop="101.0") + "~A\n100.0 10.5 -9999\n100.5 11.5\n101.0 12.5 3.25\n",
    # The header promises five samples, the data hold two.
    "ran-out": HEADER.format(stop="102.0") + "~A\n100.0 10.5 1\n100.5 11.5 2\n",
    "no-data": HEADER.format(stop="101.0"),
}


@pytest.fixture(scope="session")
def lasload_exe():
    exe = os.environ.get("LASLOAD_EXE") or str(REPO / "build" / "tools" / "lasload")
    if not os.path.exists(exe):
        pytest.skip("the lasload command is not built")
    return exe


@pytest.fixture(scope="session")
def command_json(lasload_exe):
    """The document `lasload json` writes for a file, parsed."""

    def run(path, answer="no", *extra):
        done = subprocess.run(
            [lasload_exe, "json", "--answer", answer, *extra, str(path)],
            capture_output=True,
            check=False,
        )
        assert done.returncode in (0, 4, 5, 6, 8), done.stderr
        return json.loads(done.stdout)

    return run


@pytest.fixture
def fixture_file(tmp_path):
    """Writes FIXTURES[name] (or given text) and returns its path."""

    def make(name, text=None):
        path = tmp_path / f"{name}.las"
        path.write_bytes((FIXTURES[name] if text is None else text).encode("latin-1"))
        return path

    return make
