"""lasload.read of a file's bytes, its text or a file object: the well of the file, read where
the bytes are, with no file made of them."""

import io
import os
import tempfile

import pytest

import lasload
from conftest import EXAMPLES, FIXTURES


def utf16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


def sources():
    for path in EXAMPLES:
        yield pytest.param(path.read_bytes(), id=path.name)
    for name, text in FIXTURES.items():
        yield pytest.param(text.encode("latin-1"), id=name)
    yield pytest.param(utf16(FIXTURES["loaded"]), id="utf-16")


@pytest.fixture
def no_files(monkeypatch):
    """Any temporary or anonymous file made during the test fails it."""

    def refuse(*args, **kwargs):
        raise AssertionError("a file was made of the bytes")

    monkeypatch.setattr(tempfile, "mkstemp", refuse)
    monkeypatch.setattr(tempfile, "NamedTemporaryFile", refuse)
    if hasattr(os, "memfd_create"):
        monkeypatch.setattr(os, "memfd_create", refuse)


@pytest.mark.parametrize("answer", ["no", "yes"])
@pytest.mark.parametrize("data", sources())
def test_bytes_text_and_streams_read_as_their_file(data, answer, tmp_path, no_files):
    path = tmp_path / "well.las"
    path.write_bytes(data)
    expected = lasload.read(path, answer=answer).to_dict()
    stream = io.BytesIO(data)
    stream.name = "from-stream.las"
    given = [(data, "<bytes>"), (bytearray(data), "<bytes>"), (memoryview(data), "<bytes>"),
             (stream, "from-stream.las")]
    for source, name in given:
        well = lasload.read(source, answer=answer)
        document = well.to_dict()
        # The load is named as the source; all else is the file's.
        assert document.pop("file") == name
        assert well.file == name
        assert document == {k: v for k, v in expected.items() if k != "file"}


def test_text_reads_as_its_utf8_file(tmp_path, no_files):
    text = FIXTURES["short-line"].replace("~W", "~W\nCOMP. Société : company")
    path = tmp_path / "well.las"
    path.write_bytes(text.encode("utf-8"))
    expected = lasload.read(path, answer="yes").to_dict()
    got = lasload.read(text, answer="yes").to_dict()
    assert got.pop("file") == "<text>"
    expected.pop("file")
    assert got == expected


@pytest.mark.parametrize("name", ["field/well-7.las", b"field/well-7.las", "/no/such/dir/b.las"])
def test_the_name_of_a_stream_names_the_load_and_is_never_opened(name, no_files):
    stream = io.BytesIO(FIXTURES["loaded"].encode("latin-1"))
    stream.name = name
    well = lasload.read(stream)
    assert (well.status, well.file) == ("loaded", name)
    text = os.fsdecode(name)
    assert text in str(well.summary) and well.to_dict()["file"] == text
