// The catalog's tables, column by column: the one statement of each column's name, place and SQL
// type. The schema's SQL, the rows' lists of names and the places the code reads and writes a
// row's values at are all made from these tables, so that a column added, moved or renamed here
// is so everywhere.
#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace lasload_catalog {

// A column of a row: a table's columns after its file id, which the database gives.
struct ColumnSpec {
  const char* name;
  const char* type;      // in SQL, with its constraints
  bool newLine = false;  // starts a line of the schema's text (the first column always does)
};

struct TableSpec {
  const char* name;
  const char* id;  // the file id's column, in SQL
  const ColumnSpec* columns;
  std::size_t count;
  const char* key;        // the primary key's columns; empty where the id is the key
  const char* addedFrom;  // catalogs made before lack this column and those after it, if any
  const char* indexes;    // the table's indexes, in SQL
};

// Where a column is in its table's rows. Asked in a constant, a name the table lacks does not
// compile.
constexpr std::size_t PositionOf(const TableSpec& table, std::string_view name) {
  for (std::size_t k = 0; k < table.count; ++k) {
    if (name == table.columns[k].name) return k;
  }
  throw std::logic_error("the catalog's table has no such column");
}

inline constexpr ColumnSpec kFileSpec[] = {
    {"path", "TEXT NOT NULL UNIQUE", true},
    {"size", "INTEGER", true},
    {"mtime_ns", "INTEGER", true},
    {"format", "TEXT", true},
    {"profile", "TEXT", true},
    {"answer", "TEXT", true},
    {"data", "INTEGER", true},
    {"checked", "INTEGER", true},
    {"status", "TEXT", true},
    {"messages", "INTEGER", true},
    {"first_message", "TEXT", true},
    {"errors", "INTEGER", true},
    {"warnings", "INTEGER", true},
    {"line", "INTEGER", true},
};
inline constexpr TableSpec kFilesTable{
    "files",
    "id INTEGER PRIMARY KEY",
    kFileSpec,
    std::size(kFileSpec),
    "",
    "checked",
    "CREATE INDEX IF NOT EXISTS files_status ON files(status);\n"};

inline constexpr ColumnSpec kWellSpec[] = {
    {"well", "TEXT", true},
    {"company", "TEXT"},
    {"field", "TEXT"},
    {"location", "TEXT"},
    {"province", "TEXT"},
    {"county", "TEXT"},
    {"country", "TEXT"},
    {"uwi", "TEXT", true},
    {"service_company", "TEXT"},
    {"log_date", "TEXT"},
    {"strt", "REAL", true},
    {"stop", "REAL"},
    {"step", "REAL"},
    {"null_value", "REAL"},
    {"depth_unit", "TEXT", true},
    {"samples", "INTEGER"},
    {"fields_found", "TEXT"},
    {"depth_unit_normal", "TEXT", true},
    {"latitude_text", "TEXT"},
    {"longitude_text", "TEXT"},
    {"latitude", "REAL"},
    {"longitude", "REAL"},
    {"x", "REAL", true},
    {"x_unit", "TEXT"},
    {"y", "REAL"},
    {"y_unit", "TEXT"},
    {"gdat", "TEXT"},
    {"hzcs", "TEXT"},
    {"ekb", "REAL", true},
    {"edf", "REAL"},
    {"egl", "REAL"},
    {"elev", "REAL"},
    {"elevation_unit", "TEXT"},
    {"total_depth", "REAL"},
    {"api", "TEXT"},
};
inline constexpr TableSpec kWellsTable{
    "wells",
    "file_id INTEGER PRIMARY KEY REFERENCES files(id)",
    kWellSpec,
    std::size(kWellSpec),
    "",
    "depth_unit_normal",
    "CREATE INDEX IF NOT EXISTS wells_uwi ON wells(uwi);\n"
    "CREATE INDEX IF NOT EXISTS wells_location ON wells(latitude, longitude);\n"};

inline constexpr ColumnSpec kItemSpec[] = {
    {"seq", "INTEGER NOT NULL", true},
    {"section", "TEXT", true},
    {"mnemonic", "TEXT"},
    {"unit", "TEXT"},
    {"value", "TEXT"},
    {"description", "TEXT"},
};
inline constexpr TableSpec kItemsTable{"items",
                                       "file_id INTEGER NOT NULL REFERENCES files(id)",
                                       kItemSpec,
                                       std::size(kItemSpec),
                                       "file_id, seq",
                                       "",
                                       ""};

inline constexpr ColumnSpec kCurveSpec[] = {
    {"idx", "INTEGER NOT NULL", true},
    {"mnemonic", "TEXT", true},
    {"unit", "TEXT"},
    {"api_code", "TEXT"},
    {"description", "TEXT"},
    {"samples_read", "INTEGER", true},
    {"nulls", "INTEGER"},
    {"minimum", "REAL"},
    {"maximum", "REAL"},
    {"first_depth", "REAL", true},
    {"last_depth", "REAL"},
    {"kind", "TEXT"},
    {"distinct_values", "INTEGER"},
    {"dataset", "TEXT"},
    {"family", "TEXT", true},
    {"canonical_unit", "TEXT"},
    {"non_null", "INTEGER"},
    {"mean", "REAL"},
    {"std", "REAL"},
    {"p10", "REAL", true},
    {"p50", "REAL"},
    {"p90", "REAL"},
};
inline constexpr TableSpec kCurvesTable{
    "curves",
    "file_id INTEGER NOT NULL REFERENCES files(id)",
    kCurveSpec,
    std::size(kCurveSpec),
    "file_id, idx",
    "kind",
    "CREATE INDEX IF NOT EXISTS curves_mnemonic ON curves(mnemonic);\n"
    "CREATE INDEX IF NOT EXISTS curves_family ON curves(family, file_id, first_depth, "
    "last_depth);\n"};

inline constexpr ColumnSpec kFindingSpec[] = {
    {"seq", "INTEGER NOT NULL", true},
    {"line", "INTEGER", true},
    {"severity", "TEXT"},
    {"rule", "TEXT"},
    {"message", "TEXT"},
};
inline constexpr TableSpec kFindingsTable{
    "findings",
    "file_id INTEGER NOT NULL REFERENCES files(id)",
    kFindingSpec,
    std::size(kFindingSpec),
    "file_id, seq",
    "",
    "CREATE INDEX IF NOT EXISTS findings_rule ON findings(rule);\n"};

inline constexpr ColumnSpec kDataSetSpec[] = {
    {"name", "TEXT", true},
    {"rows", "INTEGER"},
    {"columns", "INTEGER"},
    {"line", "INTEGER NOT NULL", true},
};
inline constexpr TableSpec kDataSetsTable{"datasets",
                                          "file_id INTEGER NOT NULL REFERENCES files(id)",
                                          kDataSetSpec,
                                          std::size(kDataSetSpec),
                                          "file_id, line",
                                          "",
                                          ""};

// Every table, in the schema's order.
inline constexpr const TableSpec* kTables[] = {&kFilesTable,  &kWellsTable,    &kItemsTable,
                                               &kCurvesTable, &kFindingsTable, &kDataSetsTable};

// The places of the file row's values that the code reads or writes by name.
inline constexpr std::size_t kPath = PositionOf(kFilesTable, "path");
inline constexpr std::size_t kSize = PositionOf(kFilesTable, "size");
inline constexpr std::size_t kMtime = PositionOf(kFilesTable, "mtime_ns");
inline constexpr std::size_t kFormat = PositionOf(kFilesTable, "format");
inline constexpr std::size_t kProfile = PositionOf(kFilesTable, "profile");
inline constexpr std::size_t kAnswer = PositionOf(kFilesTable, "answer");
inline constexpr std::size_t kData = PositionOf(kFilesTable, "data");
inline constexpr std::size_t kChecked = PositionOf(kFilesTable, "checked");
inline constexpr std::size_t kStatus = PositionOf(kFilesTable, "status");
inline constexpr std::size_t kMessages = PositionOf(kFilesTable, "messages");
inline constexpr std::size_t kFirstMessage = PositionOf(kFilesTable, "first_message");
inline constexpr std::size_t kErrors = PositionOf(kFilesTable, "errors");
inline constexpr std::size_t kWarnings = PositionOf(kFilesTable, "warnings");
inline constexpr std::size_t kLine = PositionOf(kFilesTable, "line");

// The places of a curves row's values.
inline constexpr std::size_t kIdx = PositionOf(kCurvesTable, "idx");
inline constexpr std::size_t kMnemonic = PositionOf(kCurvesTable, "mnemonic");
inline constexpr std::size_t kUnit = PositionOf(kCurvesTable, "unit");
inline constexpr std::size_t kSamplesRead = PositionOf(kCurvesTable, "samples_read");
inline constexpr std::size_t kNulls = PositionOf(kCurvesTable, "nulls");
inline constexpr std::size_t kMinimum = PositionOf(kCurvesTable, "minimum");
inline constexpr std::size_t kMaximum = PositionOf(kCurvesTable, "maximum");
inline constexpr std::size_t kFirstDepth = PositionOf(kCurvesTable, "first_depth");
inline constexpr std::size_t kLastDepth = PositionOf(kCurvesTable, "last_depth");
inline constexpr std::size_t kKind = PositionOf(kCurvesTable, "kind");
inline constexpr std::size_t kDistinct = PositionOf(kCurvesTable, "distinct_values");
inline constexpr std::size_t kDataSet = PositionOf(kCurvesTable, "dataset");
inline constexpr std::size_t kFamily = PositionOf(kCurvesTable, "family");
inline constexpr std::size_t kCanonicalUnit = PositionOf(kCurvesTable, "canonical_unit");
inline constexpr std::size_t kNonNull = PositionOf(kCurvesTable, "non_null");
inline constexpr std::size_t kMean = PositionOf(kCurvesTable, "mean");
inline constexpr std::size_t kStd = PositionOf(kCurvesTable, "std");
inline constexpr std::size_t kP10 = PositionOf(kCurvesTable, "p10");
inline constexpr std::size_t kP50 = PositionOf(kCurvesTable, "p50");
inline constexpr std::size_t kP90 = PositionOf(kCurvesTable, "p90");

// The column names of each table after its file id, in row order.
const std::vector<const char*>& FileColumns();
const std::vector<const char*>& WellColumns();
const std::vector<const char*>& ItemColumns();
const std::vector<const char*>& CurveColumns();
const std::vector<const char*>& FindingColumns();
const std::vector<const char*>& DataSetColumns();

// The database's tables, indexes and views, as SQL.
const char* Schema();

// The table of that name, or none.
const TableSpec* TableNamed(std::string_view name);

}  // namespace lasload_catalog
