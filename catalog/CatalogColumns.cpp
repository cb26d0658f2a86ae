/*
 * Turns the column tables of the header into SQL text and lists of names. Both are built on first
 * use in function-local statics and then shared, so the references and the pointer handed out stay
 * valid until the statics are destroyed at exit. Every statement says IF NOT EXISTS, so running
 * the schema on an existing catalog adds missing tables but no columns to a table already there.
 */
#include "catalog/CatalogColumns.h"

#include <string>

namespace lasload_catalog {

namespace {

// Each table's names, made once, in the order of kTables.
const std::vector<const char*>& Names(const TableSpec& table) {
  static const std::vector<std::vector<const char*>> names = [] {
    std::vector<std::vector<const char*>> all;
    for (const TableSpec* spec : kTables) {
      all.emplace_back();
      for (std::size_t k = 0; k < spec->count; ++k) all.back().push_back(spec->columns[k].name);
    }
    return all;
  }();
  // Found by address, not by name, and without a bound: the table must be one of those in kTables,
  // not a copy.
  std::size_t at = 0;
  while (kTables[at] != &table) ++at;
  return names[at];
}

// Views over the tables, after them.
const char kViews[] = R"sql(CREATE VIEW IF NOT EXISTS curve_spans AS
  SELECT c.file_id, f.path, w.well, w.uwi, c.idx, c.mnemonic, c.family, c.unit, c.canonical_unit,
         w.depth_unit_normal AS depth_unit,
         c.first_depth * (CASE w.depth_unit_normal WHEN 'ft' THEN 0.3048 ELSE 1 END) AS top_m,
         c.last_depth * (CASE w.depth_unit_normal WHEN 'ft' THEN 0.3048 ELSE 1 END) AS base_m,
         c.non_null, c.mean, c.p50
  FROM curves c JOIN files f ON f.id = c.file_id JOIN wells w ON w.file_id = c.file_id;
CREATE VIEW IF NOT EXISTS failures AS
  SELECT id AS file_id, path, format, status, first_message, line FROM files
  WHERE status NOT IN ('loaded', 'loaded-with-errors');

)sql";

// Each table as its CREATE statement and its indexes, then the views. The text is what catalogs
// have always been made with: a database keeps it as its schema.
std::string SchemaText() {
  std::string sql = "\n";
  for (const TableSpec* table : kTables) {
    sql += std::string("CREATE TABLE IF NOT EXISTS ") + table->name + " (\n  " + table->id;
    for (std::size_t k = 0; k < table->count; ++k) {
      const ColumnSpec& column = table->columns[k];
      // For wells this gives "well TEXT, company TEXT" on one line, and "uwi TEXT" starts the
      // next.
      sql += k == 0 || column.newLine ? ",\n  " : ", ";
      sql += std::string(column.name) + " " + column.type;
    }
    // A table with an empty key already has its primary key in the id column's text; a second one
    // would be an SQL error.
    if (*table->key)
      sql += std::string(",\n  PRIMARY KEY (") + table->key + ")\n) WITHOUT ROWID;\n";
    else
      sql += "\n);\n";
    sql += table->indexes;
  }
  return sql + kViews;
}

}  // namespace

const std::vector<const char*>& FileColumns() { return Names(kFilesTable); }
const std::vector<const char*>& WellColumns() { return Names(kWellsTable); }
const std::vector<const char*>& ItemColumns() { return Names(kItemsTable); }
const std::vector<const char*>& CurveColumns() { return Names(kCurvesTable); }
const std::vector<const char*>& FindingColumns() { return Names(kFindingsTable); }
const std::vector<const char*>& DataSetColumns() { return Names(kDataSetsTable); }

const char* Schema() {
  static const std::string sql = SchemaText();
  return sql.c_str();
}

// The match is exact, case included; null when no table has the name.
const TableSpec* TableNamed(std::string_view name) {
  for (const TableSpec* table : kTables) {
    if (name == table->name) return table;
  }
  return nullptr;
}

}  // namespace lasload_catalog
