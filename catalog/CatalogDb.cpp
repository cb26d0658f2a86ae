#include "catalog/CatalogDb.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "catalog/CatalogSchema.h"

namespace lasload_catalog {

namespace {

// The columns, each followed by suffix, separated by commas.
std::string Join(const std::vector<const char*>& columns, const char* suffix) {
  std::string text;
  for (const char* column : columns)
    text += std::string(text.empty() ? "" : ", ") + column + suffix;
  return text;
}

std::string InsertSql(const char* table, const std::vector<const char*>& columns, bool withId) {
  std::string names = Join(columns, "");
  std::string marks;
  for (std::size_t i = 0; i < columns.size(); ++i) marks += i ? ", ?" : "?";
  if (withId) {
    names = "file_id, " + names;
    marks = "?, " + marks;
  }
  return std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")";
}

bool BadEncoding(std::string& error) {
  error = "rows not encoded as expected";
  return false;
}

std::string Text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

CatalogDb::~CatalogDb() {
  if (!m_db) return;
  std::string ignored;
  if (m_inTransaction) Commit(ignored);
  for (sqlite3_stmt* statement : m_statements) sqlite3_finalize(statement);
  sqlite3_close(m_db);
  if (m_lock >= 0) ::close(m_lock);  // after the database: see Lock
}

std::string CatalogDb::Error() const { return m_db ? sqlite3_errmsg(m_db) : "out of memory"; }

bool CatalogDb::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : Error();
  sqlite3_free(message);
  return false;
}

sqlite3_stmt* CatalogDb::Prepare(const std::string& sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    error = Error();
    return nullptr;
  }
  m_statements.push_back(statement);
  return statement;
}

bool CatalogDb::Open(const std::string& path, std::string& error,
                     const std::function<void()>& waiting) {
  // The writer's time is SQLite's, much of it allocations: no statistics kept of them (each
  // took a lock), unless SQLite was started already, and more of them from the connection's own.
  static const int unused = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  static_cast<void>(unused);
  // One thread at a time uses the connection (see the header): SQLite's own locks on every call
  // would only cost the writer.
  if (sqlite3_open_v2(path.c_str(), &m_db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    error = Error();
    return false;
  }
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 1200, 1000);
  // Another writer, or a reader of a database not yet in WAL mode, is waited for, not failed on.
  sqlite3_busy_timeout(m_db, kWaitMs);
  if (!Lock(waiting, error)) return false;
  // Nothing is written to a database that cannot be a catalog: not its tables, nor its mode.
  if (error = SchemaProblem(m_db); !error.empty()) return false;
  // WAL keeps the database whole through a kill at any point; NORMAL syncs at checkpoints,
  // which is enough for that (a power cut may lose the last transactions, never consistency).
  if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-65536;", error))
    return false;
  // The tables and the columns they lack all or none.
  if (!Begin(error)) return false;
  // Columns first: today's indexes and views may name columns an older database lacks.
  if (!AddMissingColumns(error) || !Exec(Schema(), error)) {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_inTransaction = false;
    return false;
  }
  if (!Commit(error)) return false;
  // Every column after the path (the first), which names the row; Write skips it likewise.
  const std::vector<const char*> updated(FileColumns().begin() + 1, FileColumns().end());
  m_findFile = Prepare("SELECT id FROM files WHERE path = ?", error);
  m_insertFile = Prepare(InsertSql("files", FileColumns(), false), error);
  m_updateFile = Prepare("UPDATE files SET " + Join(updated, " = ?") + " WHERE id = ?", error);
  m_insertWell = Prepare(InsertSql("wells", WellColumns(), true), error);
  m_insertItem = Prepare(InsertSql("items", ItemColumns(), true), error);
  m_insertCurve = Prepare(InsertSql("curves", CurveColumns(), true), error);
  m_insertFinding = Prepare(InsertSql("findings", FindingColumns(), true), error);
  m_insertDataSet = Prepare(InsertSql("datasets", DataSetColumns(), true), error);
  const char* tables[] = {"wells", "items", "curves", "findings", "datasets"};
  for (int t = 0; t < kRowTables; ++t)
    m_delete[t] = Prepare(std::string("DELETE FROM ") + tables[t] + " WHERE file_id = ?", error);
  m_delete[kRowTables] = Prepare("DELETE FROM files WHERE id = ?", error);
  // Any statement that could not be made (a table made otherwise, say) fails the open here,
  // with its reason, rather than every write later.
  for (sqlite3_stmt* made : {m_findFile, m_insertFile, m_updateFile, m_insertWell, m_insertItem,
                             m_insertCurve, m_insertFinding, m_insertDataSet}) {
    if (!made) return false;
  }
  return std::find(std::begin(m_delete), std::end(m_delete), nullptr) == std::end(m_delete);
}

// Runs on the same database take turns, each holding a lock on the file for as long as it has it
// open, so that what Stale found stays true until its writes are done. The lock is flock's,
// which SQLite's own (fcntl) locks do not meet; its descriptor closes after the database, since
// closing any descriptor of the file drops the process's fcntl locks on it. A file system that
// has no such locks runs without: Write finds a file another run added, so runs at once only
// load files twice.
bool CatalogDb::Lock(const std::function<void()>& waiting, std::string& error) {
  const char* file = sqlite3_db_filename(m_db, "main");
  if (!file || !*file) return true;  // in memory or temporary: no other run has it
  m_lock = ::open(file, O_RDONLY | O_CLOEXEC);
  if (m_lock < 0) {
    error = std::string("cannot open it to lock it: ") + std::strerror(errno);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  for (bool told = false;;) {
    if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    if (std::chrono::steady_clock::now() >= deadline) {
      error = "another catalog run is still writing it; waited " + std::to_string(kWaitMs / 1000) +
              " s";
      return false;
    }
    if (!told && waiting) waiting();
    told = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A database made before the files, curves and wells tables had all of today's columns gets them
// (null in its rows: a file's, which its options then never match, so that it is read again; a
// curve's or a well's, whose figures were not recorded then). Its indexes come after, from the
// schema.
bool CatalogDb::AddMissingColumns(std::string& error) {
  for (const TableSpec* table : kTables) {
    if (!*table->addedFrom) continue;
    std::unordered_set<std::string> have;
    // The names are our own constants, never the input's.
    sqlite3_stmt* info = Prepare(std::string("PRAGMA table_info(") + table->name + ")", error);
    if (!info) return false;
    while (sqlite3_step(info) == SQLITE_ROW) have.insert(Text(info, 1));
    sqlite3_reset(info);
    if (have.empty()) continue;  // a new database: the schema makes the table whole
    for (std::size_t k = 0; k < table->count; ++k) {
      const char* column = table->columns[k].name;
      if (have.count(column)) continue;
      const std::string sql = std::string("ALTER TABLE ") + table->name + " ADD COLUMN " + column;
      if (!Exec(sql.c_str(), error)) return false;
    }
  }
  return true;
}

std::vector<bool> CatalogDb::Stale(const std::vector<std::string>& files,
                                   const CatalogOptions& options) {
  struct Known {
    std::int64_t size, mtime;
    bool sameOptions;
  };
  std::unordered_map<std::string, Known> known;
  std::string error;
  if (sqlite3_stmt* select = Prepare(
          "SELECT path, size, mtime_ns, profile, answer, data, checked FROM files", error)) {
    while (sqlite3_step(select) == SQLITE_ROW) {
      const bool same = Text(select, 3) == options.profile && Text(select, 4) == options.answer &&
                        sqlite3_column_type(select, 6) != SQLITE_NULL &&
                        sqlite3_column_int(select, 5) == (options.data ? 1 : 0) &&
                        sqlite3_column_int(select, 6) == (options.check ? 1 : 0);
      // A size or time that could not be read is null: never equal to one read now.
      const bool statted = sqlite3_column_type(select, 1) != SQLITE_NULL;
      known[Text(select, 0)] = {statted ? sqlite3_column_int64(select, 1) : -1,
                                sqlite3_column_int64(select, 2), same && statted};
    }
    sqlite3_reset(select);
  }
  std::vector<bool> stale(files.size(), true);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto it = known.find(files[i]);
    std::int64_t size, mtime;
    if (it == known.end() || !it->second.sameOptions || !StatFile(files[i], size, mtime)) continue;
    stale[i] = size != it->second.size || mtime != it->second.mtime;
  }
  return stale;
}

bool CatalogDb::Insert(sqlite3_stmt* statement, std::int64_t id, const std::vector<ValueView>& row,
                       std::size_t skip, std::string& error) {
  sqlite3_reset(statement);
  int column = 1;
  if (id >= 0) sqlite3_bind_int64(statement, column++, id);
  for (std::size_t i = skip; i < row.size(); ++i, ++column) {
    const ValueView& value = row[i];
    switch (value.kind) {
      case 1:
        sqlite3_bind_int64(statement, column, value.integer);
        break;
      case 2:
        sqlite3_bind_double(statement, column, value.real);
        break;
      case 3:
        // The encoding outlives the step.
        sqlite3_bind_text(statement, column, value.text.data(), static_cast<int>(value.text.size()),
                          SQLITE_STATIC);
        break;
      default:
        sqlite3_bind_null(statement, column);
    }
  }
  if (sqlite3_step(statement) != SQLITE_DONE) {
    error = Error();
    return false;
  }
  return true;
}

bool CatalogDb::InsertRows(EncodedRows& in, sqlite3_stmt* statement, std::int64_t id,
                           std::string& error) {
  std::uint64_t n;
  if (!in.Count(n)) return BadEncoding(error);
  for (std::uint64_t r = 0; r < n; ++r) {
    if (!in.Row(m_row)) return BadEncoding(error);
    if (!Insert(statement, id, m_row, 0, error)) return false;
  }
  return true;
}

bool CatalogDb::DeleteRows(std::int64_t id, bool withFile, std::string& error) {
  for (int t = 0; t < (withFile ? kRowTables + 1 : kRowTables); ++t) {
    sqlite3_reset(m_delete[t]);
    sqlite3_bind_int64(m_delete[t], 1, id);
    if (sqlite3_step(m_delete[t]) != SQLITE_DONE) {
      error = Error();
      return false;
    }
  }
  return true;
}

bool CatalogDb::Write(std::string_view encoded, bool& loaded, std::string& error) {
  if (WriteRows(encoded, loaded, error)) return true;
  // A file written in part must not be committed with the others (the destructor commits what
  // is pending): the whole open batch goes, and the next run loads its files again.
  if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  m_inTransaction = false;
  m_pending = 0;
  return false;
}

bool CatalogDb::WriteRows(std::string_view encoded, bool& loaded, std::string& error) {
  EncodedRows in(encoded);
  if (!in.Row(m_row) || m_row.size() != FileColumns().size() || m_row[kPath].kind != 3)
    return BadEncoding(error);
  loaded = m_row[kStatus].text == "loaded";
  if (!Begin(error)) return false;
  const std::string_view path = m_row[kPath].text;
  // Looked up in the transaction, not taken from what Stale saw: a writer that is not a catalog
  // run (which waits for this one) may have added the file since.
  std::int64_t id = -1;
  sqlite3_reset(m_findFile);
  sqlite3_bind_text(m_findFile, 1, path.data(), static_cast<int>(path.size()), SQLITE_STATIC);
  if (sqlite3_step(m_findFile) == SQLITE_ROW) id = sqlite3_column_int64(m_findFile, 0);
  sqlite3_reset(m_findFile);
  if (id >= 0) {
    // The other columns in order, then the id.
    ValueView idValue;
    idValue.kind = 1;
    idValue.integer = id;
    m_row.push_back(idValue);
    if (!DeleteRows(id, false, error) || !Insert(m_updateFile, -1, m_row, 1, error)) return false;
  } else {
    if (!Insert(m_insertFile, -1, m_row, 0, error)) return false;
    id = sqlite3_last_insert_rowid(m_db);
  }
  // The well row (empty for a file that could not be read), the items, the curves, the findings,
  // the data sets.
  if (!in.Row(m_row)) return BadEncoding(error);
  if (!m_row.empty() && !Insert(m_insertWell, id, m_row, 0, error)) return false;
  if (!InsertRows(in, m_insertItem, id, error) || !InsertRows(in, m_insertCurve, id, error) ||
      !InsertRows(in, m_insertFinding, id, error) || !InsertRows(in, m_insertDataSet, id, error))
    return false;
  return ++m_pending < m_batch || Commit(error);
}

int CatalogDb::Prune(const std::vector<std::string>& roots, const std::vector<std::string>& found,
                     const std::vector<std::string>& unreadable, std::string& error) {
  const auto under = [](const std::string& path, const std::vector<std::string>& folders) {
    for (std::string folder : folders) {
      while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      if (path == folder || path.rfind(folder + "/", 0) == 0) return true;
    }
    return false;
  };
  const std::unordered_set<std::string> present(found.begin(), found.end());
  std::vector<std::int64_t> gone;
  if (sqlite3_stmt* select = Prepare("SELECT id, path FROM files", error)) {
    while (sqlite3_step(select) == SQLITE_ROW) {
      const std::string path = Text(select, 1);
      if (!present.count(path) && under(path, roots) && !under(path, unreadable))
        gone.push_back(sqlite3_column_int64(select, 0));
    }
    sqlite3_reset(select);
  } else {
    return -1;
  }
  if (!Begin(error)) return -1;
  for (const std::int64_t id : gone) {
    if (!DeleteRows(id, true, error)) return -1;
  }
  return Commit(error) ? static_cast<int>(gone.size()) : -1;
}

bool CatalogDb::Begin(std::string& error) {
  if (m_inTransaction) return true;
  if (!Exec("BEGIN IMMEDIATE", error)) return false;
  m_inTransaction = true;
  return true;
}

bool CatalogDb::Commit(std::string& error) {
  m_pending = 0;
  if (!m_inTransaction) return true;
  m_inTransaction = false;
  return Exec("COMMIT", error);
}

}  // namespace lasload_catalog
