"""The compiled part of lasload; use the lasload package itself."""

from typing import Any, Callable, Dict, Optional, Tuple, Union

import numpy as np

__version__: str

class Load:
    """One load of a file: the outcome and the well."""

    @property
    def nulls_as_nan(self) -> bool: ...
    def summary(self) -> Dict[str, Any]: ...
    def values(self, i: int) -> np.ndarray: ...
    def json(self, values: bool = True) -> str: ...
    def info(self) -> str: ...

def read(
    path: bytes,
    answer: Union[str, Callable[[str, Optional[str]], Any]],
    profile: str,
    format: str,
    nan: bool,
) -> Load: ...
def write(load: Load, path: bytes, format: str) -> Optional[Tuple[int, int, str]]: ...
