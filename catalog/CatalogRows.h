// The catalog's rows: what one file gives each table (tools/README.md, "catalog"), built from a
// load through the host load operation and the field loader, independently of the database.
// The command's writer and the Python package's Dask workers both build rows here, so that the
// two write the same database.
//
// Rows are lists of values in the order of their table's columns (the Columns lists below,
// without the file id, which the database gives). A value the file does not give is null.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class HuxDekWell;

namespace lasload_catalog {

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using Row = std::vector<Value>;

struct FileRows {
  Row file;
  Row well;
  std::vector<Row> items;
  std::vector<Row> curves;
  std::vector<Row> findings;  // with check: the conformance findings of a LAS file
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

// The column names of each table after its file id, in row order.
const std::vector<const char*>& FileColumns();
const std::vector<const char*>& WellColumns();
const std::vector<const char*>& ItemColumns();
const std::vector<const char*>& CurveColumns();
const std::vector<const char*>& FindingColumns();

// The database's tables and indexes, as SQL.
const char* Schema();

// Empty when the options' words are the ones every host takes (host/LoadFile.h); else which is
// not and the words allowed. The options come from outside (the command, the Python package).
std::string OptionsError(const CatalogOptions& options);

// Loads the file and builds its rows. Never throws for a bad file: its file row says why. Throws
// std::invalid_argument, saying OptionsError, for options it does not take.
// Safe to call on several threads at once (the field loader's shared list of matched names is
// guarded here).
FileRows BuildRows(const std::string& path, const CatalogOptions& options);

// The curves rows of a loaded well; with data, each curve's figures.
std::vector<Row> CurveRows(const HuxDekWell& well, bool data);

// The file's size and modification time (ns since the epoch); false when it cannot be read.
bool StatFile(const std::string& path, std::int64_t& size, std::int64_t& mtimeNs);

// The positions of the file row's columns the writer needs.
enum FileColumn : std::size_t {
  kPath = 0,
  kSize = 1,
  kMtime = 2,
  kFormat = 3,
  kProfile = 4,
  kAnswer = 5,
  kData = 6,
  kChecked = 7,
  kStatus = 8,
};

}  // namespace lasload_catalog
