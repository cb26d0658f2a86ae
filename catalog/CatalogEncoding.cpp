#include "catalog/CatalogEncoding.h"

#include <cstring>

#include "export/JsonWriter.h"
#include "export/TextOut.h"

namespace lasload_catalog {

void WriteValue(lasload::JsonWriter& json, const Value& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) {
    json.Int(*integer);
  } else if (const auto* real = std::get_if<double>(&value)) {
    json.Double(*real);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    json.String(*text);
  } else {
    json.Null();
  }
}

namespace {

// Encoding: per row a count, then per value a tag and its bytes.
void Put(std::string& out, std::uint64_t n) { out.append(reinterpret_cast<const char*>(&n), 8); }

void PutRow(std::string& out, const Row& row) {
  Put(out, row.size());
  for (const Value& v : row) {
    out += static_cast<char>(v.index());
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
      Put(out, static_cast<std::uint64_t>(*i));
    } else if (const auto* d = std::get_if<double>(&v)) {
      std::uint64_t bits;
      std::memcpy(&bits, d, 8);
      Put(out, bits);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      Put(out, s->size());
      out += *s;
    }
  }
}

// A list: its count, then its rows.
void PutRows(std::string& out, const std::vector<Row>& rows) {
  Put(out, rows.size());
  for (const Row& row : rows) PutRow(out, row);
}

// A row as an object keyed by its table's columns. Values are UTF-8 already but for the file's
// path (the file system's bytes, which JsonLine converts), and reals finite (the rows give null
// for the others).
// The row keyed by the columns, but for the column at skip.
void WriteObject(lasload::JsonWriter& json, const std::vector<const char*>& columns, const Row& row,
                 std::size_t skip = static_cast<std::size_t>(-1)) {
  json.BeginObject();
  for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    if (i == skip) continue;
    json.Key(columns[i]);
    WriteValue(json, row[i]);
  }
  json.EndObject();
}

void WriteRows(lasload::JsonWriter& json, const char* key, const std::vector<const char*>& columns,
               const std::vector<Row>& rows, std::size_t skip = static_cast<std::size_t>(-1)) {
  json.Key(key);
  json.BeginArray();
  for (const Row& row : rows) WriteObject(json, columns, row, skip);
  json.EndArray();
}

}  // namespace

std::string Encode(const FileRows& rows) {
  std::string out;
  PutRow(out, rows.file);
  PutRow(out, rows.well);
  PutRows(out, rows.items);
  PutRows(out, rows.curves);
  PutRows(out, rows.findings);
  PutRows(out, rows.datasets);
  return out;
}

bool EncodedRows::Word(std::uint64_t& word) {
  if (m_bytes.size() - m_at < 8) return false;
  std::memcpy(&word, m_bytes.data() + m_at, 8);
  m_at += 8;
  return true;
}

bool EncodedRows::Count(std::uint64_t& n) { return Word(n) && n <= m_bytes.size(); }

bool EncodedRows::Next(ValueView& value) {
  if (m_at >= m_bytes.size()) return false;
  value.kind = m_bytes[m_at++];
  std::uint64_t word = 0;
  switch (value.kind) {
    case 0:
      return true;
    case 1:
      if (!Word(word)) return false;
      value.integer = static_cast<std::int64_t>(word);
      return true;
    case 2:
      if (!Word(word)) return false;
      std::memcpy(&value.real, &word, 8);
      return true;
    case 3:
      if (!Count(word) || word > m_bytes.size() - m_at) return false;
      value.text = m_bytes.substr(m_at, word);
      m_at += word;
      return true;
  }
  return false;
}

bool EncodedRows::Row(std::vector<ValueView>& values) {
  std::uint64_t n;
  if (!Count(n)) return false;
  values.resize(n);
  for (ValueView& value : values) {
    if (!Next(value)) return false;
  }
  return true;
}

std::string JsonLine(const FileRows& rows) {
  std::string out;
  lasload::JsonWriter json(out, lasload::JsonStyle{lasload::JsonStyle::Inline, false});
  json.BeginObject();
  json.Key("file");
  // A name that is not UTF-8 is taken as Latin-1, as the other outputs take header text, so
  // that every line is JSON; the database keeps the name's own bytes, which open the file.
  Row file = rows.file;
  if (auto* path = file.empty() ? nullptr : std::get_if<std::string>(&file[kPath]))
    *path = lasload::ToUtf8(path->c_str());
  WriteObject(json, FileColumns(), file);
  json.Key("well");
  if (rows.well.empty())
    json.Null();
  else
    WriteObject(json, WellColumns(), rows.well);
  WriteRows(json, "items", ItemColumns(), rows.items);
  // A file without data sets is written as it was before they were catalogued: no "dataset"
  // of its curves, no "datasets".
  WriteRows(json, "curves", CurveColumns(), rows.curves,
            rows.datasets.empty() ? kDataSet : static_cast<std::size_t>(-1));
  WriteRows(json, "findings", FindingColumns(), rows.findings);
  if (!rows.datasets.empty()) WriteRows(json, "datasets", DataSetColumns(), rows.datasets);
  json.EndObject();
  json.Finish();
  return out;
}

}  // namespace lasload_catalog
