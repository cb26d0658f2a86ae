// Whether a database's tables can be the catalog's, asked before anything is written to it, so
// that a database made for something else is refused untouched rather than half converted.
#pragma once

#include <string>

struct sqlite3;

namespace lasload_catalog {

// Empty when every table and index of the catalog (Schema) that the database has is the
// catalog's: a table with all of the catalog's columns and keys (files and curves may lack the
// columns older catalogs lacked, which the open adds), other columns only where an insert may leave
// them out, an index on the same table and columns. Else why not. Reads only.
std::string SchemaProblem(sqlite3* db);

// The columns of a table (files, curves) that catalogs made before them lack.
bool AddedLater(const std::string& table, const std::string& column);

}  // namespace lasload_catalog
