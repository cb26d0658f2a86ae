"""The names a lasio user types first, each against the command's JSON of the same file."""

import csv
import io
import pathlib

import numpy as np
import pytest

import lasload
from conftest import EXAMPLES, REPO

CORPUS = REPO.parent / "shared" / "corpus"
F03 = CORPUS / "welly__F03-02.las"  # descending, and its exporter wrote -9999 beside NULL
NEEDS_F03 = pytest.mark.skipif(not F03.is_file(), reason=f"{F03.name} of ../shared/corpus is not here")
WRAPPED = REPO / "examples" / "wrapped.las"

# A header with every kind of section: ~V beyond VERS and WRAP, ~O text, a section of our own.
SECTIONS = """~Version
VERS.   2.0 : CWLS LOG ASCII STANDARD
WRAP.   NO  : ONE LINE PER DEPTH STEP
CREA.   2024-01-02 : CREATED
~Well
STRT.M  100.0 : FIRST DEPTH
STOP.M  100.5 : LAST DEPTH
STEP.M  0.5   : STEP
NULL.   -999.25 : NULL
~Curve
DEPT.M  : DEPTH
GR  .GAPI : GAMMA RAY
gr  .GAPI : GAMMA RAY, REPEAT
Rt  .OHMM : TRUE RESISTIVITY
~Parameter
BHT .DEGC 85 : BOTTOM HOLE TEMPERATURE
~Other
Logged after a wiper trip.
# not text
Second line.
~Tops_Custom
TOP1.M 100.2 : SAND
~A
100.0 10 11 2
100.5 -9999 12 3
"""


def _values(curve):
    return np.array([np.nan if v in ("nan", None) else float(v) for v in curve["values"]], np.float32)


@pytest.mark.parametrize("path", EXAMPLES + [pytest.param(F03, marks=NEEDS_F03)], ids=lambda p: p.name)
def test_names_agree_with_the_commands_json(path, command_json):
    doc = command_json(path, "no", "--profile", "lenient")
    well = lasload.read(path, answer="no")
    curves = doc["well"]["curves"]
    assert well.keys() == [c["mnem"] for c in curves]
    data = well.data
    assert data.shape == (len(curves[0]["values"]), len(curves)) and data.dtype == np.float32
    for k, c in enumerate(curves):
        expected = _values(c)
        expected[expected == np.float32(doc["well"]["null"])] = np.nan
        np.testing.assert_array_equal(data[:, k], expected)
        assert getattr(well.curves, c["mnem"]).unit == c["unit"] if c["mnem"].isidentifier() else True
        np.testing.assert_array_equal(well[c["mnem"].lower()], well.curves[c["mnem"]].data)
    frame = well.df()
    assert list(frame.columns) == [c["mnem"] for c in curves[1:]]
    # The ~W items as the file writes them, beside the range loaded.
    header = well.header
    assert [i.mnemonic for i in header["Curves"]] == [c["mnem"] for c in curves]
    named = {i["mnem"] for i in doc["well"]["info"]} | {i["mnem"] for i in doc["well"]["params"]}
    assert {i.mnemonic for i in header["Well"]} | {i.mnemonic for i in header.get("Parameter", [])} >= named - {"STRT", "STOP", "STEP", "NULL"}
    assert [i.mnemonic for i in well.well] == [i.mnemonic for i in header["Well"]]
    assert well.start == doc["well"]["start"] and well.params["STRT"].value == doc["well"]["start"]


@NEEDS_F03
def test_the_file_range_is_kept_beside_the_loaded_one():
    well = lasload.read(F03)
    assert (well.well["STRT"].value, well.well["STRT"].description) == ("2153.8647", "First Index Value")
    assert well.well["strt"] is not None and well.start == pytest.approx(9.906)
    assert lasload.read(WRAPPED).well["STEP"].value == "0.2500"


def test_header_gives_every_section_and_names_resolve_by_case():
    well = lasload.read(SECTIONS)
    header = well.header
    assert [i.mnemonic for i in header["Version"]] == ["VERS", "WRAP", "CREA"]
    assert header["Version"]["CREA"].value == "2024-01-02"
    assert header["Parameter"]["BHT"].unit == "DEGC"
    assert header["Other"] == "Logged after a wiper trip.\nSecond line."
    assert header["Tops_Custom"] == "TOP1.M 100.2 : SAND"
    # Exact first; else the one mnemonic that differs in case; else KeyError naming them.
    np.testing.assert_array_equal(well["gr"], [11, 12])
    np.testing.assert_array_equal(well["RT"], [2, 3])
    assert well.curves.Rt.description == "TRUE RESISTIVITY" and well.curves.rt is well.curves["Rt"]
    with pytest.raises(KeyError, match="GR, gr"):
        well["Gr"]
    with pytest.raises(AttributeError):
        well.curves.NOPE
    assert "Rt" in dir(well.curves)


@NEEDS_F03
def test_read_takes_the_file_from_memory(command_json):
    doc = command_json(F03)
    raw = F03.read_bytes()
    sources = [raw, bytearray(raw), io.BytesIO(raw), raw.decode("latin-1"), pathlib.Path(F03)]
    with open(F03, "rb") as handle:
        sources.append(handle)
        for source in sources:
            well = lasload.read(source)
            got = well.to_dict()
            assert got["well"] == doc["well"], type(source)
            assert got["status"] == doc["status"]
    assert lasload.read(raw).file == "<bytes>" and lasload.read(raw).to_dict()["file"] == "<bytes>"
    assert lasload.read(io.BytesIO(raw)).file == "<stream>"
    assert "/proc/" not in lasload.read(raw).summary
    # BOM and blanks before the "~"; a UTF-16 file, which is decoded through a file beside it.
    text = WRAPPED.read_text()
    assert lasload.read(b"\xef\xbb\xbf  " + text.encode()).keys() == lasload.read(WRAPPED).keys()
    assert lasload.read(text.encode("utf-16")).keys() == lasload.read(WRAPPED).keys()
    with pytest.raises(TypeError, match="binary mode"):
        lasload.read(io.StringIO(text))
    # A str or bytes without "~" or a line end is still a path.
    with pytest.raises(FileNotFoundError):
        lasload.read(b"/no/such.las")


@NEEDS_F03
def test_null_values_agree_with_the_commands_null(command_json):
    doc = command_json(F03, "no", "--null", "-9999", "--null=-999")
    well = lasload.read(F03, null_values=[-9999, -999], nan=False)
    assert well.to_dict()["well"] == doc["well"]
    nan = lasload.read(F03, null_values=[-9999])
    assert np.isnan(nan["GR"][-1]) and not np.isnan(nan.index).any()
    assert not np.isnan(lasload.read(F03)["GR"]).all()


def test_to_csv_and_to_excel_have_units_in_a_second_row(tmp_path):
    well = lasload.read(SECTIONS)
    out = tmp_path / "w.csv"
    well.to_csv(out)
    rows = list(csv.reader(out.open()))
    assert rows == [["DEPT", "GR", "gr", "Rt"], ["M", "GAPI", "GAPI", "OHMM"],
                    ["100.0", "10.0", "11.0", "2.0"], ["100.5", "-9999.0", "12.0", "3.0"]]
    openpyxl = pytest.importorskip("openpyxl")
    well.to_excel(tmp_path / "w.xlsx")
    sheet = openpyxl.load_workbook(tmp_path / "w.xlsx")["Curves"]
    got = [[c.value for c in row] for row in sheet.iter_rows()]
    assert got[:2] == rows[:2] and got[2] == [100.0, 10.0, 11.0, 2.0]


def test_html_gives_tables_and_dir_our_names():
    page = lasload.read(WRAPPED)._repr_html_()
    assert page.count("<table>") == 3 and "<pre>" not in page
    assert "<td>GR</td><td>GAPI</td>" in page and "<td>-999.25</td>" in page
    names = dir(lasload)
    assert "read" in names and "Well" in names
    assert not {"Any", "Dict", "overload", "Union", "annotations", "PathLike"} & set(names)


@NEEDS_F03
def test_plot_uses_the_commands_layout():
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    well = lasload.read(F03, null_values=[-9999])
    figure = well.plot()
    tracks = figure.lasload_layout["tracks"]
    assert [c["mnemonic"] for c in tracks[1]][:2] == ["ILD", "LLD"]
    assert tracks[1][0]["log"] and (tracks[1][0]["left"], tracks[1][0]["right"]) == (0.2, 2000.0)
    assert tracks[1][0]["family"] == "deep resistivity"
    assert len(figure.lasload_axes["tracks"]) == len(tracks)
    chosen = well.plot(tracks="GR;ild,LLD", depth=(500, None))
    assert [[c["mnemonic"] for c in t] for t in chosen.lasload_layout["tracks"]] == [["GR"], ["ILD", "LLD"]]
    assert chosen.lasload_axes["tracks"][0].get_ylim() == (chosen.lasload_layout["bottom"], 500)
    with pytest.raises(ValueError, match="NOPE"):
        well.plot(tracks=[["NOPE"]])
    import matplotlib.pyplot as plt

    plt.close("all")
