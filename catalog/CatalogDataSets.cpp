// A LAS 3.0 file's rows: a datasets row per data set, and a curves row per column of each (an
// array channel's elements each a row), numbered over the whole file.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "catalog/CatalogRows.h"
#include "export/TextOut.h"

namespace lasload_catalog {

namespace {

Value Header(const std::string& text) { return lasload::ToUtf8(text.c_str()); }
Value Int(long long value) { return static_cast<std::int64_t>(value); }
Value Real(double value) {
  if (!std::isfinite(value)) return std::monostate{};
  return value;
}

bool HasValue(const las3::Column& column, int row, int element) {
  return column.kind == CurveKind::Number ? !std::isnan(column.NumberAt(row, element))
                                          : column.TextAt(row, element) != nullptr;
}

// The figures of one element's values, as the well's curves have them: nulls, range, the index's
// first and last value where both have one (the data set's first column is its index when it is
// a number column of one element), the distinct texts.
void AddFigures(Row& row, const las3::DataSet& set, const las3::Column& column, int element) {
  const las3::Column* index = set.columns.empty() ? nullptr : &set.columns.front();
  if (index && (index->kind != CurveKind::Number || index->dims != 1)) index = nullptr;
  int nulls = 0, first = -1, last = -1;
  double min = INFINITY, max = -INFINITY;
  std::set<std::string> distinct;
  for (int r = 0; r < set.rows; ++r) {
    if (!HasValue(column, r, element)) {
      ++nulls;
      continue;
    }
    if (column.kind == CurveKind::Number) {
      min = std::min(min, column.NumberAt(r, element));
      max = std::max(max, column.NumberAt(r, element));
    } else {
      distinct.insert(*column.TextAt(r, element));
    }
    if (index && !std::isnan(index->NumberAt(r))) {
      if (first < 0) first = r;
      last = r;
    }
  }
  row[5] = Int(set.rows);
  row[6] = Int(nulls);
  if (column.kind == CurveKind::Number && nulls < set.rows) {
    row[7] = Real(min);
    row[8] = Real(max);
  }
  if (first >= 0) {
    row[9] = Real(index->NumberAt(first));
    row[10] = Real(index->NumberAt(last));
  }
  if (column.kind != CurveKind::Number) row[12] = Int(static_cast<long long>(distinct.size()));
}

}  // namespace

std::vector<Row> DataSetRows(const las3::Document& document) {
  std::vector<Row> rows;
  for (const las3::DataSet& set : document.datasets)
    rows.push_back({Header(set.name), Int(set.rows), Int(set.NumFileColumns()), Int(set.line)});
  return rows;
}

std::vector<Row> DataSetCurveRows(const las3::Document& document, bool data) {
  std::vector<Row> rows;
  for (const las3::DataSet& set : document.datasets) {
    for (const las3::Column& column : set.columns) {
      for (int k = 0; k < column.dims; ++k) {
        const bool defined = static_cast<int>(column.definitions.size()) == column.dims;
        const std::string mnemonic =
            defined           ? column.definitions[static_cast<std::size_t>(k)].mnemonic
            : column.dims > 1 ? column.mnemonic + '[' + std::to_string(k + 1) + ']'
                              : column.mnemonic;
        Row row{Int(static_cast<long long>(rows.size()) + 1), Header(mnemonic), Header(column.unit),
                defined ? Header(column.definitions[static_cast<std::size_t>(k)].value) : Value{},
                Header(column.description)};
        row.resize(CurveColumns().size());
        row[11] = CurveKindName(column.kind);
        row[13] = Header(set.name);
        if (data) AddFigures(row, set, column, k);
        rows.push_back(std::move(row));
      }
    }
  }
  return rows;
}

}  // namespace lasload_catalog
