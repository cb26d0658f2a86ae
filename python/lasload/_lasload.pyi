"""The compiled part of lasload; use the lasload package itself."""

import os
from typing import Any, Callable, Dict, Iterable, List, Optional, Tuple, Union

import numpy as np

__version__: str

# The words of read's and write's format, read's answer policy and its profile.
FORMATS: Tuple[str, ...]
ANSWERS: Tuple[str, ...]
PROFILES: Tuple[str, ...]

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]

class Load:
    """One load of a file: the outcome and the well."""

    @property
    def nulls_as_nan(self) -> bool: ...
    def summary(self) -> Dict[str, Any]: ...
    def values(self, i: int) -> np.ndarray: ...
    def json(self, values: bool = True) -> str: ...
    def info(self) -> str: ...

# Both raise the file's OSError (FileNotFoundError, PermissionError...) with the path given.
def read(
    path: _Path,
    answer: Union[str, Callable[[str, Optional[str]], Any]],
    profile: str,
    format: str,
    nan: bool,
    threads: int,  # beyond an int's range, cut to its largest
) -> Load: ...
def write(load: Load, path: _Path, format: str) -> None: ...

# The catalog's parts (lasload.catalog); absent when the module was built without SQLite. Paths
# are taken as os.fsencode takes them and given as os.fsdecode gives them.
def catalog_walk(roots: Iterable[_Path]) -> Tuple[List[str], List[str], List[str], bool]: ...
def catalog_rows(
    paths: Iterable[_Path], profile: str, answer: str, format: str, data: bool, check: bool = ...
) -> List[bytes]: ...

class CatalogDb:
    """The database `lasload catalog` writes."""

    def __init__(self, path: _Path, batch: int = 500) -> None: ...
    def stale(
        self, files: Iterable[_Path], profile: str, answer: str, data: bool, check: bool = ...
    ) -> List[bool]: ...
    def write(self, rows: bytes) -> bool: ...
    def prune(self, roots: Iterable[_Path], found: Iterable[_Path], unreadable: Iterable[_Path]) -> int: ...
    def commit(self) -> None: ...
