"""Paths as every entry point of the package and the module takes them: str, bytes or a path
object, a NUL refused as open() refuses it, and a name that is not UTF-8 kept byte for byte."""

import os
import pathlib

import pytest

import lasload
import lasload._lasload as _lasload
from conftest import FIXTURES

CATALOG = hasattr(_lasload, "CatalogDb")
KINDS = {"str": os.fsdecode, "bytes": os.fsencode, "path": lambda p: pathlib.Path(os.fsdecode(p))}


def needs_catalog():
    if not CATALOG:
        pytest.skip("built without the catalog")


def db_in(folder):
    needs_catalog()
    return _lasload.CatalogDb(str(folder / "ok.sqlite"))


# Each takes the path with a NUL in it, the folder it names a file of, and a well.
NUL_CALLS = {
    "read": lambda path, folder, well: lasload.read(path),
    "write": lambda path, folder, well: lasload.write(well, path),
    "module read": lambda path, folder, well: _lasload.read(path, "no", "design", "auto", True, 1),
    "module write": lambda path, folder, well: _lasload.write(well._load, path, "las"),
    "CatalogDb": lambda path, folder, well: needs_catalog() or _lasload.CatalogDb(path),
    "catalog_walk": lambda path, folder, well: needs_catalog() or _lasload.catalog_walk([path]),
    "catalog_rows": lambda path, folder, well: needs_catalog()
    or _lasload.catalog_rows([path], "design", "no", "auto", False),
    "stale": lambda path, folder, well: db_in(folder).stale([path], "design", "no", False),
    "prune": lambda path, folder, well: db_in(folder).prune([str(folder)], [path], []),
}


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("call", NUL_CALLS)
def test_a_nul_in_a_path_is_refused_not_cut(fixture_file, tmp_path, call, kind):
    well = lasload.read(fixture_file("loaded"))
    folder = tmp_path / "here"
    folder.mkdir()
    # What the path would be cut to: a file that a cut read would read and a cut write replace.
    (folder / "report").write_bytes(FIXTURES["ran-out"].encode("latin-1"))
    before = {name: (folder / name).read_bytes() for name in os.listdir(folder)}
    with pytest.raises(ValueError, match="embedded null byte"):
        NUL_CALLS[call](KINDS[kind](os.fsencode(folder) + b"/report\0.las"), folder, well)
    after = {
        name: (folder / name).read_bytes() for name in os.listdir(folder) if not name.startswith("ok.sqlite")
    }
    assert after == before


@pytest.mark.parametrize("kind", KINDS)
def test_names_that_are_not_utf8_make_the_round_trip(fixture_file, tmp_path, kind):
    needs_catalog()
    root = os.fsencode(tmp_path) + b"/\xfe root"
    os.mkdir(root)
    file = root + b"/\xff.las"
    with open(file, "wb") as out:
        out.write(FIXTURES["loaded"].encode("latin-1"))

    assert lasload.read(KINDS[kind](file)).status == "loaded"
    files, problems, unreadable, missing = _lasload.catalog_walk([KINDS[kind](root)])
    assert (files, problems, unreadable, missing) == ([os.fsdecode(file)], [], [], False)

    # The walk's names are taken back as they came, and a database under such a name is made.
    db_path = os.fsencode(tmp_path) + b"/\xfd.sqlite"
    db = _lasload.CatalogDb(KINDS[kind](db_path))
    assert db.stale(files, "design", "no", False) == [True]
    (rows,) = _lasload.catalog_rows(files, "design", "no", "auto", False)
    assert db.write(rows) is True
    db.commit()
    assert db.stale(files, "design", "no", False) == [False]
    assert db.prune([KINDS[kind](root)], files, []) == 0
    del db
    assert os.path.exists(db_path)

    # A root that is not there is a problem said with its name decoded, not a TypeError.
    gone = root + b"/\xfc gone"
    files, problems, _, missing = _lasload.catalog_walk([KINDS[kind](gone)])
    assert files == [] and missing
    assert len(problems) == 1 and os.fsdecode(gone) in problems[0]


@pytest.mark.parametrize("paths", ["one/path", b"one/path"])
def test_a_single_path_is_not_taken_as_a_list_of_them(paths):
    needs_catalog()
    with pytest.raises(TypeError):
        _lasload.catalog_walk(paths)
