"""The names a lasio user reaches for first, on Well: df(), keys(), data, header, well, to_csv,
to_excel, plot and the notebook's tables. Well takes them from _WellNames; our own names stay."""

from __future__ import annotations

import csv as _csv
import html as _html
import os as _os
from typing import Any as _Any, Dict as _Dict, List as _List, Optional as _Optional, Sequence as _Sequence, Union as _Union

import numpy as _np

from ._items import Items as _Items
from ._text import LasText as _LasText, TextItem as _TextItem

#: The names lasio gives the standard sections, by their title's letter.
_SECTION_NAMES = {"V": "Version", "W": "Well", "C": "Curves", "P": "Parameter", "O": "Other"}


def _section_texts(text: str) -> _Dict[str, str]:
    """Each section's lines that are not items or comments, by its title (without the "~"):
    the free text of ~Other and of any section that holds text rather than items."""
    texts: _Dict[str, _List[str]] = {}
    current: _Optional[str] = None
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith("~"):
            title = stripped[1:].split()[0] if len(stripped) > 1 else ""
            # The data section and what follows it hold no header text.
            current = None if title[:1].upper() in ("A", "B") else title
            if current is not None:
                texts.setdefault(current, [])
        elif current is not None and stripped and not stripped.startswith("#"):
            texts[current].append(line.rstrip())
    return {title: "\n".join(lines) for title, lines in texts.items()}


def _header(text: _LasText) -> _Dict[str, _Any]:
    """Every section of the header as read: its items (TextItem, fields as the line gives them)
    under lasio's name for a standard section ("Version", "Well", "Curves", "Parameter") or its
    title's word for another; ~Other, and any other section without items, as its text."""
    header: _Dict[str, _Any] = {}
    for item in text.items:
        name = _SECTION_NAMES.get(item.section.upper(), item.section) if len(item.section) == 1 else item.section
        header.setdefault(name, []).append(item)
    sections: _Dict[str, _Any] = {name: _Items(items) for name, items in header.items()}  # type: ignore[arg-type]
    for title, body in _section_texts(text.text).items():
        name = _SECTION_NAMES.get(title[:1].upper(), title)
        if name not in sections and (body or name == "Other"):
            sections[name] = body
    return sections


def _texts(values: _np.ndarray) -> _List[str]:
    """A column's cells as text: a float32 number in its shortest text, "" for NaN or None."""
    if values.dtype.kind == "f":
        cells = values.astype(str)
        cells[_np.isnan(values)] = ""
        return list(cells)
    if values.dtype.kind == "M":
        return ["" if _np.isnat(v) else str(v) for v in values]
    return ["" if v is None else str(v) for v in values]


class _WellNames:
    """The lasio names; the Well's own attributes (curves, _load, _text_source...) serve them."""

    curves: _Any
    _load: _Any
    _text_source: _Any
    _text_cache: _Optional[_LasText]

    def keys(self) -> _List[str]:
        """The curves' mnemonics, in file order (lasio's ``las.keys()``)."""
        return [c.mnemonic for c in self.curves]

    def df(self) -> _Any:
        """The curves as a pandas DataFrame indexed by the first curve: ``to_pandas()``."""
        return self.to_pandas()  # type: ignore[attr-defined]

    @property
    def data(self) -> _np.ndarray:
        """Every curve's values as one 2-D float32 array, samples × curves, in file order.

        A text or date-time curve gives its number storage (its nulls). The array is a view of
        the well's storage (changing it changes the well) when the curves' values lie in one block,
        one curve after the other, as a load stores them; else it is a copy.
        """
        columns = [self._load.values(i) for i in range(len(self.curves))]
        if not columns:
            return _np.empty((0, 0), dtype=_np.float32)
        n = len(columns[0])
        if all(len(c) == n for c in columns) and n > 0:
            first = columns[0].__array_interface__["data"][0]
            size = n * columns[0].itemsize
            if all(c.__array_interface__["data"][0] == first + k * size for k, c in enumerate(columns)):
                return _np.lib.stride_tricks.as_strided(
                    columns[0], shape=(n, len(columns)), strides=(columns[0].itemsize, size))
        return _np.column_stack(columns) if all(len(c) == n for c in columns) else _np.empty((0, 0), _np.float32)

    def _document(self) -> _LasText:
        if self._text_cache is None:
            source = self._text_source
            self._text_cache = _LasText(data=source) if isinstance(source, bytes) else _LasText(source)
        return self._text_cache

    @property
    def header(self) -> _Dict[str, _Any]:
        """Every section of the header as the file gives it, read from the file's text (the
        first use reads it; a file changed since the load gives its new text).

        ``header["Version"]``, ``["Well"]``, ``["Curves"]``, ``["Parameter"]`` are Items of
        TextItem (mnemonic, unit, value, description as written: ~V items beyond VERS and WRAP
        too); another section whose items the file's text gives is under its title's word (a
        LAS 3.0 section's "Core_Parameter"); ``header["Other"]`` and any other section (one of
        a name of its own, "~Tops_Custom"), its text: the lines that are not comments.
        """
        return _header(self._document())

    @property
    def well(self) -> _Items:
        """The ~W items as the file gives them: ``well.well["STRT"].value`` is the file's text of
        STRT with its description. The range loaded (ascending, whatever the file's direction)
        is ``start``, ``stop`` and ``step``, and ``params["STRT"]`` the item with it."""
        items = [i for i in self._document().items if i.section.upper() in ("W",) or i.section.upper() == "WELL"]
        return _Items(items)  # type: ignore[arg-type]

    def _columns(self) -> _List[_Any]:
        return [(c.mnemonic, c.unit, c.data) for c in self.curves]

    def to_csv(self, path: _Union[str, "_os.PathLike[str]"]) -> None:
        """Writes the curves as CSV: a row of mnemonics, a row of units, then one row per
        sample; numbers in their shortest text, a null an empty cell."""
        columns = [_texts(data) for _, _, data in self._columns()]
        with open(path, "w", newline="", encoding="utf-8") as out:
            writer = _csv.writer(out)
            writer.writerow([m for m, _, _ in self._columns()])
            writer.writerow([u for _, u, _ in self._columns()])
            writer.writerows(zip(*columns))

    def to_excel(self, path: _Union[str, "_os.PathLike[str]"]) -> None:
        """Writes the curves as an Excel workbook (openpyxl needed): a sheet "Curves" of a row of
        mnemonics, a row of units, then one row per sample, a null an empty cell; and a sheet
        "Header" of the header's items (section, mnemonic, unit, value, description)."""
        import openpyxl

        book = openpyxl.Workbook(write_only=True)
        sheet = book.create_sheet("Curves")
        columns = self._columns()
        sheet.append([m for m, _, _ in columns])
        sheet.append([u for _, u, _ in columns])
        cells = [[None if v is None or (isinstance(v, float) and v != v) else v for v in
                  (data.astype(float).tolist() if data.dtype.kind == "f" else _texts(data))]
                 for _, _, data in columns]
        for row in zip(*cells):
            sheet.append(list(row))
        items = book.create_sheet("Header")
        items.append(["Section", "Mnemonic", "Unit", "Value", "Description"])
        for item in self._document().items:
            items.append([item.section, item.mnemonic, item.unit, item.value, item.description])
        book.save(path)

    def _repr_html_(self) -> str:
        e = _html.escape
        s: _Any = self
        rows = "".join(
            f"<tr><td>{e(i.mnemonic)}</td><td>{e(i.unit)}</td><td>{e(str(i.value))}</td>"
            f"<td>{e(i.description)}</td></tr>" for i in list(s.info) + list(s.params))
        curves = []
        for c in self.curves:
            data = c.data
            if data.dtype.kind == "f":
                shown = data[_np.isfinite(data) & (data != s.null)]
                low, high = (f"{shown.min():g}", f"{shown.max():g}") if shown.size else ("", "")
                nulls = int(data.size - shown.size)
            else:
                low = high = ""
                nulls = int(sum(1 for v in data if v is None or (data.dtype.kind == "M" and _np.isnat(v))))
            curves.append(f"<tr><td>{e(c.mnemonic)}</td><td>{e(c.unit)}</td><td>{e(c.description)}</td>"
                          f"<td>{low}</td><td>{high}</td><td>{nulls}</td></tr>")
        return (
            f"<div class=\"lasload-well\"><p><b>{e(_os.fsdecode(s.file))}</b>: {e(s.status)}, "
            f"{e(s.format)}, profile {e(s.profile)}</p>"
            "<table><tr><th>Start</th><th>Stop</th><th>Step</th><th>Null</th><th>Samples</th></tr>"
            f"<tr><td>{s.start:g} {e(s.depth_unit)}</td><td>{s.stop:g} {e(s.depth_unit)}</td>"
            f"<td>{s.step:g}</td><td>{s.null:g}</td><td>{s.samples_read}</td></tr></table>"
            "<table><tr><th>Mnemonic</th><th>Unit</th><th>Value</th><th>Description</th></tr>"
            f"{rows}</table>"
            "<table><tr><th>Curve</th><th>Unit</th><th>Description</th><th>Min</th><th>Max</th>"
            f"<th>Nulls</th></tr>{''.join(curves)}</table></div>"
        )

    def plot(self, tracks: _Optional[_Union[str, _Sequence[_Sequence[str]]]] = None,
             depth: _Optional[_Union[str, _Sequence[_Optional[float]]]] = None, *,
             fill: bool = True, scale: _Optional[_Union[str, float]] = None) -> _Any:
        """Draws the log with matplotlib as ``lasload plot`` draws it: the same tracks, families,
        colours, dashes and scales (resistivities on one logarithmic track), the gamma ray shaded
        from its sand line, the neutron-density crossover shaded, the bit-size line in the
        caliper's track, the depth track between the first track and the second, and text curves
        as labelled intervals. tracks as the command's ``--tracks`` ("GR,CALI;ILD,ILM") or a list
        of lists of names; depth as its ``--depth`` ("1500:1600") or a pair (either may be None);
        fill=False as its ``--no-fill``; scale as its ``--scale 1:N`` ("1:200", or 200), the
        figure's height following it where the depths are lengths (else a warning, and the
        height the samples give). The figure is the command's page at 96 pixels to the inch.
        Returns the matplotlib Figure; its ``lasload_layout`` is the layout drawn and its
        ``lasload_axes`` the tracks' axes ("tracks", "headers", "depth")."""
        from ._plot import draw

        return draw(self, tracks, depth, fill, scale)


class _Summary(str):
    """What ``lasload info`` prints; also callable, for code written when summary was a method."""

    def __call__(self) -> str:
        return str(self)
