"""A LAS file kept as its lines, for header edits that leave every other byte as it was.

    text = lasload.LasText("well.las")
    text.set("W.UWI", "100123405607W500")    # only that line changes; its columns kept
    print(text.diff())
    text.save()                              # over the file, whole or not at all

    lasload.edit("well.las", set={"C.GR.unit": "GAPI"}, rename={"ILD": "RESD"})

Keys are the command's (``lasload edit``): SECTION.MNEM, or SECTION.MNEM.FIELD with FIELD one of
"value" (the default), "unit", "desc", "mnem", "format" or "association". A section is named by
its title's first letter (V, W, C, P, O), or in a LAS 3.0 file by its title's word
("Log_Parameter"); the letter also finds the one 3.0 section whose word starts with it. Values
given as str are written as UTF-8; bytes are written as they are (a Latin-1 file's own bytes).
"""

from __future__ import annotations

import numbers as _numbers
import os as _os
from typing import Any, Iterable, List, Mapping, NamedTuple, Optional, Sequence, Tuple, Union

from . import _lasload

PathLike = Union[str, bytes, "_os.PathLike[str]", "_os.PathLike[bytes]"]
Text = Union[str, bytes]

__all__ = ["LasText", "TextItem", "Edited", "edit"]


class TextItem(NamedTuple):
    """A header item as its line holds it (trimmed); "" for a field the line lacks."""

    section: str  # the section's letter, or a LAS 3.0 section's title word
    mnemonic: str
    unit: str
    value: str
    description: str
    format: str  # LAS 3.0: inside the braces
    association: str  # LAS 3.0: after "|"
    line: int  # the item's line in the file, counted from 1


class Edited(NamedTuple):
    """What ``edit`` changed."""

    items_changed: int
    lines_changed: int


def _key(key: Text) -> Tuple[Text, Text, str]:
    """SECTION.MNEM[.FIELD] as (section, mnemonic, field)."""
    if not isinstance(key, (str, bytes)):
        raise TypeError(f"a key must be str, not {type(key).__name__}")
    dot: Any = "." if isinstance(key, str) else b"."
    parts = key.split(dot)
    if len(parts) not in (2, 3) or not parts[0] or not parts[1]:
        raise ValueError(f"a key must be SECTION.MNEM or SECTION.MNEM.FIELD, not {key!r}")
    field = parts[2] if len(parts) == 3 else "value"
    return parts[0], parts[1], field.decode() if isinstance(field, bytes) else field


def _written(value: Any) -> Text:
    """A value given as a number as Python writes it (-999.25); a str or bytes as it is."""
    if isinstance(value, (str, bytes)):
        return value
    if isinstance(value, bool) or not isinstance(value, _numbers.Real):
        raise TypeError(f"a value must be str, bytes or a number, not {type(value).__name__}")
    return str(value)


class LasText:
    """A LAS file (1.x, 2.0 or 3.0) as its lines: each kept as read (bytes, line ends, comments,
    unknown sections) until an edit changes it, and the header's items pointing at their fields.

    ``LasText(path)`` reads a file (a file error raises its OSError, as ``read`` does);
    ``LasText(data=b"...")`` takes the bytes themselves. An edit the line could not hold (a
    colon in a value, a blank in a mnemonic, an item that is not there) raises ValueError with
    the reason and changes nothing.
    """

    def __init__(self, path: Optional[PathLike] = None, *, data: Optional[bytes] = None) -> None:
        if path is not None and data is None:
            self._text = _lasload.LasText.read(path)
        elif path is None and isinstance(data, (bytes, bytearray, memoryview)):
            self._text = _lasload.LasText(bytes(data))
        else:
            raise TypeError("LasText takes a path or data=bytes, one of them")
        #: The file read, which save() writes by default; None for one made from bytes.
        self.path: Optional[PathLike] = path

    @property
    def items(self) -> List[TextItem]:
        """The header's items in file order (as they are now, after the edits)."""
        return [TextItem(*item) for item in self._text.items()]

    @property
    def version(self) -> str:
        """The ~V item VERS as written; "" when there is none."""
        return str(self._text.version())

    @property
    def changed(self) -> bool:
        """Whether any line differs from the bytes read."""
        return bool(self._text.changed())

    @property
    def lines_changed(self) -> int:
        """How many lines differ from those read (replaced, added or removed)."""
        return int(self._text.changed_line_count())

    @property
    def text(self) -> str:
        """The text, decoded as UTF-8 where it is and every other byte as Latin-1."""
        return str(self._text.text())

    def to_bytes(self) -> bytes:
        """The bytes: those read, until an edit; then every line not changed as it was read."""
        return bytes(self._text.to_bytes())

    def get(self, section: Text, mnemonic: Text, field: str = "value") -> Optional[str]:
        """A field of the item of that mnemonic (case aside) in that section; None when the
        section has no such item."""
        return self._text.get(section, mnemonic, field)

    def set(self, key: Text, value: Any) -> None:
        """Sets a field: ``set("W.UWI", "100123405607W500")``, ``set("C.GR.unit", "GAPI")``,
        ``set("P.BHT", 41.5)`` (a number as str() writes it). The line keeps its columns where
        the new text fits in the old field's width."""
        section, mnemonic, field = _key(key)
        self._text.set(section, mnemonic, field, _written(value))

    def add(self, key: Text, value: Any = "", unit: Text = "", description: Text = "") -> None:
        """Adds an item after the section's last item line: ``add("W.LIC", "12345",
        description="LICENCE")``."""
        section, mnemonic, field = _key(key)
        if field != "value":
            raise ValueError(f"an added item's key is SECTION.MNEM, not {key!r}")
        self._text.add(section, mnemonic, unit, _written(value), description)

    def delete(self, key: Text) -> None:
        """Deletes the item's line: ``delete("P.BHT")``."""
        section, mnemonic, field = _key(key)
        if field != "value":
            raise ValueError(f"a deleted item's key is SECTION.MNEM, not {key!r}")
        self._text.delete(section, mnemonic)

    def rename(self, old: Text, new: Text) -> None:
        """Renames a curve (``rename("ILD", "RESD")``; "C.ILD" is taken too); its data column
        stays where it is."""
        dot: Any = "." if isinstance(old, str) else b"."
        if isinstance(old, (str, bytes)) and dot in old:
            section, _, mnemonic = old.partition(dot)
            if section.upper() not in ("C", b"C"):
                raise ValueError(f"only a curve (C.MNEM) is renamed, not {old!r}")
            old = mnemonic
        self._text.rename_curve(old, new)

    def set_null(self, value: Any, data: bool = False) -> None:
        """Sets the NULL item's value; with data, also every data value equal to the old null
        (as a number: -999.25 and -999.250 alike) becomes the new text, each in place."""
        self._text.set_null(_written(value), bool(data))

    def diff(self, old: str = "a", new: str = "b") -> str:
        """The change as a unified diff ("--- old", "+++ new", 3 lines of context); "" when
        nothing changed. The names default to the file's path."""
        if self.path is not None and (old, new) == ("a", "b"):
            old = new = _os.fsdecode(self.path)
        return str(self._text.unified_diff(old, new))

    def save(self, path: Optional[PathLike] = None, profile: str = "lenient") -> None:
        """Writes the text over path (by default the file read), whole or not at all: through a
        temporary file beside it, which keeps the file's mode and replaces it once complete.

        Written only when the edited text loads as the text read did, read with the profile as
        ``lasload edit`` reads both: the same status, samples and curves, each curve's kind and
        values (nulls where there were nulls; a number equal to a new NULL may become one). When
        it would not (a curve line deleted while its data column stays, a delimiter that splits
        the data otherwise), ValueError says how and nothing is written. A file error raises its
        OSError and leaves the file as it was."""
        target = self.path if path is None else path
        if target is None:
            raise TypeError("save needs a path: this LasText was made from bytes")
        if not isinstance(profile, str):
            raise TypeError("profile must be str")
        self._text.save(target, profile)

    def __repr__(self) -> str:
        where = _os.fsdecode(self.path) if self.path is not None else "bytes"
        return f"<lasload.LasText {where!r}: {len(self._text.items())} items, {self.lines_changed} lines changed>"


_Added = Union[Text, Sequence[Text]]


def _add(text: LasText, item: _Added) -> None:
    """One of edit's add: "SECTION.MNEM[.UNIT]=VALUE[:DESC]" as the command takes it, or a
    tuple (key, value, unit, description) with the last ones optional."""
    if isinstance(item, (str, bytes)):
        eq: Any = "=" if isinstance(item, str) else b"="
        colon: Any = ":" if isinstance(item, str) else b":"
        dot: Any = "." if isinstance(item, str) else b"."
        key, sep, rest = item.partition(eq)
        if not sep:
            raise ValueError(f"an added item is SECTION.MNEM[.UNIT]=VALUE[:DESC], not {item!r}")
        parts = key.split(dot)
        unit = parts.pop() if len(parts) == 3 else parts[0][:0]
        value, _, description = rest.partition(colon)
        text.add(dot.join(parts), value, unit, description)
    else:
        text.add(*item)


def edit(
    path: PathLike,
    set: Optional[Mapping[Text, Any]] = None,
    delete: Iterable[Text] = (),
    rename: Optional[Mapping[Text, Text]] = None,
    add: Iterable[_Added] = (),
    null: Any = None,
    null_data: bool = False,
    out: Optional[PathLike] = None,
    profile: str = "lenient",
) -> Edited:
    """Edits a LAS file's header as ``lasload edit`` does, keeping every other byte.

    set        {"W.UWI": "100123405607W500", "C.GR.unit": "GAPI"}: fields to set.
    delete     ["P.BHT"]: items whose lines go.
    rename     {"ILD": "RESD"}: curves' mnemonics (the data columns stay).
    add        ["W.LIC=12345:LICENCE", ("P.BHT", "85", "DEGC", "BOTTOM HOLE")]: new items after
               their section's last item (the command's SECTION.MNEM[.UNIT]=VALUE[:DESC], or
               a tuple of key, value, unit and description).
    null       the NULL item's new value; with null_data, the data values equal to the old null
               become it too.
    out        where to write; None writes over the file, keeping its mode.
    profile    the reading profile both the file and the edited text are loaded with for the
               check below ("lenient", "standard" or "design", as ``read`` takes them).

    The edits are applied in that order (set, delete, rename, add, null). One that is refused
    raises ValueError with the reason, and nothing is written; a file error raises the matching
    OSError. As the command, the edited text is written only when it loads as the file did (see
    ``LasText.save``): else ValueError says how it differs ("the edited text loads as loaded, 3
    samples, 2 curves, the file as loaded, 3 samples, 3 curves") and nothing is written. The file
    is written through a temporary file beside the target, which replaces it only once complete.
    Returns the items and the lines changed.
    """
    if null_data and null is None:
        raise ValueError("null_data needs null, the new null value")
    text = LasText(path)
    items = 0
    for key, value in (set or {}).items():
        text.set(key, value)
        items += 1
    for key in [delete] if isinstance(delete, (str, bytes)) else delete:
        text.delete(key)
        items += 1
    for old, new in (rename or {}).items():
        text.rename(old, new)
        items += 1
    for item in [add] if isinstance(add, (str, bytes)) else add:
        _add(text, item)
        items += 1
    if null is not None:
        text.set_null(null, null_data)
        items += 1
    if text.changed or out is not None:
        text.save(path if out is None else out, profile=profile)
    return Edited(items, text.lines_changed)
