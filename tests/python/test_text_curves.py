"""Text and date-time curves in Python: each curve's array by its kind, and to_pandas' columns
and index. The reader's own text is tested with the reader; here a load's texts are given."""

import numpy as np
import pandas as pd

import lasload


class TextLoad:
    """A load whose curves are a depth, a zone curve and a date-time curve, as the module gives
    them: texts(i) an object array of str and None, or datetime64[s] with NaT."""

    def __init__(self, real, first_is_time=False):
        self._real = real
        depth = ("DEPT", "M", "", "", 1, "number")
        zone = ("ZONE", "", "", "", 2, "text")
        time = ("TIME", "", "", "", 3, "datetime")
        self._curves = [time, depth, zone] if first_is_time else [depth, zone, time]
        self._arrays = {
            "DEPT": np.float32([10, 11, 12]),
            "ZONE": np.array(["SAND", None, 'SH,"A"'], dtype=object),
            "TIME": np.array([86400, np.iinfo(np.int64).min, 946684800]).view("datetime64[s]"),
        }
        self.nulls_as_nan = True

    def summary(self):
        s = self._real.summary()
        s["curves"] = self._curves
        return s

    def values(self, i):
        assert self._curves[i][5] == "number"
        return self._arrays[self._curves[i][0]]

    def texts(self, i):
        assert self._curves[i][5] != "number"
        return self._arrays[self._curves[i][0]]

    def datasets(self):
        return self._real.datasets()


def test_a_curves_array_is_of_its_kind_and_to_pandas_keeps_them(fixture_file):
    real = lasload.read(fixture_file("loaded"))
    # A number curve has no texts.
    assert real._load.texts(0).size == 0 and real.curves[0].kind == "number"

    well = lasload.Well(TextLoad(real._load), "w.las")
    assert [c.kind for c in well.curves] == ["number", "text", "datetime"]
    zone = well["ZONE"]
    assert zone.dtype == object and list(zone) == ["SAND", None, 'SH,"A"']
    assert well["TIME"].dtype == np.dtype("datetime64[s]")
    assert np.isnat(well["TIME"][1]) and str(well["TIME"][2]) == "2000-01-01T00:00:00"

    frame = well.to_pandas()
    assert frame["ZONE"].dtype == object and frame["ZONE"].isna().tolist() == [False, True, False]
    assert pd.api.types.is_datetime64_any_dtype(frame["TIME"])
    assert frame["TIME"].iloc[0] == pd.Timestamp("1970-01-02")

    by_time = lasload.Well(TextLoad(real._load, first_is_time=True), "w.las").to_pandas()
    assert isinstance(by_time.index, pd.DatetimeIndex) and by_time.index.name == "TIME"
    assert list(by_time.columns) == ["DEPT", "ZONE"]
