#include "catalog/CatalogSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "catalog/CatalogColumns.h"
#include "util/StringUtils.h"

namespace lasload_catalog {

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

struct Column {
  std::string type;
  bool required = false;  // not null and without a default: an insert must give it
  int key = 0;            // its place in the primary key, 0 when it is not in it
};

// A table's columns by name (names in SQL are compared without case), and the names in order.
struct Columns : std::map<std::string, Column> {
  std::vector<std::string> order;
};

std::string Text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// The statement, or none with the reason in error.
Statement Prepare(sqlite3* db, const std::string& sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  return Statement(statement, &sqlite3_finalize);
}

// The table's columns; the name is the catalog's own, never the input's.
Columns ColumnsOf(sqlite3* db, const std::string& table, std::string& error) {
  Columns columns;
  const Statement info = Prepare(db, "PRAGMA table_info(\"" + table + "\")", error);
  while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
    columns.order.push_back(AsciiLower(Text(info.get(), 1)));
    Column& column = columns[columns.order.back()];
    column.type = AsciiLower(Text(info.get(), 2));
    column.required =
        sqlite3_column_int(info.get(), 3) != 0 && sqlite3_column_type(info.get(), 4) == SQLITE_NULL;
    column.key = sqlite3_column_int(info.get(), 5);
  }
  return columns;
}

// The index's columns in order.
std::string IndexColumns(sqlite3* db, const std::string& index, std::string& error) {
  std::string names;
  const Statement info = Prepare(db, "PRAGMA index_info(\"" + index + "\")", error);
  while (info && sqlite3_step(info.get()) == SQLITE_ROW)
    names += (names.empty() ? "" : ", ") + AsciiLower(Text(info.get(), 2));
  return names;
}

// The key's columns in order, each with its type where the type makes the key what it is (an
// INTEGER PRIMARY KEY is the row id, which the catalog's ids are).
std::string Key(const Columns& columns) {
  std::map<int, std::string> parts;
  for (const auto& [name, column] : columns) {
    if (column.key) parts[column.key] = name + (column.type.empty() ? "" : " " + column.type);
  }
  std::string key;
  for (const auto& [place, part] : parts) key += (key.empty() ? "" : ", ") + part;
  return key;
}

// Why the table the database has under the catalog's table's name is not the catalog's, if it
// is not.
std::string TableProblem(const std::string& table, const Columns& want, const Columns& have) {
  for (const std::string& name : want.order) {
    if (!have.count(name) && !AddedLater(table, name))
      return "table " + table + " has no column " + name;
  }
  if (Key(want) != Key(have)) return "the key of table " + table + " is not (" + Key(want) + ")";
  for (const std::string& name : have.order) {
    if (!want.count(name) && have.at(name).required)
      return "table " + table + " has a column " + name + " that a catalog cannot fill";
  }
  return {};
}

std::string Article(const std::string& type) { return type == "index" ? "an " : "a "; }

}  // namespace

bool AddedLater(const std::string& table, const std::string& column) {
  const TableSpec* spec = TableNamed(table);
  if (!spec || !*spec->addedFrom) return false;
  for (std::size_t k = PositionOf(*spec, spec->addedFrom); k < spec->count; ++k) {
    if (column == spec->columns[k].name) return true;
  }
  return false;
}

std::string SchemaProblem(sqlite3* db) {
  // The catalog's own tables and indexes, made in memory, are what the database's must match.
  sqlite3* made = nullptr;
  const int opened = sqlite3_open(":memory:", &made);
  const Database reference(made, &sqlite3_close);
  if (opened != SQLITE_OK || sqlite3_exec(made, Schema(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return made ? sqlite3_errmsg(made) : "out of memory";
  std::string error;
  const Statement ours = Prepare(made,
                                 "SELECT type, name, tbl_name FROM sqlite_master WHERE type IN "
                                 "('table', 'index') AND name NOT LIKE 'sqlite%'",
                                 error);
  const Statement theirs = Prepare(db,
                                   "SELECT type, tbl_name FROM sqlite_master WHERE name = ?1 "
                                   "COLLATE NOCASE AND type <> 'trigger'",
                                   error);
  if (!ours || !theirs) return error;
  while (sqlite3_step(ours.get()) == SQLITE_ROW) {
    const std::string type = Text(ours.get(), 0), name = Text(ours.get(), 1),
                      table = Text(ours.get(), 2);
    sqlite3_reset(theirs.get());
    sqlite3_bind_text(theirs.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const int found = sqlite3_step(theirs.get());
    if (found == SQLITE_DONE) continue;  // made by the open
    if (found != SQLITE_ROW) return sqlite3_errmsg(db);
    const std::string theirType = Text(theirs.get(), 0), theirTable = Text(theirs.get(), 1);
    std::string problem;
    if (theirType != type) {
      problem = name + " is " + Article(theirType) + theirType + ", not " + Article(type) + type;
    } else if (type == "table") {
      problem = TableProblem(name, ColumnsOf(made, name, error), ColumnsOf(db, name, error));
    } else if (AsciiLower(theirTable) != table ||
               IndexColumns(db, name, error) != IndexColumns(made, name, error)) {
      problem =
          "index " + name + " is not on " + table + "(" + IndexColumns(made, name, error) + ")";
    }
    if (!error.empty()) return error;
    if (!problem.empty()) return "not a catalog: " + problem;
  }
  return {};
}

}  // namespace lasload_catalog
