"""lasload.LasText and lasload.edit: files kept byte for byte, edits that change their lines alone
and load back with the new value and the same data."""

import os
import stat

import numpy as np
import pytest

import lasload
from conftest import EXAMPLES, FIXTURES, REPO

CORPUS = REPO.parent / "shared" / "corpus"
FILES = EXAMPLES + (sorted(p for p in CORPUS.iterdir() if p.suffix.lower() == ".las") if CORPUS.is_dir() else [])


def changed_lines(before, after):
    """The indexes of the lines that differ, for edits that neither add nor remove lines."""
    a, b = before.splitlines(keepends=True), after.splitlines(keepends=True)
    assert len(a) == len(b)
    return [i for i, (x, y) in enumerate(zip(a, b)) if x != y]


def same_data(path, edited):
    """Whether the edited file loads with the same curves' values as the file."""
    a, b = lasload.read(path, answer="yes"), lasload.read(edited, answer="yes")
    assert a.status == b.status and len(a.curves) == len(b.curves)
    for x, y in zip(a.curves, b.curves):
        np.testing.assert_array_equal(x.data, y.data)


@pytest.mark.parametrize("path", FILES, ids=lambda p: p.name)
def test_round_trip_is_byte_for_byte(path):
    text = lasload.LasText(path)
    assert text.to_bytes() == path.read_bytes()
    assert not text.changed and text.diff() == "" and text.lines_changed == 0


def test_odd_bytes_kept_and_text_decoded():
    data = b"~V\r\nVERS. 2.0 : caf\xe9 \xc3\xa9\r\n~W\nWELL. A\x00B : WELL\r~A\n1 2"
    text = lasload.LasText(data=data)
    assert text.to_bytes() == data
    # UTF-8 where it is, every other byte as Latin-1; NULs kept.
    assert text.text == data.decode("latin-1").replace("\xc3\xa9", "\xe9")
    text.set("W.WELL.desc", "NAME")
    assert text.to_bytes() == data.replace(b": WELL\r", b": NAME\r")


# (file, key, new value, the field read back from the edited file's Well and LasText).
ONE_LINE_EDITS = [
    ("unwrapped.las", "W.WELL", "NEW WELL 1", lambda w, t: w.info["WELL"].value),
    ("unwrapped.las", "C.GR.unit", "API", lambda w, t: w.curves["GR"].unit),
    ("wrapped.las", "P.BHT", 42.5, lambda w, t: w.params["BHT"].value),  # a number as str() has it
    ("wrapped.las", "V.WRAP.desc", "WRAPPED", lambda w, t: t.get("V", "WRAP", "desc")),
    # A 1.2 ~W item gives its value after the colon.
    ("version12.las", "W.COMP", "OTHER PETROLEUM", lambda w, t: w.info["COMP"].value),
]


@pytest.mark.parametrize("name,key,value,read_back", ONE_LINE_EDITS)
def test_one_edit_changes_one_line_and_loads_back(tmp_path, name, key, value, read_back):
    path = REPO / "examples" / name
    out = tmp_path / name
    assert lasload.edit(path, set={key: value}, out=out) == lasload.Edited(1, 1)
    before, after = path.read_bytes(), out.read_bytes()
    assert len(changed_lines(before, after)) == 1
    assert read_back(lasload.read(out, answer="yes"), lasload.LasText(out)) == value
    same_data(path, out)


def test_las3_parameter_keeps_format_and_association():
    data = (
        b"~Version\nVERS. 3.0 : V\nWRAP. NO : W\nDLM . SPACE : D\n"
        b"~Log_Parameter\nBHT .DEGC  35.5 {F} : BOTTOM HOLE | Run[1]\n"
    )
    text = lasload.LasText(data=data)
    text.set("Log_Parameter.BHT", "36.0")
    item = next(i for i in text.items if i.mnemonic == "BHT")
    assert (item.value, item.format, item.association, item.line) == ("36.0", "F", "Run[1]", 6)
    assert changed_lines(data, text.to_bytes()) == [5]


@pytest.mark.parametrize(
    "edit",
    [
        {"set": {"W.WELL": "A : B"}},  # the reader would take the colon for the description's
        {"set": {"W.NOPE": "1"}},
        {"set": {"W.WELL.color": "1"}},
        {"delete": ["P.NOPE"]},
        {"rename": {"GR": "G R"}},
        {"set": {"W.WELL": "FINE"}, "rename": {"NOPE": "X"}},  # a later refusal: nothing written
    ],
)
def test_refused_edit_raises_and_writes_nothing(tmp_path, fixture_file, edit):
    path = fixture_file("loaded")
    before = path.read_bytes()
    with pytest.raises(ValueError, match=r"\S"):
        lasload.edit(path, **edit)
    with pytest.raises(ValueError):
        lasload.edit(path, out=tmp_path / "out.las", **edit)
    assert path.read_bytes() == before and not (tmp_path / "out.las").exists()


def test_file_errors_raise_oserror(tmp_path, fixture_file):
    missing = tmp_path / "missing.las"
    with pytest.raises(FileNotFoundError) as raised:
        lasload.LasText(missing)
    assert raised.value.filename == missing
    with pytest.raises(FileNotFoundError):
        lasload.edit(missing, set={"W.WELL": "X"})
    with pytest.raises(OSError):
        lasload.edit(fixture_file("loaded"), set={"W.WELL": "X"}, out=tmp_path / "no" / "dir.las")


def test_edit_in_place_keeps_mode(fixture_file):
    path = fixture_file("loaded")
    os.chmod(path, 0o640)
    done = lasload.edit(path, set={"W.WELL": "RENAMED"}, add=["W.LIC.=12345:LICENCE"], delete=["W.STEP"])
    assert done == lasload.Edited(3, 3)
    assert stat.S_IMODE(os.stat(path).st_mode) == 0o640
    text = lasload.LasText(path)
    assert text.get("W", "WELL") == "RENAMED" and text.get("W", "STEP") is None
    assert text.get("W", "LIC", "desc") == "LICENCE"


@pytest.mark.parametrize("name", ["unwrapped.las", "wrapped.las"])
def test_rename_and_null_with_data_load_back(tmp_path, name):
    path = REPO / "examples" / name
    out = tmp_path / name
    lasload.edit(path, rename={"C.GR": "GAM"}, null="-1e30", null_data=True, out=out)
    a = lasload.read(path, answer="yes", nan=False)
    b = lasload.read(out, answer="yes", nan=False)
    assert "GAM" in b and "GR" not in b and b.null == pytest.approx(-1e30)
    assert [c.mnemonic for c in b.curves] == [("GAM" if c.mnemonic == "GR" else c.mnemonic) for c in a.curves]
    assert any((c.data == np.float32(a.null)).any() for c in a.curves)
    for x, y in zip(a.curves, b.curves):
        old = x.data == np.float32(a.null)
        np.testing.assert_array_equal(y.data[~old], x.data[~old])
        assert (y.data[old] == np.float32(-1e30)).all()


def test_text_edits_and_diff():
    text = lasload.LasText(data=FIXTURES["loaded"].encode("latin-1"))
    text.rename("ILD", "RESD")
    text.set_null(-999.25, data=True)
    assert text.get("C", "RESD") is not None and text.get("W", "NULL") == "-999.25"
    assert text.to_bytes().count(b"-9999") == 0 and text.lines_changed == 3
    diff = text.diff("old.las", "new.las")
    assert diff.startswith("--- old.las\n+++ new.las\n@@ ")
    assert "\n-ILD .OHMM" in diff and "\n+RESD .OHMM" in diff
    with pytest.raises(TypeError):
        text.save()  # made from bytes, it has no file of its own


# Edits the file would load otherwise after, each refused as the command refuses it, with how.
LOAD_CHANGING_EDITS = [
    # The curve's line goes, its data column stays: GR would hold ILD's values.
    ({"delete": ["C.GR"]}, "loads as loaded, 3 samples, 2 curves, the file as loaded, 3 samples, 3 curves"),
    # Blank-separated data read at commas: every line one text value.
    ({"add": ["V.DLM=COMMA"]}, "loads curve DEPT as text, the file as number"),
    ({"set": {"C.ILD.desc": "RESISTIVITY {S}"}}, "loads curve ILD as text, the file as number"),
    # A new NULL without the data's nulls: -9999 would be a number.
    ({"null": -999.25}, r"loads sample 1 of curve ILD as -9999, the file as null \(1 of its 3 samples differs\)"),
]


@pytest.mark.parametrize("edit,why", LOAD_CHANGING_EDITS)
def test_edit_that_loads_otherwise_is_refused(tmp_path, fixture_file, edit, why):
    path = fixture_file("loaded")
    before = path.read_bytes()
    with pytest.raises(ValueError, match="^the edited text " + why + "$"):
        lasload.edit(path, **edit)
    with pytest.raises(ValueError, match=why):
        lasload.edit(path, out=tmp_path / "out.las", **edit)
    assert path.read_bytes() == before and not (tmp_path / "out.las").exists()


def test_edit_checks_with_the_profile_given(tmp_path, fixture_file):
    # The standard profile reads no DLM item: the data read alike, the edit is made.
    path = fixture_file("loaded")
    assert lasload.edit(path, add=["V.DLM=COMMA"], out=tmp_path / "out.las", profile="standard").items_changed == 1
    with pytest.raises(ValueError, match="loads curve DEPT as text"):
        lasload.edit(path, add=["V.DLM=COMMA"], profile="lenient")


def test_save_checks_against_the_text_read(tmp_path, fixture_file):
    text = lasload.LasText(data=FIXTURES["loaded"].encode("latin-1"))
    text.delete("C.ILD")
    with pytest.raises(ValueError, match="2 curves, the file as loaded, 3 samples, 3 curves"):
        text.save(tmp_path / "out.las")
    assert not (tmp_path / "out.las").exists() and not list(tmp_path.iterdir())
    with pytest.raises(ValueError, match="profile must be"):
        text.save(tmp_path / "out.las", profile="strict")
    # A NULL set to what the data holds for one: those numbers become nulls, the edit is made.
    path = fixture_file("wrong-null", FIXTURES["loaded"].replace("NULL.   -9999", "NULL.   -999.25"))
    lasload.edit(path, null=-9999)
    assert np.isnan(lasload.read(path).curves["ILD"].data[0])
