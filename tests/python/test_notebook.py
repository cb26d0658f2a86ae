"""The notebook for lasio users (examples/lasio-user.ipynb), run as CI runs it, its outputs checked."""

import pytest

from conftest import REPO

nbclient = pytest.importorskip("nbclient")
nbformat = pytest.importorskip("nbformat")
pytest.importorskip("ipykernel")

NOTEBOOK = REPO / "examples" / "lasio-user.ipynb"

# What each code cell prints, in order (a piece of each).
EXPECTED = [
    ["<lasload.Well 'wrapped.las': loaded, 8 curves, 5 samples>", "['DEPT', 'GR', 'NPHI'"],
    ["(5, 7) ['GR', 'NPHI', 'RHOB']"],
    ["GR GAPI GAMMA RAY 5"],
    ["['Version', 'Well', 'Curves'", "EXAMPLE 4-56", "1500.0000 START DEPTH 1500.0"],
    ["Figure [['GR'"],
    ["['DEPT,GR,NPHI", "'M,GAPI,V/V"],
    ["<lasload.Well '<bytes>': loaded", "True"],
]


def test_the_notebook_runs_and_prints_what_it_shows(monkeypatch):
    # The kernel is a child of this interpreter: it finds the package where the tests do.
    monkeypatch.setenv("MPLBACKEND", "Agg")
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    nbclient.NotebookClient(notebook, timeout=60, kernel_name="python3",
                            resources={"metadata": {"path": str(REPO / "examples")}}).execute()
    code = [c for c in notebook.cells if c.cell_type == "code"]
    assert len(code) == len(EXPECTED)
    for cell, expected in zip(code, EXPECTED):
        assert not [o for o in cell.outputs if o.output_type == "error"]
        text = "".join(o.get("text", "") for o in cell.outputs if o.output_type == "stream")
        for piece in expected:
            assert piece in text, (piece, text)
