"""lasload.read against the lasload command: the same document, the same values, the same
questions; and how the ends of a load reach Python."""

import errno
import io
import os
import shutil
import subprocess
import sys

import numpy as np
import pytest

import lasload
import lasload._lasload as _lasload
from conftest import EXAMPLES, FIXTURES


def command_cases():
    for path in EXAMPLES:
        yield pytest.param(path, None, id=path.name)
    for name in FIXTURES:
        yield pytest.param(None, name, id=name)


def expected_values(curve, null):
    """A curve's values from the command's document, as float32, with the nulls as NaN too."""
    values = np.array([float(v) for v in curve["values"]], dtype=np.float32)
    with_nan = values.copy()
    with_nan[(values == np.float32(null)) | (values == np.float32(-999.25))] = np.nan
    return values, with_nan


@pytest.mark.parametrize("answer", ["no", "yes"])
@pytest.mark.parametrize("path,name", command_cases())
def test_same_document_and_values_as_the_command(path, name, answer, fixture_file, command_json):
    path = path or fixture_file(name)
    doc = command_json(path, answer)
    as_file = lasload.read(path, answer=answer, nan=False)
    as_nan = lasload.read(path, answer=answer)

    # The document whatever nan was: the NaN pass is undone for it.
    assert as_file.to_dict() == doc
    assert as_nan.to_dict() == doc
    assert as_nan.to_dict(values=False) == command_json(path, answer, "--no-values")

    well = doc["well"]
    assert as_nan.status == doc["status"]
    assert as_nan.thrown == doc["thrown"]
    assert [m._asdict() for m in as_nan.messages] == doc["messages"]
    assert as_nan.null == well["null"] and as_nan.step == well["step"]
    assert as_nan.num_samples == doc["reader"]["num_samples"]
    assert as_nan.samples_read == doc["reader"]["samples_read"]
    assert [(p.mnemonic, p.value) for p in as_nan.params] == [
        (p["mnem"], p["value"]) for p in well["params"]
    ]
    assert [c.mnemonic for c in as_nan.curves] == [c["mnem"] for c in well["curves"]]
    for curve, nan_curve, expected in zip(as_file.curves, as_nan.curves, well["curves"]):
        values, with_nan = expected_values(expected, well["null"])
        assert curve.data.dtype == np.float32
        np.testing.assert_array_equal(curve.data, values)
        np.testing.assert_array_equal(nan_curve.data, with_nan)
        assert curve.index == expected["index"]


def test_nulls_as_nan_and_as_the_files_null(fixture_file):
    path = fixture_file("short-line")
    kept = lasload.read(path, answer="yes", nan=False)
    # The file's NULL and the reader's fill for the missing value.
    np.testing.assert_array_equal(kept["ILD"], np.float32([-9999, -999.25, 3.25]))
    replaced = lasload.read(path, answer="yes")
    np.testing.assert_array_equal(replaced["ILD"], np.float32([np.nan, np.nan, 3.25]))
    assert replaced.null == -9999.0
    np.testing.assert_array_equal(replaced.index, np.float32([100, 100.5, 101]))


def test_header_items_and_lookups(fixture_file):
    well = lasload.read(fixture_file("loaded"))
    assert well.info["WELL"].value == "FIXTURE \u00e9"  # Latin-1 read as such
    assert well.params["STEP"] == lasload.Item("STEP", "M", 0.5, "")
    assert "NULL" in well.params and "NOPE" not in well.params
    assert well.params.get("NOPE") is None
    with pytest.raises(KeyError):
        well["NOPE"]
    assert well.curves["GR"].unit == "GAPI" and well.curves["GR"].index == 2
    # The package's default profile.
    assert (well.version, well.wrapped, well.depth_unit, well.profile) == ("2.0", False, "M", "lenient")
    assert (well.start, well.stop) == (100.0, 101.0)


@pytest.mark.parametrize(
    "name,answer,status,thrown",
    [
        ("loaded", "no", "loaded", None),
        ("short-line", "no", "stopped", -10),
        ("short-line", "yes", "loaded-with-errors", None),
        ("ran-out", "yes", "incomplete", -11),
        ("no-data", "yes", "no-data-section", None),
    ],
)
def test_statuses_and_strict(fixture_file, name, answer, status, thrown):
    path = fixture_file(name)
    well = lasload.read(path, answer=answer, profile="design")
    assert (well.status, well.thrown) == (status, thrown)
    if status == "loaded":
        assert lasload.read(path, answer=answer, strict=True, profile="design").status == "loaded"
        return
    with pytest.raises(lasload.LoadError) as raised:
        lasload.read(path, answer=answer, strict=True, profile="design")
    error = raised.value
    assert (error.status, error.thrown) == (status, thrown)
    assert error.messages == well.messages and error.messages
    assert error.well.status == status


def test_a_stopped_load_keeps_what_was_read(fixture_file):
    well = lasload.read(fixture_file("ran-out"), answer="yes", profile="design")
    assert (well.num_samples, well.samples_read) == (5, 2)
    np.testing.assert_array_equal(well["ILD"], np.float32([1, 2]))


def test_file_errors_are_oserrors(tmp_path):
    missing = tmp_path / "missing.las"
    with pytest.raises(FileNotFoundError) as raised:
        lasload.read(missing)
    assert raised.value.errno == errno.ENOENT and raised.value.filename == missing
    with pytest.raises(IsADirectoryError) as raised:
        lasload.read(str(tmp_path))
    assert raised.value.errno == errno.EISDIR and raised.value.filename == str(tmp_path)


@pytest.mark.parametrize("name", ["~x.las", " ~x.las", "two\nlines.las", "\ufeff~x.las"])
@pytest.mark.parametrize("kind", [str, os.fsencode])
def test_a_name_that_looks_like_text_reads_the_file_it_names(tmp_path, monkeypatch, name, kind):
    monkeypatch.chdir(tmp_path)
    (tmp_path / name).write_bytes(FIXTURES["loaded"].encode("latin-1"))
    well = lasload.read(kind(name))
    assert (well.status, well.file, well.samples_read) == ("loaded", kind(name), 3)
    # Text that names no file is text when it holds a line end; a str without one is a path.
    other = "~" + name.strip().lstrip("\ufeff~") + "x"
    if kind is str and "\n" not in name:
        with pytest.raises(FileNotFoundError):
            lasload.read(other)
    else:
        assert lasload.read(kind(other)).file == "<" + ("text" if kind is str else "bytes") + ">"


def test_a_str_without_a_line_end_is_a_path():
    with pytest.raises(FileNotFoundError) as raised:
        lasload.read("~/no/such.las")
    assert raised.value.filename == "~/no/such.las"


def test_empty_bytes_are_an_empty_file_as_an_empty_stream_is():
    wells = [lasload.read(b""), lasload.read(bytearray()), lasload.read(io.BytesIO(b""))]
    assert [(w.status, w.samples_read, len(w.curves)) for w in wells] == [("no-data-section", 0, 0)] * 3
    assert [w.file for w in wells] == ["<bytes>", "<bytes>", "<stream>"]


@pytest.mark.skipif(os.geteuid() == 0, reason="root reads whatever the mode says")
def test_unreadable_file_is_permission_error(fixture_file):
    path = fixture_file("loaded")
    path.chmod(0)
    with pytest.raises(PermissionError) as raised:
        lasload.read(path)
    assert raised.value.errno == errno.EACCES


def test_answer_callable_is_asked_the_commands_questions(fixture_file, command_json):
    path = fixture_file("short-line")
    for reply, policy in ((True, "yes"), (False, "no")):
        asked = []
        well = lasload.read(
            path, answer=lambda text, caption: asked.append((text, caption)) or reply, profile="design"
        )
        doc = command_json(path, policy, "--profile", "design")
        assert asked == [(m["text"], m["caption"]) for m in doc["messages"] if m["kind"] == "prompt"]
        assert asked
        assert well.to_dict() == doc


def test_answer_callable_errors_are_raised(fixture_file):
    def fails(text, caption):
        raise RuntimeError("no answer")

    with pytest.raises(RuntimeError, match="no answer"):
        lasload.read(fixture_file("short-line"), answer=fails, profile="design")


@pytest.mark.parametrize(
    "kwargs,error",
    [
        ({"answer": "maybe"}, ValueError),
        ({"answer": 3}, TypeError),
        ({"profile": "loose"}, ValueError),
        ({"format": "csv"}, ValueError),
        ({"threads": 0}, ValueError),
        ({"threads": -(2**63)}, ValueError),
        ({"threads": 2.0}, TypeError),
    ],
)
def test_bad_arguments(fixture_file, kwargs, error):
    with pytest.raises(error):
        lasload.read(fixture_file("loaded"), **kwargs)


def test_profiles_and_threads_accepted(fixture_file):
    path = fixture_file("loaded")
    assert lasload.PROFILES == ("design", "standard", "lenient")
    for profile in lasload.PROFILES:
        assert lasload.read(path, profile=profile, threads=4).profile == profile


@pytest.mark.parametrize("big", [2**31, 2**64])
def test_ints_beyond_an_int_are_cut_or_refused_as_in_range(fixture_file, tmp_path, big):
    path = fixture_file("loaded")
    # A thread count is a ceiling: one past an int's range reads as any other.
    well = lasload.read(path, threads=big)
    assert well.status == "loaded" and well.to_dict() == lasload.read(path, threads=1).to_dict()
    assert _lasload.read(path, "no", "design", "auto", True, big).summary()["status"] == "loaded"
    with pytest.raises(ValueError, match="at least 1"):
        _lasload.read(path, "no", "design", "auto", True, -big)
    for i in (big, -big):
        with pytest.raises(IndexError, match=f"no curve {i}"):
            well._load.values(i)
    if hasattr(_lasload, "CatalogDb"):
        for batch in (big, -big):
            _lasload.CatalogDb(str(tmp_path / f"{batch}.sqlite"), batch=batch).commit()


def test_a_section_parsed_on_threads_reads_as_on_one(tmp_path):
    # Over the 4 MB from which a section is parsed on several threads, with a short line.
    lines = ["%d %d.25 -%d.5" % (i, i, i) for i in range(300000)]
    lines[123457] = "123457 1"
    path = tmp_path / "large.las"
    path.write_text(
        "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 0 :\nSTOP.M 299999 :\nSTEP.M 1 :\n"
        "NULL. -999.25 :\n~C\nDEPT.M :\nA. :\nB. :\n~A\n" + "\n".join(lines) + "\n"
    )
    assert path.stat().st_size > 4 << 20
    one = lasload.read(path, answer="yes", threads=1)
    many = lasload.read(path, answer="yes", threads=3)
    assert (one.status, one.samples_read) == (many.status, many.samples_read)
    for name in ("DEPT", "A", "B"):
        assert np.array_equal(one[name], many[name], equal_nan=True)
    assert np.isnan(many["B"][123457]) and many["B"][123458] == -123458.5


def test_arrays_view_the_wells_storage(fixture_file):
    well = lasload.read(fixture_file("loaded"))
    gr = well["GR"]
    assert not gr.flags.owndata and gr.base is not None
    gr[0] = 42
    assert well.curves["GR"].data[0] == 42
    assert well.to_dict()["well"]["curves"][1]["values"][0] == 42
    del well
    import gc

    gc.collect()
    np.testing.assert_array_equal(gr, np.float32([42, 11.5, 12.5]))  # still alive


def test_to_pandas(fixture_file):
    frame = lasload.read(fixture_file("loaded")).to_pandas()
    assert frame.index.name == "DEPT" and list(frame.columns) == ["GR", "ILD"]
    np.testing.assert_array_equal(frame.index.values, np.float32([100, 100.5, 101]))
    assert np.isnan(frame["ILD"].iloc[0]) and frame["ILD"].iloc[2] == 3.25


def test_summary_is_the_commands_info(fixture_file, lasload_exe):
    path = fixture_file("short-line")
    shown = subprocess.run(
        [lasload_exe, "info", "--answer", "yes", str(path)], capture_output=True, text=True
    ).stdout
    well = lasload.read(path, answer="yes")
    # A property; the call of the method it was still gives it.
    assert well.summary == shown and well.summary() == shown


# In a process of its own, which mounts a read-only file system over /tmp in a namespace of its
# own once the well is read: no temporary file can be made there for the summary.
NO_TMP = """
import ctypes, os, sys
import lasload
well = lasload.read(sys.argv[1])
libc = ctypes.CDLL(None, use_errno=True)
uid, gid = os.getuid(), os.getgid()
if libc.unshare(0x10000000 | 0x00020000) != 0:  # CLONE_NEWUSER | CLONE_NEWNS
    sys.exit(77)
for name, text in (("setgroups", "deny"), ("uid_map", f"0 {uid} 1"), ("gid_map", f"0 {gid} 1")):
    with open(f"/proc/self/{name}", "w") as out:
        out.write(text)
if libc.mount(b"none", b"/tmp", b"tmpfs", 1, None) != 0:  # MS_RDONLY
    sys.exit(77)
try:
    well.summary()
except OSError as error:
    print(error.errno, error.strerror)
else:
    sys.exit("the summary did not fail")
"""


def test_a_summary_without_a_temporary_file_is_an_oserror(fixture_file):
    done = subprocess.run(
        [sys.executable, "-c", NO_TMP, str(fixture_file("loaded"))], capture_output=True, text=True
    )
    if done.returncode == 77:
        pytest.skip("no user namespace to mount a read-only /tmp in")
    assert done.returncode == 0, done.stderr
    number, said = done.stdout.split(" ", 1)
    assert int(number) in (errno.EROFS, errno.EACCES)
    assert said.startswith("cannot open a temporary file for the summary: ")


def test_write_and_read_back(fixture_file, tmp_path):
    source = lasload.read(fixture_file("short-line"), answer="yes")
    for fmt in ("las", "binary"):
        out = tmp_path / f"out.{fmt}"
        lasload.write(source, out, format=fmt)
        back = lasload.read(out, nan=False)
        assert back.status == "loaded" and back.format == fmt
        # NaN went out as the nulls they were.
        np.testing.assert_array_equal(back["ILD"], np.float32([-9999, -999.25, 3.25]))
        np.testing.assert_array_equal(back["GR"], source["GR"])
        assert back.info["WELL"].value == source.info["WELL"].value
    # A value set to NaN after the load is written as the well's null.
    source["GR"][1] = np.nan
    lasload.write(source, tmp_path / "changed.las")
    assert lasload.read(tmp_path / "changed.las", nan=False)["GR"][1] == -9999


def test_a_partial_well_writes_what_was_read(fixture_file, tmp_path):
    lasload.write(lasload.read(fixture_file("ran-out"), answer="yes"), tmp_path / "part.las")
    back = lasload.read(tmp_path / "part.las")
    assert back.status == "loaded"
    np.testing.assert_array_equal(back["ILD"], np.float32([1, 2]))


def test_a_well_loaded_with_errors_writes_what_was_read(fixture_file, tmp_path):
    # No value of the file is a number: every sample read, none of it stored.
    text = FIXTURES["loaded"].split("~A\n")[0] + "~A\n" + "x y z\n" * 3
    well = lasload.read(fixture_file("nulls", text), answer="yes", profile="design")
    assert (well.status, well.samples_read) == ("loaded-with-errors", 0)
    lasload.write(well, tmp_path / "nulls.las")
    assert lasload.read(tmp_path / "nulls.las", profile="design").num_samples == well.num_samples


def test_write_refusals(fixture_file, tmp_path):
    first_short = FIXTURES["short-line"].replace("100.0 10.5 -9999", "100.0 10.5")
    for name, text in (("no-data", None), ("first-short", first_short)):  # no sample stored
        with pytest.raises(ValueError):
            lasload.write(lasload.read(fixture_file(name, text), profile="design"), tmp_path / "x.las")
    well = lasload.read(fixture_file("loaded"), profile="design")
    with pytest.raises(ValueError):
        lasload.write(well, tmp_path / "x.las", format="csv")
    with pytest.raises(FileNotFoundError) as raised:
        lasload.write(well, tmp_path / "no" / "such" / "x.las")
    assert raised.value.errno == errno.ENOENT


def test_many_threads_give_what_one_gives(fixture_file, tmp_path):
    from concurrent.futures import ThreadPoolExecutor

    sources = [fixture_file(name) for name in ("loaded", "short-line", "ran-out")] + EXAMPLES
    paths = []
    for i in range(24):
        src = sources[i % len(sources)]
        dst = tmp_path / f"copy{i}.las"
        shutil.copyfile(src, dst)
        paths.append(dst)

    def load(path):
        # Alternate a callable and a policy: both answer per thread.
        answer = (lambda text, caption: True) if paths.index(path) % 2 else "yes"
        return lasload.read(path, answer=answer).to_dict()

    one_by_one = [load(p) for p in paths]
    with ThreadPoolExecutor(max_workers=8) as pool:
        together = list(pool.map(load, paths))
    assert together == one_by_one
