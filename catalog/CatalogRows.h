// The catalog's rows: what one file gives each table (tools/README.md, "catalog"), built from a
// load through the host load operation and the field loader, independently of the database.
// The command's writer and the Python package's Dask workers both build rows here, so that the
// two write the same database.
//
// Rows are lists of values in the order of their table's columns (catalog/CatalogColumns.h,
// without the file id, which the database gives). A value the file does not give is null.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "catalog/CatalogColumns.h"
#include "las3/Las3Document.h"

class HuxDekWell;

namespace lasload {
struct LoadOutcome;
}

namespace lasload_catalog {

template <typename T>
class FigureBuilder;

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using Row = std::vector<Value>;

struct FileRows {
  Row file;
  Row well;
  std::vector<Row> items;
  std::vector<Row> curves;
  std::vector<Row> findings;  // with check: the conformance findings of a LAS file
  std::vector<Row> datasets;  // of a LAS 3.0 file: its data sets
};

// How files are read: these are also recorded per file, and a file catalogued otherwise is
// read again.
struct CatalogOptions {
  std::string profile = "lenient";  // a reading profile's name
  std::string answer = "no";        // yes or no: how the reader's questions are answered
  std::string format = "auto";      // las, binary or auto
  bool data = false;                // load the data section too, and give per-curve figures
  bool check = false;               // check LAS files' conformance (their findings)
};

// Empty when the options' words are the ones every host takes (host/LoadFile.h); else which is
// not and the words allowed. The options come from outside (the command, the Python package).
std::string OptionsError(const CatalogOptions& options);

// Loads the file and builds its rows. Never throws for a bad file: its file row says why. Throws
// std::invalid_argument, saying OptionsError, for options it does not take.
// Safe to call on several threads at once (the field loader's shared list of matched names is
// guarded here).
FileRows BuildRows(const std::string& path, const CatalogOptions& options);

// The wells row of a loaded file: the fields the field loader finds, the well's identity and
// location from its header items.
Row WellRow(HuxDekWell& well, const lasload::LoadOutcome& outcome);

// The curves rows of a loaded well; with data, each curve's figures, samplesRead its samples_read
// (-1: each curve's own count of samples).
std::vector<Row> CurveRows(const HuxDekWell& well, bool data, long long samplesRead = -1);
// A curves row's family and canonical unit, from its mnemonic and unit.
void AddFamily(Row& row);
// A curves row's mean, std and percentiles, from the values added to the builder.
void AddNumberFigures(Row& row, FigureBuilder<float>& builder);
void AddNumberFigures(Row& row, FigureBuilder<double>& builder);
// A LAS 3.0 file's datasets rows, and its curves rows: every column of every data set (an array
// channel's elements each a row), numbered over the file, each with its data set's name; with
// data, each column's figures as a curve's.
std::vector<Row> DataSetRows(const las3::Document& document);
std::vector<Row> DataSetCurveRows(const las3::Document& document, bool data);

// The file's size and modification time (ns since the epoch); false when it cannot be read.
bool StatFile(const std::string& path, std::int64_t& size, std::int64_t& mtimeNs);

}  // namespace lasload_catalog
