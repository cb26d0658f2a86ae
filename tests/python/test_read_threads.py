"""The NaN pass on several threads: a file long enough to be cut into parts, with the well's null,
the reader's fill under another NULL (kept aside to give the well back as read) and values on
both sides of every cut, reads the same on one thread as on many, and gives back what the
command reads."""

import numpy as np

import lasload

from conftest import HEADER

SAMPLES = 400_000  # three curves of them: four parts of 2**18 values on four threads


def write_long_file(path):
    lines = [HEADER.format(stop=100.0 + 0.5 * (SAMPLES - 1)), "~A"]
    for i in range(SAMPLES):
        gr = "-9999" if i % 7 == 3 else "-999.25" if i % 11 == 5 else f"{(i * 37) % 1000 / 10:.1f}"
        ild = "-999.25" if i % 13 == 0 else "-9999" if i % 17 == 1 else f"{i % 500 + 0.25:.2f}"
        lines.append(f"{100.0 + 0.5 * i:.1f} {gr} {ild}")
    path.write_text("\n".join(lines) + "\n", encoding="latin-1")
    return path


def test_nan_pass_on_threads_matches_one_thread_and_the_command(tmp_path, command_json):
    path = write_long_file(tmp_path / "long.las")
    one = lasload.read(path, threads=1)
    many = lasload.read(path, threads=4)
    for a, b in zip(one.curves, many.curves):
        np.testing.assert_array_equal(a.data, b.data)  # NaN where NaN
    gr = many.curves[1].data
    assert np.isnan(gr[3]) and np.isnan(gr[5]) and not np.isnan(gr[0])
    # Given back as read: the fill where the file had it, the well's null where it had that.
    doc = many.to_dict()
    assert doc == one.to_dict()
    assert doc == command_json(path, "no", "--profile", "lenient")
    out_one, out_many = tmp_path / "one.las", tmp_path / "many.las"
    lasload.write(one, out_one)
    lasload.write(many, out_many)
    assert out_many.read_bytes() == out_one.read_bytes()
