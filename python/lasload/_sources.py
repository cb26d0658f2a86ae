"""What read takes besides a path: a file's bytes, its text, or a binary file object.

A str is a path unless it holds a line end ("~/logs/a.las" and "~x.las" are paths), and a
file's text when it does, unless it names a file that is there. Bytes that name a file that is
there are its path; else they are the file itself when they look like one (a "~" first, or a
line end), and a path when they do not. Empty bytes are an empty file, as an empty stream is:
no path is empty.

The bytes are loaded where they are (lasload.LoadBytes): no file is made of them.
"""

from __future__ import annotations

import os as _os
from typing import Any as _Any, Optional as _Optional, Tuple as _Tuple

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
