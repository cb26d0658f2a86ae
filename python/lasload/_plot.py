"""Well.plot: the command's log plot drawn with matplotlib, from the layout the command draws
(its tracks, families, colours, dashes, scales, shadings, bit-size lines and page geometry), so
that one table serves both.

The figure is the command's page at 96 pixels to the inch: every box sits where the SVG has it,
so a depth scale (``scale="1:200"``) holds on paper when the figure is saved at its own dpi.
A page of more than 2^16 pixels a side (a long well at a depth scale, a track of a thousand
curves), which matplotlib's raster cannot make, is a figure of the same inches at the dpi that
fits it. Curves are drawn from the SVG's paths, a pixel row's samples reduced to its first,
lowest, highest and last, so that a log of any length draws in the time its pixels take.
"""

from __future__ import annotations

import math as _math
import re as _re
import warnings as _warnings
from typing import Any as _Any, Dict as _Dict, List as _List, Optional as _Optional
from typing import Sequence as _Sequence, Union as _Union

import numpy as _np

#: Pixels of the command's page to the inch, and points to such a pixel.
_DPI = 96.0
_PT = 72.0 / _DPI
#: The most pixels a side that matplotlib's raster (Agg) makes.
_RASTER_LIMIT = 2 ** 16 - 1
#: The track's inner margin: a scale runs from 4 pixels inside the left edge to 4 inside the right.
_INSET = 4.0
#: The height of a curve's lines in its track's header, as the command's page has it.
_ROW = 34.0
#: A text curve's interval fills, one per distinct text.
_INTERVAL_FILLS = ("#f6d55c", "#9ecae1", "#a1d99b", "#fdae6b", "#d4b9da", "#c7b299", "#fcbba1",
                   "#bcbddc")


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


def _ratio(scale: _Any) -> str:
    """--scale 1:N's words ("1:200") or N itself; "" for the height the samples give."""
    if scale is None:
        return ""
    if isinstance(scale, str):
        return scale
    n = float(scale)
    return f"1:{int(n)}" if n.is_integer() else f"1:{n!r}"


def _label(v: float) -> str:
    """A scale or depth label as the command writes it: six significant digits, no "-0"."""
    return f"{0.0 if abs(v) < 1e-12 else v:.6g}"


def _position(values: _np.ndarray, curve: _Any) -> _np.ndarray:
    """Where each value sits across its track, 0 at the scale's left end and 1 at its right, as
    the command's SVG places it: values beyond the scale (and not above zero on a log one) at
    the edge."""
    left, right = curve["left"], curve["right"]
    v = _np.asarray(values, dtype=float)
    if curve["log"]:
        with _np.errstate(divide="ignore", invalid="ignore"):
            v = _np.where(v > 0, _np.log10(v), -_math.inf if left < right else _math.inf)
        left, right = _math.log10(left), _math.log10(right)
    x = (v - left) / (right - left) if right != left else _np.full_like(v, 0.5)
    return _np.clip(x, 0.0, 1.0)


def _dashes(dash: str, width: float) -> _Any:
    """An SVG stroke-dasharray (in pixels) as matplotlib's line style for a line of width points;
    solid when empty."""
    numbers = [float(n) * _PT for n in dash.replace(",", " ").split()]
    if not numbers:
        return "-"
    import matplotlib

    if matplotlib.rcParams["lines.scale_dashes"]:
        numbers = [n / width for n in numbers]
    return (0, tuple(numbers))


class _Page:
    """The figure in the command's page pixels: boxes and text placed by the SVG's coordinates
    (y down from the page's top)."""

    def __init__(self, layout: _Dict[str, _Any]) -> None:
        import matplotlib.pyplot as plt

        self.layout = layout
        self.width, self.height = layout["width"], layout["height"]
        dpi = _DPI * min(1.0, _RASTER_LIMIT / max(self.width, self.height))
        self.figure = plt.figure(figsize=(self.width / _DPI, self.height / _DPI), dpi=dpi)

    def box(self, x: float, y: float, w: float, h: float, **kw: _Any) -> _Any:
        ax = self.figure.add_axes((x / self.width, 1 - (y + h) / self.height, w / self.width,
                                   h / self.height), **kw)
        ax.set_xticks([])
        ax.set_yticks([])
        for spine in ax.spines.values():
            spine.set_linewidth(_PT)
        return ax

    def header(self, x: float, w: float) -> _Any:
        """A header's box, its data in pixels from its top left corner."""
        top = self.layout["header_top"]
        ax = self.box(x, top, w, self.layout["plot_top"] - top)
        ax.set_xlim(0, w)
        ax.set_ylim(self.layout["plot_top"] - top, 0)
        return ax

    def text(self, x: float, y: float, text: str, anchor: str = "left", size: float = 11,
             **kw: _Any) -> None:
        self.figure.text(x / self.width, 1 - y / self.height, text, ha=anchor, va="baseline",
                         fontsize=size * _PT, **kw)

    def depth_at(self, y: float) -> float:
        """The depth at a y of the plot body."""
        top, bottom = self.layout["top"], self.layout["bottom"]
        return top + (y - self.layout["plot_top"]) / self.layout["plot_height"] * (bottom - top)


def _inner(layout: _Dict[str, _Any]) -> float:
    return layout["track_width"] - 2 * _INSET


def _draw_header(page: _Page, t: int, track: _List[_Dict[str, _Any]]) -> _Any:
    """Track t's header: each curve's mnemonic, its line style, its scale's ends and unit (a
    text curve its kind and unit), as the command's SVG has them."""
    width = page.layout["track_width"]
    inner = _inner(page.layout)
    ax = page.header(page.layout["track_left"][t], width)
    for k, c in enumerate(track):
        y = _INSET + _ROW * k
        ax.text(width / 2, y + 12, c["mnemonic"], ha="center", va="baseline", fontsize=12 * _PT,
                fontweight="bold", color=c["colour"])
        if c["text"]:
            ax.text(width / 2, y + 29, " ".join(w for w in (c["text_kind"], c["unit"]) if w),
                    ha="center", va="baseline", fontsize=11 * _PT, color="#555")
            continue
        if c["log"]:
            ax.text(_INSET + inner, y + 12, "log", ha="right", va="baseline", fontsize=11 * _PT,
                    color="#555")
        ax.plot([_INSET, _INSET + inner], [y + 17, y + 17], color=c["colour"], linewidth=2 * _PT,
                linestyle=_dashes(c["dash"], 2 * _PT))
        for x, text, anchor, colour in ((_INSET, _label(c["left"]), "left", "black"),
                                        (width / 2, c["unit"], "center", "#555"),
                                        (_INSET + inner, _label(c["right"]), "right", "black")):
            ax.text(x, y + 29, text, ha=anchor, va="baseline", fontsize=11 * _PT, color=colour)
    ax.set_gid("track-header-" + str(t + 1))
    return ax


def _draw_depth_track(page: _Page, share: _Any) -> _Any:
    """The depth track (between the first track and the second when there are two or more) with
    its labels and its ticks; the depth grid across the tracks is drawn with each track."""
    layout = page.layout
    left, width = layout["depth_left"], layout["depth_width"]
    head = page.header(left, width)
    head.text(width / 2, 20, "DEPTH", ha="center", va="baseline", fontsize=11 * _PT,
              fontweight="bold")
    head.text(width / 2, 36, layout["depth_unit"], ha="center", va="baseline", fontsize=11 * _PT,
              color="#555")
    ax = page.box(left, layout["plot_top"], width, layout["plot_height"], sharey=share)
    ax.set_xlim(0, width)
    top, bottom = layout["top"], layout["bottom"]
    plot_top, plot_bottom = layout["plot_top"], layout["plot_top"] + layout["plot_height"]
    for d in layout["depth_ticks"]:
        if d < top or d > bottom:
            continue
        for x in ((0, 8), (width - 8, width)):
            ax.plot(x, (d, d), color="#b0b0b0", linewidth=0.8 * _PT)
        # Labels at the ends of the window stay inside the track.
        y = min(max(plot_top + (d - top) / (bottom - top) * layout["plot_height"] + 4,
                    plot_top + 11), plot_bottom - 3)
        ax.text(width / 2, page.depth_at(y), _label(d), ha="center", va="baseline",
                fontsize=11 * _PT)
    ax.set_gid("depth-track")
    return ax


def _draw_grid(ax: _Any, layout: _Dict[str, _Any], first: _Optional[_Dict[str, _Any]]) -> None:
    """The track's grid: its first curve's scale across, the depth grid down; minor lines first
    so that the major ones stay on top."""
    ticks = layout["depth_ticks"]
    top, bottom = layout["top"], layout["bottom"]
    step = ticks[1] - ticks[0] if len(ticks) > 1 else bottom - top
    minor = [d for a in ticks[:-1] for d in (a + step * k / 5 for k in range(1, 5)) if top < d < bottom]
    for d in minor:
        ax.axhline(d, color="#e6e6e6", linewidth=0.5 * _PT, zorder=0.5)
    for d in ticks:
        if top <= d <= bottom:
            ax.axhline(d, color="#b0b0b0", linewidth=0.8 * _PT, zorder=0.5)
    if first is None or first["text"]:
        return
    for values, colour, width in ((first["minor"], "#ececec", 0.5), (first["major"], "#c8c8c8", 0.8)):
        for x in _position(_np.asarray(values, dtype=float), first):
            ax.axvline(x, color=colour, linewidth=width * _PT, zorder=0.6)


def _subpaths(path: str, layout: _Dict[str, _Any], t: int, page: _Page) -> _List[_np.ndarray]:
    """The subpaths of an SVG path the command draws in track t (a shading's, closed; a
    curve's), in the track's positions and depths."""
    left = layout["track_left"][t] + _INSET
    inner = _inner(layout)
    shapes = []
    for sub in path.split("M")[1:]:
        points = _np.array(_re.findall(r"-?[\d.]+", sub), dtype=float).reshape(-1, 2)
        if len(points):
            shapes.append(_np.column_stack(((points[:, 0] - left) / inner,
                                            page.depth_at(points[:, 1]))))
    return shapes


def _draw_shadings(ax: _Any, page: _Page, t: int) -> None:
    """Track t's shadings under its curves (a sand line's dashed line with it), and the bit
    size's line where the well gives the bit size as a parameter."""
    from matplotlib.collections import PolyCollection

    layout = page.layout
    track = layout["tracks"][t]
    for fill in layout["fills"][t]:
        curve = track[fill["curve"]]
        sand = fill["kind"] == "sand"
        names = curve["mnemonic"] + ("" if sand else " " + track[fill["other"]]["mnemonic"])
        shading = PolyCollection(_subpaths(fill["path"], layout, t, page), facecolors=fill["colour"],
                                 alpha=0.55, edgecolors="none", zorder=1)
        shading.set_gid(f"fill {fill['kind']} {names}")
        ax.add_collection(shading)
        if sand:
            x = float(_position(_np.array([fill["value"]]), curve)[0])
            ax.axvline(x, color="#a0782c", linewidth=0.8 * _PT, zorder=1.5,
                       linestyle=_dashes("4 3", 0.8 * _PT), gid="sand-line")
    for bit in layout["bit_sizes"]:
        if bit["track"] != t:
            continue
        x = float(_position(_np.array([bit["value"]]), bit)[0])
        ax.axvline(x, color="#7f7f7f", linewidth=1.2 * _PT, zorder=1.5,
                   linestyle=_dashes("2 3", 1.2 * _PT), gid="bit-size")
        ax.text(x + 3 / _inner(layout), page.depth_at(layout["plot_top"] + 12), bit["label"],
                ha="left", va="baseline", fontsize=11 * _PT, color="#555")


def _draw_intervals(ax: _Any, page: _Page, texts: _np.ndarray, depths: _np.ndarray) -> None:
    """A text curve: each run of consecutive samples of one text a box in that text's fill,
    labelled with the text where the box is tall enough; samples without text, or off the
    window, leave a gap."""
    from matplotlib.patches import Rectangle

    layout = page.layout
    top, bottom = layout["top"], layout["bottom"]
    n = min(len(texts), len(depths))
    shown = [texts[i] if top <= depths[i] <= bottom else None for i in range(n)]
    codes: _Dict[str, int] = {}
    for word in texts:
        if word is not None:
            codes.setdefault(word, len(codes))

    def depth_at(i: int) -> float:
        return float(depths[i]) if 0 <= i < len(depths) else _math.nan

    pixels = layout["plot_height"] / (bottom - top)
    first = 0
    while first < n:
        last = first
        while last + 1 < n and shown[last + 1] == shown[first]:
            last += 1
        word = shown[first]
        if word is not None:
            a, b, before, after = depth_at(first), depth_at(last), depth_at(first - 1), depth_at(last + 1)
            low, high = sorted((a if _math.isnan(before) else (a + before) / 2,
                                b if _math.isnan(after) else (b + after) / 2))
            height = max(high - low, 0.5 / pixels)
            # add_artist: the track's limits are set, and a patch's update of them is most of
            # the time a log of thousands of intervals takes.
            ax.add_artist(Rectangle((0, low), 1, height, facecolor=_INTERVAL_FILLS[codes[word] % 8],
                                    edgecolor="#666", linewidth=0.5 * _PT, zorder=2, gid="interval"))
            if height * pixels >= 12:
                ax.text(0.5, page.depth_at(layout["plot_top"] + (low + high - 2 * top) / 2 * pixels + 4),
                        word, ha="center", va="baseline", fontsize=11 * _PT, zorder=3, clip_on=True)
        first = last + 1


def _draw_track(page: _Page, well: _Any, t: int, share: _Any) -> _Any:
    """Track t's body: its grid, its shadings, its curves (a text curve's intervals), or
    "no data"."""
    layout = page.layout
    track = layout["tracks"][t]
    ax = page.box(layout["track_left"][t], layout["plot_top"], layout["track_width"],
                  layout["plot_height"], sharey=share)
    margin = _INSET / _inner(layout)
    ax.set_xlim(-margin, 1 + margin)
    ax.set_ylim(layout["bottom"], layout["top"])
    _draw_grid(ax, layout, track[0] if track else None)
    _draw_shadings(ax, page, t)
    depths = layout["depths"]
    for c in track:
        if not c["has_values"]:
            continue
        if c["text"]:
            _draw_intervals(ax, page, well._load.texts(c["curve"]), depths)
            continue
        # The SVG's path: each pixel row's first, lowest, highest and last value, so that a long
        # log is drawn from what the figure can show, its spikes kept; a gap between runs.
        runs = _subpaths(c["path"], layout, t, page)
        gap = _np.full((1, 2), _np.nan)
        points = _np.concatenate([p for r in runs for p in (r, gap)][:-1]) if runs else gap
        ax.plot(points[:, 0], points[:, 1], color=c["colour"],
                linestyle=_dashes(c["dash"], 1.2 * _PT), linewidth=1.2 * _PT, zorder=2,
                solid_joinstyle="round", gid="curve " + c["mnemonic"])
    if not any(c["has_values"] for c in track):
        ax.text(0.5, (layout["top"] + layout["bottom"]) / 2, "no data", ha="center",
                va="baseline", fontsize=11 * _PT, color="#999")
    ax.set_gid("track-" + str(t + 1))
    return ax


def draw(well: _Any, tracks: _Any, depth: _Any, fill: bool = True, scale: _Any = None) -> _Any:
    layout = well._load.plot_layout(_groups(tracks), _depth(depth), bool(fill), _ratio(scale))
    if scale is not None and not layout["ratio"]:
        _warnings.warn(f"a depth scale {_ratio(scale)} needs depths in M or FT, not "
                       f"'{layout['depth_unit']}'; the height follows the samples", stacklevel=3)
    page = _Page(layout)
    title = layout["title"]
    margin, unit = layout["margin"], layout["depth_unit"]
    page.text(margin, margin + 16, title, size=15, fontweight="bold")
    page.text(layout["right"], margin + 29,
              f"depth {_label(layout['top'])} to {_label(layout['bottom'])}"
              f"{' ' + unit if unit else ''}{', 1:' + _label(layout['ratio']) if layout['ratio'] else ''}",
              anchor="right", size=10, color="#777")
    headers = [_draw_header(page, t, track) for t, track in enumerate(layout["tracks"])]
    bodies: _List[_Any] = []
    for t in range(len(layout["tracks"])):
        bodies.append(_draw_track(page, well, t, bodies[0] if bodies else None))
    depth_track = _draw_depth_track(page, bodies[0] if bodies else None)
    if not bodies:
        depth_track.set_ylim(layout["bottom"], layout["top"])
    figure = page.figure
    #: The layout drawn, for those who want its scales, families and shadings (dicts).
    figure.lasload_layout = layout
    #: The figure's boxes: each track's body and header, and the depth track's body.
    figure.lasload_axes = {"tracks": bodies, "headers": headers, "depth": depth_track}
    return figure
