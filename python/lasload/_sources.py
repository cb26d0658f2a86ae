"""What read takes besides a path: a file's bytes, its text, or a binary file object.

A str is a path unless it holds a line end ("~/logs/a.las" and "~x.las" are paths), and a
file's text when it does, unless it names a file that is there. Bytes that name a file that is
there are its path; else they are the file itself when they look like one (a "~" first, or a
line end), and a path when they do not. Empty bytes are an empty file, as an empty stream is:
no path is empty.

The readers read a file; the bytes given are put in an anonymous file in memory (memfd, on Linux)
that the load opens, so that nothing is written to disk, or else in a temporary file removed
once the load is done.
"""

from __future__ import annotations

import contextlib as _contextlib
import os as _os
import tempfile as _tempfile
from typing import Any as _Any, Iterator as _Iterator, Optional as _Optional, Tuple as _Tuple

_BOMS = (b"\xef\xbb\xbf", b"\xff\xfe", b"\xfe\xff")


def _is_text_of_file(data: bytes) -> bool:
    """Whether bytes (or a str encoded) hold a file rather than name one: they start with "~"
    after blanks and a byte-order mark, or hold a line end."""
    if b"\n" in data or b"\r" in data:
        return True
    head = data.lstrip()
    for bom in _BOMS:
        if head.startswith(bom):
            head = head[len(bom):].lstrip()
    return head.startswith(b"~")


# Longer than this, bytes or text cannot name a file (open() refuses it), so they are not looked
# up: a whole file's bytes are never handed to stat().
_PATH_MAX = 4096


def _names_a_file(source: _Any) -> bool:
    # lexists: a dangling link is a name too, read as the path it is (FileNotFoundError).
    return len(source) <= _PATH_MAX and _os.path.lexists(source)


def contents(source: _Any) -> _Tuple[_Optional[bytes], _Any]:
    """(the file's bytes, a name for the well) for a source that holds them; (None, source)
    for a path."""
    if isinstance(source, (bytearray, memoryview)):
        return bytes(source), "<bytes>"
    if isinstance(source, bytes):
        if not source or (_is_text_of_file(source) and not _names_a_file(source)):
            return source, "<bytes>"
        return None, source
    if isinstance(source, str):
        if ("\n" in source or "\r" in source) and not _names_a_file(source):
            return source.encode("utf-8"), "<text>"
        return None, source
    read = getattr(source, "read", None)
    if read is not None and not isinstance(source, _os.PathLike):
        data = read()
        if isinstance(data, str):
            raise TypeError("read takes a file object opened in binary mode ('rb'), not text mode")
        if not isinstance(data, (bytes, bytearray, memoryview)):
            raise TypeError(f"the file object's read() gave {type(data).__name__}, not bytes")
        name = getattr(source, "name", None)
        return bytes(data), name if isinstance(name, (str, bytes)) else "<stream>"
    return None, source


@_contextlib.contextmanager
def file_of(data: bytes) -> _Iterator[str]:
    """A path the readers open that holds data, for the duration of the block."""
    # A UTF-16 file is decoded into a file beside the one read, which an anonymous file lacks.
    memfd = getattr(_os, "memfd_create", None)
    if memfd is not None and not data.startswith((b"\xff\xfe", b"\xfe\xff")):
        try:
            fd = memfd("lasload", getattr(_os, "MFD_CLOEXEC", 0))
        except OSError:
            fd = -1
        if fd >= 0:
            try:
                view = memoryview(data)
                while view:
                    view = view[_os.write(fd, view):]
                yield f"/proc/self/fd/{fd}"
            finally:
                _os.close(fd)
            return
    handle, path = _tempfile.mkstemp(suffix=".las", prefix="lasload-")
    try:
        with open(handle, "wb") as out:
            out.write(data)
        yield path
    finally:
        _os.unlink(path)
