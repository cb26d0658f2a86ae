// The catalog's database: one SQLite file in WAL mode holding the tables of CatalogRows.h.
// Rows are written in transactions of many files; each file's rows go in with its files row,
// whose size and modification time say that they are complete, so a run killed at any point
// leaves every file either catalogued or not, and the next run loads only what is missing or
// changed. One thread at a time uses a database, and one run at a time (Open waits for the
// other's end).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogEncoding.h"
#include "catalog/CatalogRows.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lasload_catalog {

class CatalogDb {
 public:
  CatalogDb() = default;
  ~CatalogDb();
  CatalogDb(const CatalogDb&) = delete;
  CatalogDb& operator=(const CatalogDb&) = delete;

  // Opens or creates the database and its tables; false with the reason in error. A database
  // that another run has open is waited for, up to a minute, calling waiting once if it must
  // wait; one whose tables cannot be the catalog's is refused with nothing written to it.
  bool Open(const std::string& path, std::string& error,
            const std::function<void()>& waiting = nullptr);

  // For each file, whether it must be loaded: it has no rows, or its size or modification time
  // differ from its row's, or it was catalogued with other options (profile, answer, data,
  // check).
  std::vector<bool> Stale(const std::vector<std::string>& files, const CatalogOptions& options);

  // Replaces the file's rows (its file id stays) within the open transaction, which commits
  // after every batch files. The rows come encoded (Encode); loaded tells whether the file's
  // status is "loaded". False with the reason in error.
  bool Write(std::string_view encoded, bool& loaded, std::string& error);

  // Removes the rows of the files under the roots (their paths as given) that are not among
  // found, keeping those under a folder that could not be read. Returns how many.
  int Prune(const std::vector<std::string>& roots, const std::vector<std::string>& found,
            const std::vector<std::string>& unreadable, std::string& error);

  // Commits what was written since the last commit.
  bool Commit(std::string& error);

  void SetBatch(int files) { m_batch = files > 0 ? files : 1; }

 private:
  static constexpr int kRowTables = 5;   // the tables of a file's rows besides files
  static constexpr int kWaitMs = 60000;  // for another run or another writer

  bool Lock(const std::function<void()>& waiting, std::string& error);
  bool Exec(const char* sql, std::string& error);
  bool Begin(std::string& error);  // opens a transaction unless one is open
  bool AddMissingColumns(std::string& error);
  bool WriteRows(std::string_view encoded, bool& loaded, std::string& error);
  sqlite3_stmt* Prepare(const std::string& sql, std::string& error);
  bool Insert(sqlite3_stmt* statement, std::int64_t id, const std::vector<ValueView>& row,
              std::size_t skip, std::string& error);
  bool InsertRows(EncodedRows& in, sqlite3_stmt* statement, std::int64_t id, std::string& error);
  bool DeleteRows(std::int64_t id, bool withFile, std::string& error);
  std::string Error() const;

  sqlite3* m_db = nullptr;
  std::vector<sqlite3_stmt*> m_statements;  // finalized with the database
  std::vector<ValueView> m_row;             // the row being written
  sqlite3_stmt* m_findFile = nullptr;
  sqlite3_stmt* m_insertFile = nullptr;
  sqlite3_stmt* m_updateFile = nullptr;
  sqlite3_stmt* m_insertWell = nullptr;
  sqlite3_stmt* m_insertItem = nullptr;
  sqlite3_stmt* m_insertCurve = nullptr;
  sqlite3_stmt* m_insertFinding = nullptr;
  sqlite3_stmt* m_insertDataSet = nullptr;
  sqlite3_stmt* m_delete[kRowTables + 1] = {};  // wells, items, curves, findings, datasets,
                                                // files
  int m_lock = -1;                              // the descriptor holding the run's lock on the file
  bool m_inTransaction = false;
  int m_pending = 0;
  int m_batch = 500;
};

}  // namespace lasload_catalog
