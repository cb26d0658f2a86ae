// The catalog's rows encoded: a compact block for handing a file's rows to the writer (from
// another thread or process), and one JSON line for a run that writes no database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogRows.h"

namespace lasload {
class JsonWriter;
}

namespace lasload_catalog {

// A compact encoding of rows, for handing them to the writer in one block: the file row, the
// well row, then the items, the curves, the findings and the data sets, each list its count and its
// rows, each row its count and its values.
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
// [...], "curves": [...], "findings": [...]}, keyed by the column names; "well" is null for a
// file that could not be read. A LAS 3.0 file's line also has "datasets": [...], and its curves
// their "dataset".
std::string JsonLine(const FileRows& rows);

// A value as JSON: a number, a string (UTF-8 already) or null.
void WriteValue(lasload::JsonWriter& json, const Value& value);

}  // namespace lasload_catalog
