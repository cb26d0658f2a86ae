"""A LAS 3.0 file's data sets (its logs, core data, tops...) as Well.datasets gives them."""

from __future__ import annotations

from typing import Any as _Any, Dict as _Dict, Iterator as _Iterator, List as _List, Mapping as _Mapping, NamedTuple as _NamedTuple

import numpy as _np

from ._items import Items as _Items

class DataSetItem(_NamedTuple):
    """A parameter of a LAS 3.0 data set, its value as written."""

    mnemonic: str
    unit: str
    value: str
    description: str
    format: str  # inside the braces: "F", "S", "DD/MM/YYYY"; "" when none
    association: str  # after "|": "Run[1]"; "" when none


class DataSetColumn(_NamedTuple):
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

    def __init__(self, name: str, rows: int, line: int, parameters: _List[DataSetItem],
                 columns: _List[DataSetColumn]) -> None:
        self.name = name
        #: The rows of its data section.
        self.rows = rows
        #: The line of its data section's title in the file.
        self.line = line
        self.parameters = _Items(parameters)  # type: ignore[arg-type]
        self.columns: _List[DataSetColumn] = columns

    def column_names(self) -> _List[str]:
        """The columns' names as to_pandas and ``lasload csv --dataset`` give them: an array
        channel's elements as NAME[1]..NAME[dims]."""
        names: _List[str] = []
        for c in self.columns:
            names += [c.mnemonic] if c.dims == 1 else [f"{c.mnemonic}[{k + 1}]" for k in range(c.dims)]
        return names

    def to_pandas(self) -> "_Any":
        """The data set as a pandas DataFrame of one column per element, in file order (the
        values are copied): float, object str, datetime64[s] columns."""
        import pandas as pd

        data: _Dict[int, _Any] = {}
        for c in self.columns:
            for k in range(c.dims):
                data[len(data)] = c.data if c.dims == 1 else c.data[:, k]
        frame = pd.DataFrame(data, index=pd.RangeIndex(self.rows))
        frame.columns = self.column_names()
        return frame

    def __repr__(self) -> str:
        return f"<lasload.DataSet {self.name!r}: {len(self.columns)} columns, {self.rows} rows>"


def _dataset(d: _Dict[str, _Any]) -> DataSet:
    columns = [
        DataSetColumn(c["mnem"], c["unit"], c["desc"], c["format"], c["kind"], c["dims"], c["data"])
        for c in d["columns"]
    ]
    return DataSet(d["name"], d["rows"], d["line"], [DataSetItem(*p) for p in d["parameters"]], columns)


class DataSets(_Mapping[str, DataSet]):
    """A LAS 3.0 file's data sets by name, in file order; ``datasets["core"]`` finds "Core"
    (the case of a name aside), as ``lasload csv --dataset`` does."""

    def __init__(self, sets: _List[DataSet]) -> None:
        self._sets = sets

    def __getitem__(self, name: str) -> DataSet:
        if isinstance(name, str):
            for s in self._sets:
                if s.name.upper() == name.upper():
                    return s
        raise KeyError(name)

    def __iter__(self) -> _Iterator[str]:
        return iter([s.name for s in self._sets])

    def __len__(self) -> int:
        return len(self._sets)

    def __repr__(self) -> str:
        return f"{type(self).__name__}({[s.name for s in self._sets]!r})"
