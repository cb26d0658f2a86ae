// A LAS 3.0 file's rows: a datasets row per data set, and a curves row per column of each (an
// array channel's elements each a row), numbered over the whole file.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "catalog/CatalogFigures.h"
#include "catalog/CatalogRows.h"
#include "catalog/CatalogValues.h"
#include "export/TextOut.h"

namespace lasload_catalog {

namespace {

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
  FigureBuilder<double> builder(
      column.kind == CurveKind::Number ? static_cast<std::size_t>(set.rows) : 0);
  for (int r = 0; r < set.rows; ++r) {
    if (!HasValue(column, r, element)) {
      ++nulls;
      continue;
    }
    if (column.kind == CurveKind::Number) {
      const double value = column.NumberAt(r, element);
      min = std::min(min, value);
      max = std::max(max, value);
      builder.Add(value);
    } else {
      distinct.insert(*column.TextAt(r, element));
    }
    if (index && !std::isnan(index->NumberAt(r))) {
      if (first < 0) first = r;
      last = r;
    }
  }
  row[kSamplesRead] = Int(set.rows);
  row[kNulls] = Int(nulls);
  row[kNonNull] = Int(set.rows - nulls);
  if (column.kind == CurveKind::Number && nulls < set.rows) {
    row[kMinimum] = Real(min);
    row[kMaximum] = Real(max);
    AddNumberFigures(row, builder);
  }
  if (first >= 0) {
    row[kFirstDepth] = Real(index->NumberAt(first));
    row[kLastDepth] = Real(index->NumberAt(last));
  }
  if (column.kind != CurveKind::Number)
    row[kDistinct] = Int(static_cast<long long>(distinct.size()));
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
        row[kKind] = CurveKindName(column.kind);
        row[kDataSet] = Header(set.name);
        AddFamily(row);
        if (data) AddFigures(row, set, column, k);
        rows.push_back(std::move(row));
      }
    }
  }
  return rows;
}

}  // namespace lasload_catalog
