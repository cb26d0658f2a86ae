// A LAS 3.0 load's data sets as plain values and numpy arrays (lasload.DataSet is made of them).
#include <pybind11/numpy.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "las3/Las3Document.h"
#include "python/Module.h"

namespace lasload_python {

namespace {

// rows, or rows x dims for an array channel.
std::vector<py::ssize_t> ShapeOf(const las3::Column& column, int rows) {
  // A single-valued channel gets a flat array, not a one-column table: 500 rows give (500,) with
  // dims 1 and (500, 4) with dims 4.
  if (column.dims == 1) return {rows};
  return {rows, column.dims};
}

py::array NumberData(const las3::Column& column, int rows) {
  py::array_t<double> values(ShapeOf(column, rows));
  // A new array_t is contiguous in row-major order, so one running pointer fills it as long as the
  // element loop stays the inner one.
  double* out = values.mutable_data();
  for (int row = 0; row < rows; ++row)
    for (int element = 0; element < column.dims; ++element) *out++ = column.NumberAt(row, element);
  return std::move(values);
}

py::array TextData(const las3::Column& column, int rows) {
  py::array texts(py::dtype("O"), ShapeOf(column, rows));
  auto** cells = static_cast<PyObject**>(texts.mutable_data());
  for (int row = 0; row < rows; ++row) {
    for (int element = 0; element < column.dims; ++element) {
      const std::string* text = column.TextAt(row, element);
      // A missing text becomes None, which keeps it distinct from an empty string.
      py::object value = text ? py::object(py::str(Utf8(text->c_str()))) : py::object(py::none());
      // Each cell owns a reference: the old one is dropped, null allowed, and release() passes the
      // new one to the array without a further count.
      Py_XDECREF(*cells);
      *cells++ = value.release().ptr();
    }
  }
  return texts;
}

// numpy's NaT is the int64's lowest; a time beyond the int64's seconds is none either.
py::array TimeData(const las3::Column& column, int rows) {
  py::array_t<std::int64_t> seconds(ShapeOf(column, rows));
  std::int64_t* out = seconds.mutable_data();
  for (int row = 0; row < rows; ++row) {
    for (int element = 0; element < column.dims; ++element) {
      // The text is indexed flat: with dims 3, row 2 and element 1 read entry 7. Flooring puts
      // times before the epoch in the second they fall in, so -0.5 becomes -1, not 0. The range
      // test must precede the cast, which is undefined for NaN or values beyond int64.
      const double s = column.text.SecondsAt(row * column.dims + element);
      *out++ = std::isfinite(s) && std::fabs(s) < 9.2e18 ? static_cast<std::int64_t>(std::floor(s))
                                                         : std::numeric_limits<std::int64_t>::min();
    }
  }
  // The view reads the same 64-bit values as datetimes without converting them, which is how the
  // lowest value turns into NaT.
  return seconds.attr("view")("datetime64[s]");
}

py::dict ColumnOf(const las3::Column& column, int rows) {
  py::dict d;
  d["mnem"] = Utf8(column.mnemonic.c_str());
  d["unit"] = Utf8(column.unit.c_str());
  d["desc"] = Utf8(column.description.c_str());
  d["format"] = Utf8(column.format.c_str());
  d["kind"] = CurveKindName(column.kind);
  d["dims"] = column.dims;
  // Any kind other than Number and Text is read as a time, so a new kind needs its own branch
  // here.
  d["data"] = column.kind == CurveKind::Number ? NumberData(column, rows)
              : column.kind == CurveKind::Text ? TextData(column, rows)
                                               : TimeData(column, rows);
  return d;
}

// The fields are told apart only by position, so their order is part of what Python callers rely
// on.
py::tuple ItemOf(const las3::Item& item) {
  return py::make_tuple(Utf8(item.mnemonic.c_str()), Utf8(item.unit.c_str()),
                        Utf8(item.value.c_str()), Utf8(item.description.c_str()),
                        Utf8(item.format.c_str()), Utf8(item.association.c_str()));
}

}  // namespace

py::list DataSets(const Load& load) {
  py::list sets;
  // A load without a LAS 3.0 document gives an empty list, not an error.
  if (!load.outcome.las3) return sets;
  for (const las3::DataSet& set : load.outcome.las3->datasets) {
    py::dict d;
    d["name"] = Utf8(set.name.c_str());
    d["line"] = set.line;
    d["rows"] = set.rows;
    py::list parameters;
    for (const las3::Item& item : set.parameters) parameters.append(ItemOf(item));
    d["parameters"] = parameters;
    py::list columns;
    // Every column gets the set's row count, so all arrays of a set agree in their first
    // dimension.
    for (const las3::Column& column : set.columns) columns.append(ColumnOf(column, set.rows));
    d["columns"] = columns;
    sets.append(d);
  }
  return sets;
}

}  // namespace lasload_python
