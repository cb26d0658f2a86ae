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

import json as _json
import os as _os
from typing import Any as _Any, Callable as _Callable, Dict as _Dict, Iterable as _Iterable, List as _List, NamedTuple as _NamedTuple, Optional as _Optional, Tuple as _Tuple, Union as _Union

import numpy as _np

from . import _lasload, _sources
from ._datasets import DataSet, DataSetColumn, DataSetItem, DataSets, _dataset
from ._items import Curve, Curves, Item, Items, _curve
from ._text import Edited, LasText, TextItem, edit
from ._well import _Summary, _WellNames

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

_PathLike = _Union[str, bytes, "_os.PathLike[str]", "_os.PathLike[bytes]"]
_Answer = _Union[str, _Callable[[str, _Optional[str]], bool]]

#: The words ``read``'s and ``write``'s format, ``read``'s answer policy and its profile take.
FORMATS: _Tuple[str, ...] = _lasload.FORMATS
ANSWERS: _Tuple[str, ...] = _lasload.ANSWERS
PROFILES: _Tuple[str, ...] = _lasload.PROFILES


class Message(_NamedTuple):
    """A message box the reader showed, with the answer it got."""

    kind: str  # "prompt", "error" or "notice"
    text: str
    caption: _Optional[str]
    style: int  # the box's MB_ style bits
    answer: int  # the button code: 1 OK, 2 Cancel, 6 Yes, 7 No...


class LoadError(Exception):
    """A load that did not read the whole file, raised by ``read(..., strict=True)``."""

    def __init__(self, well: "Well") -> None:
        self.well = well
        self.status: str = well.status
        self.thrown: _Optional[int] = well.thrown
        self.messages: _List[Message] = well.messages
        said = "; ".join(m.text for m in self.messages if m.kind != "notice")
        super().__init__(f"{well.file}: {self.status}" + (f": {said}" if said else ""))


class Well(_WellNames):
    """A loaded well: how the load ended, the header and the curves.

    Made by ``read``. The curves' arrays view the well's own storage: changing one changes the
    well (and what ``write`` saves), and each keeps the well's storage alive.

    lasio's names are here too: ``df()``, ``keys()``, ``curves.GR``, ``well["gr"]`` (the case
    aside when one curve matches), ``data``, ``header``, ``well`` (the ~W items as written),
    ``to_csv``, ``to_excel`` and ``plot``.
    """

    def __init__(self, load: _Any, file: _PathLike, summary: _Optional[_Dict[str, _Any]] = None,
                 text: _Any = None) -> None:
        self._load = load
        # What header and well read the file's text from: the bytes read, else the path.
        self._text_source = file if text is None else text
        self._text_cache = None
        s = summary if summary is not None else load.summary()
        self.file = file
        #: "loaded", "loaded-with-errors", "incomplete", "stopped" or "no-data-section".
        self.status: str = s["status"]
        #: The reader's status when it stopped: -10 (stopped) or -11 (the data ran out), or None.
        self.thrown: _Optional[int] = s["thrown"]
        #: A binary file's float block shorter than its header describes, said in words; or None.
        self.shortfall: _Optional[str] = s["shortfall"]
        #: With "loaded-with-errors", what the errors cost in words ("1 of 24 samples read");
        #: else None.
        self.loss: _Optional[str] = s.get("loss")
        #: Every message box the reader showed, with its answer.
        self.messages: _List[Message] = [Message(*m) for m in s["messages"]]
        #: The reader used: "las", "las3" or "binary" (of FORMATS).
        self.format: str = s["format"]
        #: The reading profile, one of PROFILES.
        self.profile: str = s["profile"]
        #: The VERS value, or None when ~V gives none.
        self.version: _Optional[str] = s["version"] or None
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
        """The values of the first curve of that mnemonic (of its kind: Curve.data); else of the
        one curve whose mnemonic differs in case alone (``well["gr"]``). KeyError otherwise,
        naming the curves a name that differs in case alone could be."""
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

    def to_pandas(self) -> "_Any":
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

    def to_dict(self, values: bool = True) -> _Dict[str, _Any]:
        """The document that ``lasload json`` writes for this load, as Python objects.

        The nulls are given as the file had them, whatever ``nan`` was; non-finite values are the
        strings "nan", "inf" and "-inf", as in the JSON. ``values=False`` leaves out each curve's
        values, as ``lasload json --no-values`` does.
        """
        return _json.loads(self._load.json(values))

    @property
    def summary(self) -> str:
        """What ``lasload info`` prints for this load (``well.summary()`` gives it too).

        It is written through a temporary file: one that cannot be made raises its OSError.
        """
        return _Summary(str(self._load.info()))

    def __repr__(self) -> str:
        n = len(self.index)
        return (
            f"<lasload.Well {_os.fsdecode(self.file)!r}: {self.status}, "
            f"{len(self.curves)} curves, {n} samples>"
        )


def read(
    path: _PathLike,
    *,
    answer: _Answer = "no",
    profile: str = "lenient",
    format: str = "auto",
    nan: bool = True,
    threads: _Optional[int] = None,
    strict: bool = False,
    null_values: _Iterable[float] = (),
) -> Well:
    """Loads a well-log file and returns the Well.

    path     the file: a path (str, bytes or a path object, as open() takes it: a NUL in it
             raises ValueError, and a str is encoded as os.fsencode does); or the file itself:
             a str of its text (encoded as UTF-8), taken as the file when it holds a line end
             (a str without one is a path: "~/logs/a.las" is not expanded); bytes, taken as the
             file when they are empty, start with "~" (after blanks and a byte-order mark) or
             hold a line end; either is the path of a file that is there when it names one; or
             a binary file object (io.BytesIO, open(..., "rb"), a zip member), read to its end.
             A well read from memory has the file object's name as its file, else "<bytes>"
             or "<text>", and is the well of a file of those bytes; they are read where they
             are, and no file is written for them.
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
    null_values  further values taken as null once the load is done, as ``lasload --null``
             takes them ([-9999] for a file whose exporter wrote its own null): each value of a
             number curve but the index equal to one (as a float32) becomes the well's null,
             and then NaN with nan.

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
    nulls = [float(v) for v in ([null_values] if isinstance(null_values, (int, float)) else null_values)]
    data, name = _sources.contents(path)
    if data is None:
        load = _lasload.read(path, answer, profile, format, bool(nan), threads, nulls)
        well = Well(load, path)
    else:
        load = _lasload.read_bytes(data, name, answer, profile, format, bool(nan), threads, nulls)
        well = Well(load, name, text=data)
    if strict and well.status != "loaded":
        raise LoadError(well)
    return well


def __dir__() -> _List[str]:
    return sorted(__all__ + ["__version__", "__doc__", "__name__", "__file__", "__path__"]
                  + (["catalog"] if "catalog" in globals() else []))


def write(well: Well, path: _PathLike, format: str = "las") -> None:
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
