// The data sets of a LAS 3.0 load in the outputs: json's "datasets" and the table csv --dataset
// writes (info lists them beside its curves).
#include <cmath>
#include <string>

#include "export/CsvCell.h"
#include "export/JsonWriter.h"
#include "export/Outputs.h"
#include "export/TextOut.h"

namespace lasload {

namespace {

// The value goes out as text even when it reads as a number, so its spelling is kept.
void WriteDataSetItem(JsonWriter& json, const las3::Item& item) {
  json.BeginObject();
  json.Key("mnem");
  json.Text(item.mnemonic.c_str());
  json.Key("unit");
  json.Text(item.unit.c_str());
  json.Key("value");
  json.Text(item.value.c_str());
  json.Key("desc");
  json.Text(item.description.c_str());
  json.Key("format");
  json.Text(item.format.c_str());
  json.Key("association");
  json.Text(item.association.c_str());
  json.EndObject();
}

// Writes exactly one JSON value whatever the cell holds, so positions in the array keep matching
// rows and elements. A number that is NaN becomes null because JSON has no NaN, and so does a text
// cell without text.
void WriteCell(JsonWriter& json, const las3::Column& column, int row, int element) {
  if (column.kind == CurveKind::Number) {
    const double value = column.NumberAt(row, element);
    if (std::isnan(value))
      json.Null();
    else
      json.Double(value);
    return;
  }
  if (const std::string* text = column.TextAt(row, element))
    json.Text(text->c_str());
  else
    json.Null();
}

// An array channel's values are a list per row of its elements.
void WriteColumnValues(JsonWriter& json, const las3::Column& column, int rows) {
  json.Key("values");
  // The flag is true for the array that directly holds the cells: this one when dims is 1, the one
  // per row otherwise. Two rows of a channel with dims 3 give [[a, b, c], [d, e, f]], while a
  // plain column gives [a, b].
  json.BeginArray(column.dims == 1);
  for (int row = 0; row < rows; ++row) {
    if (column.dims > 1) json.BeginArray(true);
    for (int element = 0; element < column.dims; ++element) WriteCell(json, column, row, element);
    if (column.dims > 1) json.EndArray();
  }
  json.EndArray();
}

void WriteColumn(JsonWriter& json, const las3::Column& column, int rows, bool withValues) {
  json.BeginObject();
  json.Key("mnem");
  json.Text(column.mnemonic.c_str());
  json.Key("unit");
  json.Text(column.unit.c_str());
  json.Key("desc");
  json.Text(column.description.c_str());
  json.Key("format");
  json.Text(column.format.c_str());
  json.Key("kind");
  json.String(CurveKindName(column.kind));
  // The key appears only for array channels, as a list of one number; a column without it has one
  // value per row.
  if (column.dims > 1) {
    json.Key("dims");
    json.BeginArray(true);
    json.Int(column.dims);
    json.EndArray();
  }
  // Without values the key is left out altogether, so that a reader can tell values not asked for
  // from a column with no rows, which has an empty list.
  if (withValues) WriteColumnValues(json, column, rows);
  json.EndObject();
}

void WriteDataSet(JsonWriter& json, const las3::DataSet& set, bool withValues) {
  json.BeginObject();
  json.Key("name");
  json.Text(set.name.c_str());
  json.Key("line");
  json.Int(set.line);
  json.Key("rows");
  json.Int(set.rows);
  json.Key("parameters");
  json.BeginArray();
  for (const las3::Item& item : set.parameters) WriteDataSetItem(json, item);
  json.EndArray();
  json.Key("columns");
  json.BeginArray();
  for (const las3::Column& column : set.columns) WriteColumn(json, column, set.rows, withValues);
  json.EndArray();
  json.EndObject();
}

// The CSV counterpart of WriteCell: what is null there is an empty cell here. Only text goes
// through the quoting.
std::string CellText(const las3::Column& column, int row, int element) {
  if (column.kind == CurveKind::Number) {
    const double value = column.NumberAt(row, element);
    return std::isnan(value) ? std::string() : DoubleText(value);
  }
  const std::string* text = column.TextAt(row, element);
  return text ? CsvCell(ToUtf8(text->c_str())) : std::string();
}

// Ends and writes the row, then empties the caller's string so that the next row can be built in
// the same buffer.
void PutLine(std::FILE* out, std::string& line) {
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), out);
  line.clear();
}

}  // namespace

// Writes only the array. Inside an object the caller must write the key first, as WriteJson does
// with "datasets".
void WriteJsonDataSets(JsonWriter& json, const las3::Document& document, bool withValues) {
  json.BeginArray();
  for (const las3::DataSet& set : document.datasets) WriteDataSet(json, set, withValues);
  json.EndArray();
}

// Gives one name per cell of a row, not per column. Elements are numbered from 1 in the names
// though from 0 in the code: a column T with dims 3 gives T[1], T[2], T[3].
std::vector<std::string> DataSetColumnNames(const las3::DataSet& set) {
  std::vector<std::string> names;
  for (const las3::Column& column : set.columns) {
    for (int element = 0; element < column.dims; ++element) {
      names.push_back(column.dims > 1 ? column.mnemonic + '[' + std::to_string(element + 1) + ']'
                                      : column.mnemonic);
    }
  }
  return names;
}

// The rows walk columns and elements in the same order as DataSetColumnNames, so each row has as
// many cells as the heading. A change to one walk must be made to the other.
void WriteCsv(std::FILE* out, const las3::DataSet& set) {
  std::string line;
  const std::vector<std::string> names = DataSetColumnNames(set);
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (c) line += ',';
    line += CsvCell(ToUtf8(names[c].c_str()));
  }
  PutLine(out, line);
  for (int row = 0; row < set.rows; ++row) {
    // The flag spans the whole row, since an array channel puts several cells under one column.
    // Testing for an empty line instead would drop a comma whenever the first cell is empty.
    bool first = true;
    for (const las3::Column& column : set.columns) {
      for (int element = 0; element < column.dims; ++element) {
        if (!first) line += ',';
        first = false;
        line += CellText(column, row, element);
      }
    }
    PutLine(out, line);
  }
}

}  // namespace lasload
