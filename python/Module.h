// The parts of the compiled module (_lasload), one file each: the load and its arrays
// (Load.cpp), a load's outputs and its save (OutputBindings.cpp), the catalog (Catalog.cpp), a
// file kept as its lines for edits (LasTextBindings.cpp), the plot's layout (Plot.cpp). module.cpp
// gathers them, with the words and the file errors they share.
#pragma once

#include <pybind11/pybind11.h>
// In every part, so that all of them convert the standard containers alike.
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "host/LoadFile.h"

class HuxDekWell;

namespace lasload_python {

namespace py = pybind11;

// A value the NaN pass turned into NaN although it was not the well's null: the reader's fill
// under another NULL, or a NaN the file itself held. Kept so that the well can be given back
// as it was read, for the json document and for a save.
struct Displaced {
  int index;
  float value;
};

// One load: its outcome, the well in it, and what the NaN pass changed.
struct Load {
  lasload::LoadOutcome outcome;
  bool nulls_as_nan = false;
  std::vector<std::vector<Displaced>> displaced;  // per curve, by index
};

using LoadPtr = std::shared_ptr<Load>;
using LoadClass = py::class_<Load, LoadPtr>;

std::string Utf8(const char* text);
// A path as os.fsencode gives it (str, bytes or a path object); a NUL in it raises ValueError,
// as open() does, rather than cut the path there.
std::string EncodedPath(const py::handle& path);
// Each path of a sequence, as EncodedPath gives it; a str or bytes is not taken as a sequence.
std::vector<std::string> EncodedPaths(const py::handle& paths);
// Bytes from the file system (a path, or a message naming one) as os.fsdecode gives them: a
// name that is not UTF-8 keeps its bytes as surrogate escapes, which EncodedPath gives back.
py::str DecodedPath(const std::string& bytes);
py::list DecodedPaths(const std::vector<std::string>& paths);
// Raises RuntimeError with the message, decoded as a path is.
[[noreturn]] void RaiseRuntimeError(const std::string& message);
// A Python int as a C++ int, one beyond the range cut to its end.
int ClampedInt(const py::int_& value);
// The words for a message: "a", "b" or "c"; with other, "a", "b", "c" or other.
std::string Choices(const std::vector<std::string>& words, const char* other = nullptr);
// Raises the OSError of the file error (FileNotFoundError, PermissionError...), with filename.
[[noreturn]] void RaiseOsError(const lasload::FileError& error, py::handle filename);

// A copy of the well with the nulls as they were read.
std::unique_ptr<HuxDekWell> WellAsRead(const Load& load);

// A LAS 3.0 load's data sets in file order, each a dict of its name, line, rows, parameters
// (tuples of mnemonic, unit, value, description, format, association) and columns (dicts of
// mnem, unit, desc, format, kind, dims and data: float64, object str or datetime64[s], of shape
// (rows,) or (rows, dims)); empty for any other load.
py::list DataSets(const Load& load);

LoadClass AddLoad(py::module_& m);
void AddOutputs(py::module_& m, LoadClass& load);
void AddCatalog(py::module_& m);
void AddLasText(py::module_& m);
// The plot's layout of a load (Plot.cpp), for Well.plot.
void AddPlot(py::module_& m, LoadClass& load);

}  // namespace lasload_python
