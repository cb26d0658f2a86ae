"""well.plot against the command's SVG of the same file: the figure is the command's page at 96
pixels to the inch, so its tracks, headers, shadings and lines sit where the SVG draws them."""

import pathlib
import subprocess
import warnings
import xml.etree.ElementTree as ET

import numpy as np
import pytest

import lasload

matplotlib = pytest.importorskip("matplotlib")
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
SVG = "{http://www.w3.org/2000/svg}"

TEXT_CURVE = """~VERSION INFORMATION
VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0
WRAP.   NO  : ONE LINE PER DEPTH STEP
~WELL INFORMATION
STRT.{unit}  100.0 : START DEPTH
STOP.{unit}  102.0 : STOP DEPTH
STEP.{unit}  0.5   : STEP
NULL.   -999.25 : NULL VALUE
~CURVE INFORMATION
DEPT.{unit}  : DEPTH
GR  .GAPI : GAMMA RAY
ZONE.   : ZONE
~A
100.0 10 SAND
100.5 20 SAND
101.0 30 SHALE
101.5 40 -999.25
102.0 50 SAND
"""


@pytest.fixture(autouse=True)
def _close_figures():
    yield
    plt.close("all")


def command_svg(exe, path, tmp_path, *options):
    out = tmp_path / "plot.svg"
    done = subprocess.run([exe, "plot", str(path), "-o", str(out), *options], capture_output=True,
                          check=False)
    assert done.returncode == 0, done.stderr
    return ET.parse(out).getroot()


def pixels(ax, figure, x, y):
    """Data points of an axes as the SVG's pixels (y down from the top)."""
    shown = ax.transData.transform(np.column_stack((x, y)))
    return shown[:, 0], figure.bbox.height - shown[:, 1]


def svg_tracks(svg):
    return [g for g in svg.iter(SVG + "g") if g.get("class") == "track"]


def svg_fills(track):
    """A track's shadings that have area, as "fill KIND MNEMONICS" with their path's points."""
    fills = {}
    for p in track.iter(SVG + "path"):
        if p.get("class", "").startswith("fill ") and p.get("d"):
            points = [tuple(map(float, w[1:].split(","))) for w in p.get("d").split() if w[0] in "ML"]
            fills[p.get("class") + " " + p.get("data-mnem")] = np.array(points)
    return fills


def figure_fills(ax):
    return {c.get_gid(): c for c in ax.collections if (c.get_gid() or "").startswith("fill ")}


@pytest.mark.parametrize("name", ["resistivity_spellings", "slim_hole", "neutron_density"])
@pytest.mark.parametrize("fill", [True, False])
def test_the_figure_draws_what_the_commands_svg_draws(lasload_exe, tmp_path, name, fill):
    path = EXAMPLES / f"{name}.las"
    svg = command_svg(lasload_exe, path, tmp_path, *([] if fill else ["--no-fill"]))
    figure = lasload.read(path).plot(fill=fill)
    axes = figure.lasload_axes
    assert (figure.bbox.width, figure.bbox.height) == (float(svg.get("width")),
                                                      float(svg.get("height")))
    tracks = svg_tracks(svg)
    headers = [g for g in svg.iter(SVG + "g") if g.get("class") == "track-header"]
    assert len(axes["tracks"]) == len(tracks) == len(headers)
    drawn = figure.lasload_layout["tracks"]
    for t, (track, header, ax, head) in enumerate(zip(tracks, headers, axes["tracks"],
                                                      axes["headers"])):
        # The same curves, and headers that read the same: mnemonics, "log", scale ends, units.
        assert [c["mnemonic"] for c in drawn[t]] == track.get("data-mnem").split()
        assert [x.get_text() for x in head.texts] == [x.text or "" for x in header.iter(SVG + "text")]
        # The track's box where the SVG clips it.
        clip = track.find(f"{SVG}clipPath/{SVG}rect")
        box = ax.get_window_extent()
        assert box.x0 == pytest.approx(float(clip.get("x")))
        assert figure.bbox.height - box.y1 == pytest.approx(float(clip.get("y")))
        assert box.width == pytest.approx(float(clip.get("width")))
        assert box.height == pytest.approx(float(clip.get("height")))
        # The shadings where the SVG has them, on its path's points.
        wanted, got = svg_fills(track), figure_fills(ax)
        assert set(got) == set(wanted)
        for gid, points in wanted.items():
            vertices = np.concatenate([p.vertices for p in got[gid].get_paths()])
            x, y = pixels(ax, figure, vertices[:, 0], vertices[:, 1])
            assert len(x) >= len(points)
            assert x.min() == pytest.approx(points[:, 0].min(), abs=0.06)
            assert x.max() == pytest.approx(points[:, 0].max(), abs=0.06)
            assert y.min() == pytest.approx(points[:, 1].min(), abs=0.06)
            assert y.max() == pytest.approx(points[:, 1].max(), abs=0.06)
        # The sand line and the bit-size line at the SVG's x.
        for kind in ("sand-line", "bit-size"):
            wanted_x = [float(e.get("x1")) for e in track.iter(SVG + "line") if e.get("class") == kind]
            lines = [line for line in ax.lines if line.get_gid() == kind]
            got_x = [pixels(ax, figure, line.get_xdata()[:1], [0])[0][0] for line in lines]
            assert got_x == pytest.approx(wanted_x, abs=0.06)
    # The depth track between the first track and the second.
    depth = next(e for e in svg.iter(SVG + "text") if e.text == "DEPTH")
    box = axes["depth"].get_window_extent()
    assert (box.x0 + box.x1) / 2 == pytest.approx(float(depth.get("x")))
    assert axes["tracks"][0].get_window_extent().x1 == pytest.approx(box.x0)
    assert axes["tracks"][1].get_window_extent().x0 == pytest.approx(box.x1)


def test_what_each_example_shows():
    """The parts a reader looks for: one log track of resistivities, the slim hole's bit size,
    the neutron-density crossover."""
    spellings = lasload.read(EXAMPLES / "resistivity_spellings.las").plot().lasload_layout
    resistivities = spellings["tracks"][1]
    assert len(resistivities) == 8 and all(c["log"] for c in resistivities)
    assert {(c["left"], c["right"]) for c in resistivities} == {(0.2, 2000.0)}
    slim = lasload.read(EXAMPLES / "slim_hole.las").plot().lasload_layout
    caliper = next(c for c in slim["tracks"][0] if c["mnemonic"] == "CALI")
    assert (caliper["left"], caliper["right"]) == (4.0, 14.0)
    assert [(b["track"], b["value"], b["label"]) for b in slim["bit_sizes"]] == [(0, 6.0, "BS 6 IN")]
    pair = lasload.read(EXAMPLES / "neutron_density.las").plot()
    kinds = [[f["kind"] for f in t] for t in pair.lasload_layout["fills"]]
    assert kinds == [["sand"], ["crossover"]]
    # The crossover covers the gas sand, 1862 to 1868 M, and nothing else.
    crossover = figure_fills(pair.lasload_axes["tracks"][1])["fill crossover DPHI NPHI"]
    depths = np.concatenate([p.vertices[:, 1] for p in crossover.get_paths()])
    assert 1861.5 < depths.min() < 1862.5 and 1867.5 < depths.max() < 1868.5


def test_scale_sets_the_height_as_the_command_does(lasload_exe, tmp_path):
    path = EXAMPLES / "neutron_density.las"
    svg = command_svg(lasload_exe, path, tmp_path, "--scale", "1:200")
    well = lasload.read(path)
    for scale in ("1:200", 200):
        figure = well.plot(scale=scale)
        assert figure.bbox.height == pytest.approx(float(svg.get("height")), abs=0.06)
        assert figure.lasload_layout["ratio"] == 200
    # 40 m at 1:200 is 20 cm of paper.
    body = figure.lasload_axes["tracks"][0].get_window_extent()
    assert body.height / 96 * 2.54 == pytest.approx(20.0)
    for bad in ("1:0", "200", "1:x"):
        with pytest.raises(ValueError, match="1:N"):
            well.plot(scale=bad)


def test_text_curves_are_labelled_intervals_and_a_time_depth_warns(lasload_exe, tmp_path):
    path = tmp_path / "zone.las"
    path.write_text(TEXT_CURVE.format(unit="M"))
    svg = command_svg(lasload_exe, path, tmp_path)
    figure = lasload.read(path).plot()
    track = figure.lasload_axes["tracks"][1]
    boxes = [p for p in track.patches if p.get_gid() == "interval"]
    wanted = [e for e in svg_tracks(svg)[1].iter(SVG + "rect") if e.get("stroke") == "#666"]
    assert len(boxes) == len(wanted) == 3
    for box, rect in zip(boxes, wanted):
        _, y = pixels(track, figure, [0, 0], [box.get_y(), box.get_y() + box.get_height()])
        assert sorted(y) == pytest.approx([float(rect.get("y")),
                                           float(rect.get("y")) + float(rect.get("height"))], abs=0.06)
    labels = [e.text for e in svg.iter(SVG + "text") if e.get("class") == "interval-label"]
    assert [x.get_text() for x in track.texts] == labels == ["SAND", "SHALE", "SAND"]

    timed = tmp_path / "timed.las"
    timed.write_text(TEXT_CURVE.format(unit="S"))
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        figure = lasload.read(timed).plot(scale="1:200")
    assert [str(w.message) for w in caught] == [
        "a depth scale 1:200 needs depths in M or FT, not 'S'; the height follows the samples"]
    assert figure.lasload_layout["ratio"] == 0


def las3_log(rows, curves=("GR",), step=0.5):
    """A LAS 3.0 well of rows samples from 1000 M, each curve a saw of period 37 with one spike
    (500) at the middle sample."""
    head = ("~Version\n VERS. 3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0\n WRAP. NO : ONE LINE\n"
            " DLM . COMMA : DELIMITING CHARACTER\n~Well\n STRT.M 1000 : START\n"
            f" STOP.M {1000 + step * (rows - 1)} : STOP\n STEP.M {step} : STEP\n"
            " NULL. -999.25 : NULL\n WELL. LONG : WELL\n~Log_Definition\n DEPT.M : Depth {F}\n"
            + "".join(f" {c} .GAPI : Gamma ray {{F}}\n" for c in curves) + "~Log_Data | Log_Definition\n")
    lines = []
    for i in range(rows):
        v = "500" if i == rows // 2 else str(20 + i % 37)
        lines.append(",".join([repr(1000 + step * i)] + [v] * len(curves)))
    return head + "\n".join(lines) + "\n"


def test_a_long_log_is_drawn_from_the_svgs_pixel_rows(lasload_exe, tmp_path):
    path = tmp_path / "long.las"
    path.write_text(las3_log(20000))
    svg = command_svg(lasload_exe, path, tmp_path)
    figure = lasload.read(path).plot()
    ax = figure.lasload_axes["tracks"][0]
    (line,) = [x for x in ax.lines if x.get_gid() == "curve GR"]
    x, y = pixels(ax, figure, line.get_xdata(), line.get_ydata())
    # At most the first, lowest, highest and last value of each of the SVG's two rows a pixel.
    assert len(x) <= 4 * 2 * figure.lasload_layout["plot_height"] < 20000
    (path_d,) = [p.get("d") for p in svg.iter(SVG + "path") if p.get("class") == "curve"]
    wanted = np.array([list(map(float, w[1:].split(","))) for w in path_d.split()])
    np.testing.assert_allclose(np.column_stack((x, y)), wanted, atol=0.06)
    # The spike kept (at the scale's right end), and the whole window to within a pixel.
    assert x.max() == pytest.approx(ax.get_window_extent().x1 - 4, abs=0.06)
    pixel = 9999.5 / figure.lasload_layout["plot_height"]
    assert line.get_ydata()[[0, -1]] == pytest.approx([1000, 10999.5], abs=pixel)


@pytest.mark.parametrize("rows,curves,scale", [(20000, ("GR",), "1:100"),
                                               (3, tuple(f"GR{i}" for i in range(2000)), None)])
def test_a_page_beyond_the_rasters_pixels_draws_at_its_inches(lasload_exe, tmp_path, rows, curves, scale):
    path = tmp_path / "big.las"
    path.write_text(las3_log(rows, curves))
    svg = command_svg(lasload_exe, path, tmp_path, *(["--scale", scale] if scale else []))
    figure = lasload.read(path).plot(scale=scale)
    figure.canvas.draw()
    assert max(figure.canvas.get_width_height()) < 2 ** 16
    inches = figure.get_size_inches() * 96
    assert inches == pytest.approx([float(svg.get("width")), float(svg.get("height"))], abs=0.06)
    assert max(inches) > 2 ** 16
