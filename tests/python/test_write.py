"""lasload.write over an existing file: a save that fails leaves the file as it was and no
temporary file beside it."""

import errno
import os
import subprocess
import sys

import pytest

import lasload
from conftest import FIXTURES

# Over the limit below once written: 4000 samples of three curves.
LARGE = FIXTURES["loaded"].split("~A\n")[0].replace("101.0 :", "2099.5 :") + "~A\n" + "".join(
    "%.1f %d.5 %d.25\n" % (100 + i * 0.5, i, i) for i in range(4000)
)

# In a process of its own: the limit on file size holds for the whole process.
UNDER_LIMIT = """
import resource, signal, sys
import lasload
well = lasload.read(sys.argv[1])
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
resource.setrlimit(resource.RLIMIT_FSIZE, (20000, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
try:
    lasload.write(well, sys.argv[2])
except OSError as error:
    print(error.errno, error.filename)
else:
    sys.exit("the write did not fail")
"""


@pytest.fixture
def target(tmp_path):
    """An existing file to write over, in a folder of its own: (path, its bytes, the folder's
    names)."""
    folder = tmp_path / "out"
    folder.mkdir()
    path = folder / "target.las"
    path.write_bytes(FIXTURES["ran-out"].encode("latin-1"))
    return path, path.read_bytes(), sorted(os.listdir(folder))


def test_a_write_cut_short_by_the_file_size_limit_leaves_the_target(fixture_file, target):
    path, before, names = target
    source = fixture_file("large", LARGE)
    assert source.stat().st_size > 40000
    done = subprocess.run(
        [sys.executable, "-c", UNDER_LIMIT, str(source), str(path)], capture_output=True, text=True
    )
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == [str(errno.EFBIG), str(path)]
    assert path.read_bytes() == before
    assert sorted(os.listdir(path.parent)) == names


@pytest.mark.parametrize("where", ["unwritable-folder", "target-is-a-folder"])
def test_a_write_that_cannot_finish_leaves_the_target(fixture_file, target, where):
    path, before, names = target
    well = lasload.read(fixture_file("loaded"))
    if where == "unwritable-folder":
        if os.geteuid() == 0:
            pytest.skip("root writes whatever the mode says")
        expected = PermissionError
        path.parent.chmod(0o500)
    else:
        # The whole well is written before the rename fails, for root too.
        path = path.parent / "folder.las"
        path.mkdir()
        (path / "inside").write_bytes(before)
        names = sorted(os.listdir(path.parent))
        expected = IsADirectoryError
    try:
        with pytest.raises(expected) as raised:
            lasload.write(well, path)
    finally:
        path.parent.chmod(0o700)
    assert raised.value.filename == path
    assert sorted(os.listdir(path.parent)) == names
    if where == "unwritable-folder":
        assert path.read_bytes() == before
    else:
        assert os.listdir(path) == ["inside"] and (path / "inside").read_bytes() == before


def test_a_text_no_data_line_gives_back_is_refused_by_name(fixture_file, target):
    path, before, names = target
    quoted = (
        "~V\nVERS. 2.0 :\nWRAP. NO :\nDLM. COMMA :\n~W\nSTRT.M 1000 :\nSTOP.M 1001 :\n"
        'STEP.M 1 :\nNULL. -999.25 :\n~C\nDEPT.M :\nCSG. : {S}\nRT.OHMM :\n~A\n1000,SHOE,12\n'
        '1001,9 5/8" CSG,12.5\n'
    )
    well = lasload.read(fixture_file("quoted", quoted))
    with pytest.raises(OSError) as raised:
        lasload.write(well, path)
    assert raised.value.errno == errno.EINVAL
    assert raised.value.filename == path
    assert "the text '9 5/8\" CSG' of curve CSG, sample 2, holds a double quote" in str(raised.value)
    assert path.read_bytes() == before
    assert sorted(os.listdir(path.parent)) == names
