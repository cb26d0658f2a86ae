"""Well.plot: the command's log plot drawn with matplotlib, from the layout the command draws
(its tracks, families, colours, dashes and scales), so that one table serves both."""

from __future__ import annotations

import math as _math
from typing import Any as _Any, List as _List, Optional as _Optional, Sequence as _Sequence, Union as _Union

import numpy as _np


def _groups(tracks: _Optional[_Union[str, _Sequence[_Sequence[str]]]]) -> _List[_List[str]]:
    """--tracks' words ("GR,CALI;ILD") or a list of lists of names, as the layout takes them."""
    if tracks is None:
        return []
    if isinstance(tracks, str):
        return [[n.strip() for n in t.split(",") if n.strip()] for t in tracks.split(";") if t.strip()]
    return [[str(n)] if isinstance(t, str) and t == n else [str(n) for n in t]
            for t in tracks for n in [t]]


def _depth(depth: _Any) -> str:
    """--depth's words ("1500:1600") or a pair, either end None."""
    if depth is None:
        return ""
    if isinstance(depth, str):
        return depth
    top, bottom = depth
    return f"{'' if top is None else repr(float(top))}:{'' if bottom is None else repr(float(bottom))}"


def _position(values: _np.ndarray, curve: _Any) -> _np.ndarray:
    """Where each value sits across its track, 0 at the left edge and 1 at the right, as the
    command's SVG places it: values beyond the scale (and not above zero on a log one) at the
    edge."""
    left, right = curve["left"], curve["right"]
    v = values.astype(float)
    if curve["log"]:
        with _np.errstate(divide="ignore", invalid="ignore"):
            v = _np.where(v > 0, _np.log10(v), -_math.inf if left < right else _math.inf)
        left, right = _math.log10(left), _math.log10(right)
    x = (v - left) / (right - left) if right != left else _np.full_like(v, 0.5)
    return _np.clip(x, 0.0, 1.0)


def _dashes(dash: str) -> _Any:
    """An SVG stroke-dasharray as matplotlib's line style; solid when empty."""
    if not dash:
        return "-"
    numbers = [float(n) for n in dash.replace(",", " ").split()]
    return (0, tuple(numbers)) if numbers else "-"


def _label(v: float) -> str:
    return f"{v:.6g}"


def draw(well: _Any, tracks: _Any, depth: _Any) -> _Any:
    import matplotlib.pyplot as plt

    layout = well._load.plot_layout(_groups(tracks), _depth(depth))
    drawn = layout["tracks"]
    top, bottom = layout["top"], layout["bottom"]
    depths = layout["depths"]
    rows = max([len(t) for t in drawn] + [1])
    figure, axes = plt.subplots(1, max(len(drawn), 1), sharey=True, squeeze=False,
                                figsize=(1.0 + 2.0 * max(len(drawn), 1), 9))
    axes = axes[0]
    for ax, track in zip(axes, drawn):
        titles = []
        for k, curve in enumerate(track):
            values = well._load.values(curve["curve"])
            n = min(len(values), len(depths))
            x = _position(values[:n], curve)
            shown = _np.isfinite(values[:n]) & (values[:n] != well.null)
            ax.plot(_np.where(shown, x, _np.nan), depths[:n], color=curve["colour"],
                    linestyle=_dashes(curve["dash"]), linewidth=0.8)
            titles.append(f"{curve['mnemonic']} {curve['unit']}\n"
                          f"{_label(curve['left'])}  {_label(curve['right'])}"
                          f"{'  log' if curve['log'] else ''}")
            ax.text(0.5, 1.0 + 0.045 * (rows - k - 0.5), titles[-1], transform=ax.transAxes,
                    color=curve["colour"], ha="center", va="center", fontsize=7)
        ax.set_xlim(0, 1)
        ax.set_xticks([])
        ax.grid(axis="y", linewidth=0.3)
        ax.set_gid(";".join(c["mnemonic"] for c in track))
    axes[0].set_ylim(bottom, top)
    axes[0].set_ylabel(f"Depth ({well.depth_unit})" if well.depth_unit else "Depth")
    title = layout["title"]
    if getattr(well, "_opened", None):
        title = title.replace(well._opened, str(well.file))
    figure.suptitle(title, fontsize=9, y=0.995)
    figure.subplots_adjust(top=max(0.5, 0.93 - 0.04 * rows), wspace=0.05)
    #: The layout drawn, for those who want its scales and families (a dict per curve).
    figure.lasload_layout = layout
    return figure
