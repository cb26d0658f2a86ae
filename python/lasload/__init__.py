"""Well-log files (LAS 1.x/2.0/3.0 and the binary-data variant) as numpy arrays.

    import lasload
    well = lasload.read("well.las")
    well.status               # "loaded"
    well["GR"]                # the GR curve's values, a float32 array
    well["ZONE"]              # a text curve's: str (dtype=object); a date-time's: datetime64[s]
    well.info["WELL"].value   # a header item
    df = well.to_pandas()     # indexed by the first curve (pandas needed)
    well.datasets["Core"]     # a LAS 3.0 file's data set of that name (every one, in file order)
    lasload.edit("well.las", set={"W.UWI": "100123405607W500"})  # that line alone rewritten

Loads release the GIL from start to end, so a ThreadPoolExecutor that reads many files keeps
as many cores busy as it has threads.
"""

from __future__ import annotations

import html as _html
import json as _json
import os as _os
from typing import Any, Callable, Dict, Iterator, List, Mapping, NamedTuple, Optional, Sequence, Tuple, Union, overload

import numpy as _np

from . import _lasload
from ._text import Edited, LasText, TextItem, edit

__version__: str = _lasload.__version__

__all__ = [
    "read",
    "write",
    "edit", "LasText", "TextItem", "Edited",
    "Well",
    "Curve",
    "Item",
    "Message",
    "Items",
    "Curves",
    "DataSet",
    "DataSetColumn",
    "DataSetItem",
    "DataSets",
    "LoadError",
    "FORMATS",
    "ANSWERS",
    "PROFILES",
]

PathLike = Union[str, bytes, "_os.PathLike[str]", "_os.PathLike[bytes]"]
Answer = Union[str, Callable[[str, Optional[str]], bool]]

#: The words ``read``'s and ``write``'s format, ``read``'s answer policy and its profile take.
FORMATS: Tuple[str, ...] = _lasload.FORMATS
ANSWERS: Tuple[str, ...] = _lasload.ANSWERS
PROFILES: Tuple[str, ...] = _lasload.PROFILES


class Item(NamedTuple):
    """A header item: a ~W, ~P or other section line."""

    mnemonic: str
    unit: str
    value: Any  # a float for parameters, the text for information items
    description: str


class Message(NamedTuple):
    """A message box the reader showed, with the answer it got."""

    kind: str  # "prompt", "error" or "notice"
    text: str
    caption: Optional[str]
    style: int  # the box's MB_ style bits
    answer: int  # the button code: 1 OK, 2 Cancel, 6 Yes, 7 No...


class Curve(NamedTuple):
    """A curve of the well: its ~C line, its data column (1 is the depth) and its values.

    A number curve's data is float32, a view of the well's own storage; a text curve's (zones,
    lithology) an object array of str, None where a sample has none; a date-time curve's
    datetime64[s], NaT where its text gives no time.
    """

    mnemonic: str
    unit: str
    value: str
    description: str
    index: int
    data: _np.ndarray
    kind: str = "number"  # "number", "text" or "datetime"


def _curve(load: Any, i: int, mnemonic: str, unit: str, value: str, description: str, index: int,
           kind: str = "number") -> Curve:
    data = load.values(i) if kind == "number" else load.texts(i)
    return Curve(mnemonic, unit, value, description, index, data, kind)


class Items(Sequence[Item]):
    """Header items in file order; ``items["WELL"]`` is the first item of that mnemonic."""

    def __init__(self, items: List[Item]) -> None:
        self._items = items

    @overload
    def __getitem__(self, key: int) -> Item: ...
    @overload
    def __getitem__(self, key: slice) -> List[Item]: ...
    @overload
    def __getitem__(self, key: str) -> Item: ...

    def __getitem__(self, key):  # type: ignore[no-untyped-def]
        if isinstance(key, str):
            for item in self._items:
                if item.mnemonic == key:
                    return item
            raise KeyError(key)
        return self._items[key]

    def __len__(self) -> int:
        return len(self._items)

    def __iter__(self) -> Iterator[Item]:
        return iter(self._items)

    def __contains__(self, key: object) -> bool:
        if isinstance(key, str):
            return any(item.mnemonic == key for item in self._items)
        return key in self._items

    def get(self, key: str, default: Any = None) -> Any:
        """The first item of that mnemonic, or default."""
        try:
            return self[key]
        except KeyError:
            return default

    def keys(self) -> List[str]:
        """The mnemonics, in file order (a mnemonic may repeat)."""
        return [item.mnemonic for item in self._items]

    def __repr__(self) -> str:
        return f"{type(self).__name__}({self._items!r})"


class Curves(Items):
    """The well's curves in file order; ``curves["GR"]`` is the first curve of that mnemonic."""

    def __iter__(self) -> Iterator[Curve]:  # type: ignore[override]
        return iter(self._items)  # type: ignore[arg-type]


class DataSetItem(NamedTuple):
    """A parameter of a LAS 3.0 data set, its value as written."""

    mnemonic: str
    unit: str
    value: str
    description: str
    format: str  # inside the braces: "F", "S", "DD/MM/YYYY"; "" when none
    association: str  # after "|": "Run[1]"; "" when none


class DataSetColumn(NamedTuple):
    """A channel of a LAS 3.0 data set: a column, or an array channel of dims columns.

    Its data is float64 (NaN for a null) for a number column, an object array of str (None where
    a row has none) for a text column, datetime64[s] (NaT) for a date-time column; of shape
    (rows,), or (rows, dims) for an array channel.
    """

    mnemonic: str
    unit: str
    description: str
    format: str
    kind: str  # "number", "text" or "datetime"
    dims: int
    data: _np.ndarray


class DataSet:
    """A data set of a LAS 3.0 file (a log, core data, tops...): its parameters and columns."""

    def __init__(self, name: str, rows: int, line: int, parameters: List[DataSetItem],
                 columns: List[DataSetColumn]) -> None:
        self.name = name
        #: The rows of its data section.
        self.rows = rows
        #: The line of its data section's title in the file.
        self.line = line
        self.parameters = Items(parameters)  # type: ignore[arg-type]
        self.columns: List[DataSetColumn] = columns

    def column_names(self) -> List[str]:
        """The columns' names as to_pandas and ``lasload csv --dataset`` give them: an array
        channel's elements as NAME[1]..NAME[dims]."""
        names: List[str] = []
        for c in self.columns:
            names += [c.mnemonic] if c.dims == 1 else [f"{c.mnemonic}[{k + 1}]" for k in range(c.dims)]
        return names

    def to_pandas(self) -> "Any":
        """The data set as a pandas DataFrame of one column per element, in file order (the
        values are copied): float, object str, datetime64[s] columns."""
        import pandas as pd

        data: Dict[int, Any] = {}
        for c in self.columns:
            for k in range(c.dims):
                data[len(data)] = c.data if c.dims == 1 else c.data[:, k]
        frame = pd.DataFrame(data, index=pd.RangeIndex(self.rows))
        frame.columns = self.column_names()
        return frame

    def __repr__(self) -> str:
        return f"<lasload.DataSet {self.name!r}: {len(self.columns)} columns, {self.rows} rows>"


def _dataset(d: Dict[str, Any]) -> DataSet:
    columns = [
        DataSetColumn(c["mnem"], c["unit"], c["desc"], c["format"], c["kind"], c["dims"], c["data"])
        for c in d["columns"]
    ]
    return DataSet(d["name"], d["rows"], d["line"], [DataSetItem(*p) for p in d["parameters"]], columns)


class DataSets(Mapping[str, DataSet]):
    """A LAS 3.0 file's data sets by name, in file order; ``datasets["core"]`` finds "Core"
    (the case of a name aside), as ``lasload csv --dataset`` does."""

    def __init__(self, sets: List[DataSet]) -> None:
        self._sets = sets

    def __getitem__(self, name: str) -> DataSet:
        if isinstance(name, str):
            for s in self._sets:
                if s.name.upper() == name.upper():
                    return s
        raise KeyError(name)

    def __iter__(self) -> Iterator[str]:
        return iter([s.name for s in self._sets])

    def __len__(self) -> int:
        return len(self._sets)

    def __repr__(self) -> str:
        return f"{type(self).__name__}({[s.name for s in self._sets]!r})"


class LoadError(Exception):
    """A load that did not read the whole file, raised by ``read(..., strict=True)``."""

    def __init__(self, well: "Well") -> None:
        self.well = well
        self.status: str = well.status
        self.thrown: Optional[int] = well.thrown
        self.messages: List[Message] = well.messages
        said = "; ".join(m.text for m in self.messages if m.kind != "notice")
        super().__init__(f"{well.file}: {self.status}" + (f": {said}" if said else ""))


class Well:
    """A loaded well: how the load ended, the header and the curves.

    Made by ``read``. The curves' arrays view the well's own storage: changing one changes the
    well (and what ``write`` saves), and each keeps the well's storage alive.
    """

    def __init__(self, load: Any, file: PathLike, summary: Optional[Dict[str, Any]] = None) -> None:
        self._load = load
        s = summary if summary is not None else load.summary()
        self.file = file
        #: "loaded", "loaded-with-errors", "incomplete", "stopped" or "no-data-section".
        self.status: str = s["status"]
        #: The reader's status when it stopped: -10 (stopped) or -11 (the data ran out), or None.
        self.thrown: Optional[int] = s["thrown"]
        #: A binary file's float block shorter than its header describes, said in words; or None.
        self.shortfall: Optional[str] = s["shortfall"]
        #: With "loaded-with-errors", what the errors cost in words ("1 of 24 samples read");
        #: else None.
        self.loss: Optional[str] = s.get("loss")
        #: Every message box the reader showed, with its answer.
        self.messages: List[Message] = [Message(*m) for m in s["messages"]]
        #: The reader used: "las", "las3" or "binary" (of FORMATS).
        self.format: str = s["format"]
        #: The reading profile, one of PROFILES.
        self.profile: str = s["profile"]
        #: The VERS value, or None when ~V gives none.
        self.version: Optional[str] = s["version"] or None
        #: Whether the data section is wrapped (WRAP YES).
        self.wrapped: bool = s["wrapped"]
        #: The well's depth range, ascending whatever the file's direction.
        self.start: float = float(s["start"])
        self.stop: float = float(s["stop"])
        self.step: float = float(s["step"])
        #: The file's NULL value.
        self.null: float = float(s["null"])
        self.depth_unit: str = s["depth_unit"]
        #: The sample count the header gives (-1 when its range gives none).
        self.num_samples: int = s["num_samples"]
        #: The samples the reader stored values of.
        self.samples_read: int = s["samples_read"]
        #: Numeric header items (~W's range and NULL, ~P), values as floats.
        self.params = Items([Item(m, u, float(v), d) for m, u, v, d in s["params"]])
        #: Text header items (~W's others, ~V), values as text.
        self.info = Items([Item(*i) for i in s["info"]])
        #: The curves, in file order.
        self.curves = Curves([_curve(load, i, *c) for i, c in enumerate(s["curves"])])
        #: A LAS 3.0 file's data sets by name, in file order; empty for any other file.
        self.datasets = DataSets([_dataset(d) for d in load.datasets()])

    def __getitem__(self, mnemonic: str) -> _np.ndarray:
        """The values of the first curve of that mnemonic (of its kind: Curve.data)."""
        return self.curves[mnemonic].data

    def __contains__(self, mnemonic: object) -> bool:
        return mnemonic in self.curves

    @property
    def index(self) -> _np.ndarray:
        """The first curve's values (the depth, or the time of a datetime64 index), or an empty
        array when there is no curve."""
        if not self.curves:
            return _np.empty(0, dtype=_np.float32)
        return self.curves[0].data

    @property
    def nan(self) -> bool:
        """Whether the nulls were turned into NaN (``read``'s ``nan``)."""
        return bool(self._load.nulls_as_nan)

    def to_pandas(self) -> "Any":
        """The curves as a pandas DataFrame, indexed by the first curve (the values are copied).

        Text curves are object columns of str (None where a sample has none), date-time curves
        datetime columns; a date-time first curve makes a DatetimeIndex.
        """
        import pandas as pd

        if not self.curves:
            return pd.DataFrame()
        first, rest = self.curves[0], list(self.curves)[1:]
        index = pd.Index(first.data, name=first.mnemonic)
        frame = pd.DataFrame({i: c.data for i, c in enumerate(rest)}, index=index)
        frame.columns = [c.mnemonic for c in rest]
        return frame

    def to_dict(self, values: bool = True) -> Dict[str, Any]:
        """The document that ``lasload json`` writes for this load, as Python objects.

        The nulls are given as the file had them, whatever ``nan`` was; non-finite values are the
        strings "nan", "inf" and "-inf", as in the JSON. ``values=False`` leaves out each curve's
        values, as ``lasload json --no-values`` does.
        """
        return _json.loads(self._load.json(values))

    def summary(self) -> str:
        """What ``lasload info`` prints for this load.

        It is written through a temporary file: one that cannot be made raises its OSError.
        """
        return self._load.info()

    def _repr_html_(self) -> str:
        return "<pre>" + _html.escape(self.summary()) + "</pre>"

    def __repr__(self) -> str:
        n = len(self.index)
        return (
            f"<lasload.Well {_os.fsdecode(self.file)!r}: {self.status}, "
            f"{len(self.curves)} curves, {n} samples>"
        )


def read(
    path: PathLike,
    *,
    answer: Answer = "no",
    profile: str = "lenient",
    format: str = "auto",
    nan: bool = True,
    threads: Optional[int] = None,
    strict: bool = False,
) -> Well:
    """Loads a well-log file and returns the Well.

    path     the file (str, bytes or a path object, as open() takes it: a NUL in it raises
             ValueError, and a str is encoded as os.fsencode does).
    answer   how the reader's questions ("... Continue?") are answered: "no" stops where a
             question is asked, "yes" reads on past short, long or odd lines, or a callable
             ``(text, caption) -> bool`` asked each question (caption is None for the
             application's own boxes). It is called on the loading thread, holding the GIL; an
             exception it raises ends the load as a "no" would and is raised from read.
    profile  "lenient" (the default: what a careful reader can read, each departure from the
             format told in a notice), "standard" (what the 2014 update of LAS 2.0 allows) or
             "design" (the format as designed, exactly): how much of what real files get wrong
             is taken.
    format   "auto" (LAS 3.0 when ~Version gives VERS 3.x, else by the first ~A or ~B
             marker), "las", "las3" or "binary".
    nan      True: the null values (the file's NULL and -999.25) become NaN, in place, once the
             load is done; False: the values stay as in the file.
    threads  the threads that parse a large data section: None (the machine's cores) or an int of
             at least 1, a ceiling (a count past what the reader uses is cut); the well is the
             same whatever the number.
    strict   True: a load that did not end "loaded" raises LoadError (holding the well).

    A file that cannot be opened or read raises the matching OSError (FileNotFoundError,
    PermissionError, IsADirectoryError...) with errno and filename. A load that stopped or ran
    out of data returns the well with what was read; its status says how it ended.
    The GIL is released for the whole load.
    """
    if threads is not None:
        if isinstance(threads, bool) or not isinstance(threads, int):
            raise TypeError("threads must be None or an int")
        if threads < 1:
            raise ValueError("threads must be at least 1")
    if not isinstance(profile, str) or not isinstance(format, str):
        raise TypeError("profile and format must be str")
    if threads is None:
        threads = _os.cpu_count() or 1
    load = _lasload.read(path, answer, profile, format, bool(nan), threads)
    well = Well(load, path)
    if strict and well.status != "loaded":
        raise LoadError(well)
    return well


def write(well: Well, path: PathLike, format: str = "las") -> None:
    """Saves the well: "las" as a text ~A section, "binary" as the binary-data variant.

    NaN values are written as the well's null. A well whose load stopped or ran out is written
    with the samples read (it reads back as a whole well of them); one that has no samples read
    is refused with ValueError, as the command's convert refuses it. A file error raises the
    matching OSError, and leaves a file that was there as it was: the well is written to a
    temporary file beside it, which replaces it only once complete. The GIL is released for the
    whole save.
    """
    if not isinstance(well, Well):
        raise TypeError("write takes a Well that read returned")
    # A load with errors is written as read, as the command's convert writes it.
    if well.status not in ("loaded", "loaded-with-errors") and (
        well.status == "no-data-section" or well.samples_read <= 0
    ):
        raise ValueError(f"the well's load ended {well.status!r} with no samples read")
    _lasload.write(well._load, path, format)
