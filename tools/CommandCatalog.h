// lasload catalog: loads every well-log file under the paths given on many threads and writes
// the rows of each into one SQLite database (CatalogDb.h), or as JSON lines to standard output.
// Loads run on the worker threads through the host load operation; one writer thread (the
// calling one) owns the database and writes the files in path order, so the result does not
// depend on the number of threads. With one job the writer loads the files itself.
#pragma once

#include <string>
#include <vector>

#include "tools/CommandLoad.h"
#include "tools/ExitCode.h"

namespace CLI {
class Validator;
}

namespace lasload_tool {

struct CatalogArgs {
  std::vector<std::string> paths;
  std::string db;
  int jobs = 0;  // 0: the machine's cores; never more than they, nor than the files to load
  bool data = false;
  bool check = false;  // the conformance findings of each LAS file
  bool prune = false;
  bool jsonLines = false;
  int batch = 500;      // files per transaction
  std::string records;  // a file to write each log's record to, one JSON line each
};

ExitCode RunCatalog(const CommonOptions& common, const CatalogArgs& args);

}  // namespace lasload_tool
