"""A well's header items and curves: sequences in file order, found by mnemonic too."""

from __future__ import annotations

from typing import Any as _Any, Iterator as _Iterator, List as _List, NamedTuple as _NamedTuple, Optional as _Optional, Sequence as _Sequence, overload as _overload

import numpy as _np

class Item(_NamedTuple):
    """A header item: a ~W, ~P or other section line."""

    mnemonic: str
    unit: str
    value: _Any  # a float for parameters, the text for information items
    description: str


class Curve(_NamedTuple):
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


def _curve(load: _Any, i: int, mnemonic: str, unit: str, value: str, description: str, index: int,
           kind: str = "number") -> Curve:
    data = load.values(i) if kind == "number" else load.texts(i)
    return Curve(mnemonic, unit, value, description, index, data, kind)


def _find(items: _Sequence[_Any], key: str) -> _Any:
    """The first item of that mnemonic; else the first whose mnemonic differs from it in case
    alone, when one mnemonic does (as the command finds a curve). KeyError otherwise, naming the
    mnemonics that differ in case alone when there are several."""
    for item in items:
        if item.mnemonic == key:
            return item
    folded = key.casefold()
    found = [item for item in items if item.mnemonic.casefold() == folded]
    spellings = list(dict.fromkeys(item.mnemonic for item in found))
    if len(spellings) > 1:
        raise KeyError(f"{key!r} is ambiguous: it may be any of {', '.join(spellings)}")
    if not found:
        raise KeyError(key)
    return found[0]


class Items(_Sequence[Item]):
    """Header items in file order; ``items["WELL"]`` is the first item of that mnemonic, else the
    one mnemonic that differs from it in case alone (``items["well"]``): a name that could be
    several raises KeyError naming them."""

    def __init__(self, items: _List[Item]) -> None:
        self._items = items

    @_overload
    def __getitem__(self, key: int) -> Item: ...
    @_overload
    def __getitem__(self, key: slice) -> _List[Item]: ...
    @_overload
    def __getitem__(self, key: str) -> Item: ...

    def __getitem__(self, key):  # type: ignore[no-untyped-def]
        if isinstance(key, str):
            return _find(self._items, key)
        return self._items[key]

    def __len__(self) -> int:
        return len(self._items)

    def __iter__(self) -> _Iterator[Item]:
        return iter(self._items)

    def __contains__(self, key: object) -> bool:
        if isinstance(key, str):
            try:
                _find(self._items, key)
            except KeyError:
                return False
            return True
        return key in self._items

    def get(self, key: str, default: _Any = None) -> _Any:
        """The first item of that mnemonic, or default."""
        try:
            return self[key]
        except KeyError:
            return default

    def keys(self) -> _List[str]:
        """The mnemonics, in file order (a mnemonic may repeat)."""
        return [item.mnemonic for item in self._items]

    def __repr__(self) -> str:
        return f"{type(self).__name__}({self._items!r})"


class Curves(Items):
    """The well's curves in file order; ``curves["GR"]`` is the first curve of that mnemonic
    (found as Items finds one), and so is ``curves.GR`` (a mnemonic that is not a Python name:
    ``curves["GR:1"]``)."""

    def __getattr__(self, name: str) -> Curve:
        if name.startswith("_"):
            raise AttributeError(name)
        try:
            return _find(self._items, name)  # type: ignore[no-any-return]
        except KeyError as e:
            raise AttributeError(f"no curve {name!r}") from e

    def __dir__(self) -> _List[str]:
        return sorted(set(super().__dir__()) | {c.mnemonic for c in self._items if c.mnemonic.isidentifier()})

    def __iter__(self) -> _Iterator[Curve]:  # type: ignore[override]
        return iter(self._items)  # type: ignore[arg-type]
