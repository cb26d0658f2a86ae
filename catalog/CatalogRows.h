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
#include <string_view>
#include <variant>
#include <vector>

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
  std::string profile = "design";  // a reading profile's name
  std::string answer = "no";       // yes or no: how the reader's questions are answered
  std::string format = "auto";     // las, binary or auto
  bool data = false;               // load the data section too, and give per-curve figures
  bool check = false;              // check LAS files' conformance (their findings)
};

// The column names of each table after its file id, in row order.
const std::vector<const char*>& FileColumns();
const std::vector<const char*>& WellColumns();
const std::vector<const char*>& ItemColumns();
const std::vector<const char*>& CurveColumns();
const std::vector<const char*>& FindingColumns();

// The database's tables and indexes, as SQL.
const char* Schema();

// Loads the file and builds its rows. Never throws for a bad file: its file row says why.
// Safe to call on several threads at once (the field loader's shared list of matched names is
// guarded here).
FileRows BuildRows(const std::string& path, const CatalogOptions& options);

// The file's size and modification time (ns since the epoch); false when it cannot be read.
bool StatFile(const std::string& path, std::int64_t& size, std::int64_t& mtimeNs);

// A compact encoding of rows, for handing them to the writer (from another thread or process)
// in one block: the file row, the well row, then the items, the curves and the findings, each
// list its count
// and its rows, each row its count and its values.
std::string Encode(const FileRows& rows);

// A value of an encoding, its text pointing into the encoding.
struct ValueView {
  int kind = 0;  // Value's index: 0 null, 1 integer, 2 real, 3 text
  std::int64_t integer = 0;
  double real = 0;
  std::string_view text;
};

// Reads an encoding without copying it. Each call returns false when the bytes end early or do
// not encode what is asked for.
class EncodedRows {
 public:
  explicit EncodedRows(std::string_view bytes) : m_bytes(bytes) {}
  // A count: of a list's rows or of a row's values.
  bool Count(std::uint64_t& n);
  bool Next(ValueView& value);
  // A row whole, into values (reused).
  bool Row(std::vector<ValueView>& values);
  bool AtEnd() const { return m_at == m_bytes.size(); }

 private:
  bool Word(std::uint64_t& word);

  std::string_view m_bytes;
  std::size_t m_at = 0;
};

// One JSON object on one line (with its line feed): {"file": {...}, "well": {...}, "items":
// [...], "curves": [...], "findings": [...]}, keyed by the column names.
std::string JsonLine(const FileRows& rows);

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
