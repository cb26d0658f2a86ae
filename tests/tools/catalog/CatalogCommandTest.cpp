// lasload catalog run end to end on an archive the tests write: nested folders, files that do
// not load, synonyms, the data figures, re-runs, prunes, runs killed midway, and the number of
// jobs. The database is read back with SQLite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "catalog/CatalogDb.h"
#include "tests/tools/RunLasload.h"

namespace fs = std::filesystem;
using lasload_test::Lasload;
using lasload_test::Outcome;

namespace {

// A LAS 2.0 file: ~W items as given (after the range), curves DEPT, GR, RHOB, data lines as given.
std::string Las(const std::string& well, const std::string& data,
                const std::string& range = "STRT.M 1000 :\nSTOP.M 1001 :\nSTEP.M 0.5 :\n") {
  return "~VERSION INFORMATION\nVERS. 2.0 : CWLS LOG ASCII STANDARD\nWRAP. NO : ONE LINE\n"
         "~WELL INFORMATION\n" +
         range + "NULL. -999.25 : NULL VALUE\n" + well +
         "~CURVE INFORMATION\nDEPT.M : DEPTH\nGR.GAPI 07 310 01 00 : GAMMA RAY\n"
         "RHOB.K/M3 : DENSITY\n~PARAMETER INFORMATION\nBHT.DEGC 35.5 : BOTTOM HOLE\n~A\n" +
         data;
}

const std::string kData = "1000 10 2400\n1000.5 -999.25 2450\n1001 30 2500\n";

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// An archive of tens of files in nested folders, some that do not load, and what is not
// catalogued beside them.
class Archive : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("lasload_catalog_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    for (int i = 0; i < 24; ++i) {
      const std::string folder = i % 3 == 0 ? "" : i % 3 == 1 ? "north/" : "north/deep/south/";
      Write(root / (folder + "well" + std::to_string(10 + i) + (i % 4 ? ".las" : ".LAS")),
            Las("WELL. W-" + std::to_string(i) + " :\nCNTY. KERN :\n", kData));
    }
    // Synonyms: STATE for PROV, API for UWI, COUNTY for CNTY; START for STRT (a text item).
    Write(root / "north/synonyms.las",
          Las("WELL. SYN :\nSTATE. TEXAS :\nAPI. 4212345678 :\nCOUNTY. ECTOR :\nCOMPANY. ACME :\n",
              kData, "START.M 1500 :\nSTOP.M 1501 :\nSTEP.M 0.5 :\n"));
    Write(root / "broken/empty.las", "");
    Write(root / "broken/nodata.las", "~VERSION\nVERS. 2.0 :\n~WELL\nWELL. X :\n");
    Write(root / "broken/short.las", Las("WELL. SHORT :\n", "1000 10 2400\n1000.5 11\n"));
    Write(root / "notes.txt", "not a log");
    fs::create_symlink(root / "north/synonyms.las", root / "linked.las");
  }
  void TearDown() override { fs::remove_all(root); }

  Outcome Catalog(std::vector<std::string> extra, const fs::path& db) {
    std::vector<std::string> args = {"catalog", root.string(), "--db", db.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Lasload(args);
  }

  fs::path root;
};

// Rows of a query as text, a line each; values separated by '|', null as "NULL".
std::vector<std::string> Query(const fs::path& db, const std::string& sql) {
  sqlite3* handle = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << db;
    sqlite3_close(handle);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    ADD_FAILURE() << sqlite3_errmsg(handle) << " in " << sql;
  while (statement && sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      const unsigned char* text = sqlite3_column_text(statement, c);
      row += (c ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return rows;
}

// Every table, rows in key order, file ids given as paths (a file catalogued again keeps its id,
// a fresh database numbers files afresh).
std::vector<std::string> Dump(const fs::path& db) {
  std::vector<std::string> all =
      Query(db,
            "SELECT path, size, mtime_ns, format, profile, answer, data, status, messages, "
            "first_message FROM files ORDER BY path");
  for (const char* sql :
       {"SELECT f.path, w.* FROM wells w JOIN files f ON f.id = w.file_id ORDER BY f.path",
        "SELECT f.path, i.* FROM items i JOIN files f ON f.id = i.file_id ORDER BY f.path, seq",
        "SELECT f.path, c.* FROM curves c JOIN files f ON f.id = c.file_id ORDER BY f.path, idx"}) {
    for (std::string& row : Query(db, sql)) {
      // Without the file id, which the path stands for.
      const std::size_t bar = row.find('|');
      all.push_back(row.substr(0, bar) + row.substr(row.find('|', bar + 1)));
    }
  }
  return all;
}

std::string Rel(const fs::path& root, const std::string& name) { return (root / name).string(); }

TEST_F(Archive, RowsFieldsAndSynonyms) {
  const fs::path db = root / "catalog.sqlite";
  const Outcome run = Catalog({"--jobs", "3"}, db);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.err.find("29 files found, 29 read (2 did not load)"), std::string::npos) << run.err;

  // Every .las in any case, the link that stays inside the root; never notes.txt.
  EXPECT_EQ(Query(db, "SELECT count(*) FROM files"), std::vector<std::string>{"29"});
  EXPECT_TRUE(Query(db, "SELECT 1 FROM files WHERE path LIKE '%notes.txt'").empty());
  // Broken files say why (the reader, and the profile's notice of a header loaded without
  // samples); the short one, header only, reads as loaded.
  EXPECT_EQ(Query(db,
                  "SELECT path, status, messages, first_message IS NOT NULL FROM files "
                  "WHERE status <> 'loaded' ORDER BY path"),
            (std::vector<std::string>{Rel(root, "broken/empty.las") + "|no-data-section|2|1",
                                      Rel(root, "broken/nodata.las") + "|no-data-section|2|1"}));
  // Rows come in path order.
  const std::vector<std::string> paths = Query(db, "SELECT path FROM files ORDER BY id");
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));

  const std::string wells =
      "SELECT well, company, province, county, uwi, strt, stop, step, null_value, depth_unit, "
      "samples, fields_found FROM wells JOIN files ON id = file_id WHERE path = '";
  // START is no STRT: the header gives no whole range, so no count (the design's reader would
  // count from a STRT of -999.25).
  EXPECT_EQ(Query(db, wells + Rel(root, "north/synonyms.las") + "'"),
            std::vector<std::string>{"SYN|ACME|TEXAS|ECTOR|4212345678|1500.0|1501.0|0.5|-999.25||"
                                     "0|WELL COMPANY STATE COUNTY API START STRT STOP STEP NULL"});
  EXPECT_EQ(Query(db, wells + Rel(root, "well10.LAS") + "'"),
            std::vector<std::string>{"W-0|NULL|NULL|KERN|NULL|1000.0|1001.0|0.5|-999.25|M|3|"
                                     "WELL CNTY STRT STOP STEP NULL"});
  EXPECT_EQ(Query(db,
                  "SELECT section, mnemonic, unit, value, description FROM items JOIN files "
                  "ON id = file_id WHERE path LIKE '%well10.LAS' AND mnemonic IN "
                  "('VERS', 'CNTY', 'BHT') ORDER BY seq"),
            (std::vector<std::string>{"V|VERS||2.0|CWLS LOG ASCII STANDARD", "W|CNTY||KERN|",
                                      "P|BHT|DEGC|35.5|BOTTOM HOLE"}));
  // Header only: no figures.
  EXPECT_EQ(
      Query(db,
            "SELECT idx, mnemonic, unit, api_code, description, samples_read, minimum "
            "FROM curves JOIN files ON id = file_id WHERE path LIKE '%well10.LAS' ORDER BY idx"),
      (std::vector<std::string>{"1|DEPT|M||DEPTH|NULL|NULL",
                                "2|GR|GAPI|07 310 01 00|GAMMA RAY|NULL|NULL",
                                "3|RHOB|K/M3||DENSITY|NULL|NULL"}));
  // The query the catalog is for: wells with GR and RHOB over a depth range, in a county.
  EXPECT_EQ(Query(db,
                  "SELECT count(*) FROM wells w WHERE county = 'KERN' AND strt <= 1000 AND "
                  "stop >= 1001 AND EXISTS (SELECT 1 FROM curves WHERE file_id = w.file_id "
                  "AND mnemonic = 'GR') AND EXISTS (SELECT 1 FROM curves WHERE file_id = "
                  "w.file_id AND mnemonic = 'RHOB')"),
            std::vector<std::string>{"24"});
}

TEST_F(Archive, DataFigures) {
  const fs::path db = root / "catalog.sqlite";
  // The design's reader, whose stops and errors the statuses below are.
  ASSERT_EQ(Catalog({"--data", "--profile", "design"}, db).exit, 0);
  EXPECT_EQ(Query(db,
                  "SELECT mnemonic, samples_read, nulls, minimum, maximum, first_depth, "
                  "last_depth FROM curves JOIN files ON id = file_id WHERE path LIKE "
                  "'%well10.LAS' ORDER BY idx"),
            (std::vector<std::string>{"DEPT|3|0|1000.0|1001.0|1000.0|1001.0",
                                      "GR|3|1|10.0|30.0|1000.0|1001.0",
                                      "RHOB|3|0|2400.0|2500.0|1000.0|1001.0"}));
  // With the data section read, the short file stops at its short line (answered no).
  EXPECT_EQ(Query(db,
                  "SELECT status, data, samples_read FROM files JOIN curves ON id = file_id "
                  "WHERE path LIKE '%short.las' AND idx = 2"),
            std::vector<std::string>{"stopped|1|1"});
  // A file whose data section goes on past its header's count reads to its end with errors: its
  // status is its own, which a query finds, also after a run that had nothing to load again.
  Write(root / "broken/extra.las", Las("WELL. EXTRA :\n", kData + "1001.5 40 2550\n"));
  ASSERT_EQ(Catalog({"--data", "--profile", "design"}, db).exit, 0);
  const Outcome again = Catalog({"--data", "--profile", "design"}, db);
  EXPECT_NE(again.err.find(" 0 read (0 did not load)"), std::string::npos) << again.err;
  EXPECT_EQ(Query(db, "SELECT path FROM files WHERE status = 'loaded-with-errors'"),
            std::vector<std::string>{Rel(root, "broken/extra.las")});
}

// --check: each LAS file's findings are those of lasload check, line for line; a binary-data file
// has none; a catalogue made without --check is read again.
TEST_F(Archive, CheckFindingsAreThoseOfTheCheckCommand) {
  const fs::path db = root / "catalog.sqlite";
  ASSERT_EQ(Catalog({}, db).exit, 0);
  EXPECT_EQ(Query(db, "SELECT count(*) FROM files WHERE checked = 0 AND errors IS NULL"),
            std::vector<std::string>{"29"});
  fs::create_directories(root / "bin");
  ASSERT_EQ(Lasload({"convert", (root / "well10.LAS").string(), (root / "bin/w.dat").string(),
                     "--to", "binary"})
                .exit,
            0);
  const Outcome run = Catalog({"--check", "--jobs", "3"}, db);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.err.find("30 files found, 30 read"), std::string::npos) << run.err;
  EXPECT_EQ(Query(db,
                  "SELECT format, checked, errors, warnings FROM files WHERE path LIKE "
                  "'%bin/w.dat'"),
            std::vector<std::string>{"binary|1|NULL|NULL"});

  for (const char* name : {"well10.LAS", "broken/empty.las", "broken/short.las"}) {
    const std::string path = Rel(root, name);
    const Outcome check = Lasload({"check", path, "--json"});
    const nlohmann::json report = nlohmann::json::parse(check.out);
    EXPECT_EQ(Query(db, "SELECT errors || '|' || warnings FROM files WHERE path = '" + path + "'"),
              std::vector<std::string>{report["errors"].dump() + "|" + report["warnings"].dump()})
        << name;
    std::vector<std::string> expected;
    for (const nlohmann::json& f : report["findings"])
      expected.push_back(f["line"].dump() + "|" + f["severity"].get<std::string>() + "|" +
                         f["rule"].get<std::string>() + "|" + f["message"].get<std::string>());
    EXPECT_FALSE(expected.empty()) << name;
    EXPECT_EQ(
        Query(db,
              "SELECT findings.line, severity, rule, message FROM findings JOIN files ON id = "
              "file_id WHERE path = '" +
                  path + "' ORDER BY seq"),
        expected)
        << name;
  }
  // Unchanged files checked already are not read again; rows go with their file.
  EXPECT_NE(Catalog({"--check"}, db).err.find("0 read"), std::string::npos);
  fs::remove(root / "well10.LAS");
  ASSERT_EQ(Catalog({"--check", "--prune"}, db).exit, 0);
  EXPECT_EQ(Query(db, "SELECT count(*) FROM findings WHERE file_id NOT IN (SELECT id FROM files)"),
            std::vector<std::string>{"0"});
}

// A database made before the files table had its check columns is brought up to date; a write
// that fails leaves no part of a file.
TEST_F(Archive, OlderForeignAndFailingDatabases) {
  const fs::path db = root / "old.sqlite";
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(handle,
                         "CREATE TABLE files (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, "
                         "size INTEGER, mtime_ns INTEGER, format TEXT, profile TEXT, answer TEXT, "
                         "data INTEGER, status TEXT, messages INTEGER, first_message TEXT); "
                         "CREATE TABLE curves (file_id INTEGER NOT NULL REFERENCES files(id), "
                         "idx INTEGER NOT NULL, mnemonic TEXT, unit TEXT, api_code TEXT, "
                         "description TEXT, samples_read INTEGER, nulls INTEGER, minimum REAL, "
                         "maximum REAL, first_depth REAL, last_depth REAL, "
                         "PRIMARY KEY (file_id, idx)) WITHOUT ROWID; "
                         "CREATE TABLE wells (file_id INTEGER PRIMARY KEY REFERENCES files(id), "
                         "well TEXT, company TEXT, field TEXT, location TEXT, province TEXT, "
                         "county TEXT, country TEXT, uwi TEXT, service_company TEXT, "
                         "log_date TEXT, strt REAL, stop REAL, step REAL, null_value REAL, "
                         "depth_unit TEXT, samples INTEGER, fields_found TEXT)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(handle);
  const Outcome run = Catalog({"--check"}, db);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(Query(db, "SELECT count(*) FROM files WHERE checked = 1 AND errors > 0"),
            std::vector<std::string>{"29"});
  EXPECT_EQ(Query(db, "SELECT group_concat(DISTINCT ifnull(kind, 'none')) FROM curves"),
            std::vector<std::string>{"number"});
  // The columns, indexes and views of today, filled by the run.
  EXPECT_EQ(Query(db,
                  "SELECT group_concat(DISTINCT family) FROM curves WHERE mnemonic = 'GR' "
                  "UNION ALL SELECT count(DISTINCT depth_unit_normal) FROM wells "
                  "UNION ALL SELECT count(*) FROM sqlite_master WHERE name IN ('curves_family', "
                  "'wells_location', 'curve_spans', 'failures')"),
            (std::vector<std::string>{"gamma ray", "1", "4"}));
  EXPECT_EQ(Query(db, "SELECT count(*) FROM failures WHERE path LIKE '%broken/empty.las'"),
            std::vector<std::string>{"1"});
  // No file of the archive is LAS 3.0: no data sets, and no curve of one.
  EXPECT_EQ(Query(db,
                  "SELECT count(*) FROM curves WHERE dataset IS NOT NULL UNION ALL "
                  "SELECT count(*) FROM datasets"),
            (std::vector<std::string>{"0", "0"}));

  // A write that fails halfway through a file keeps none of that batch: no file without its rows.
  const fs::path refusing = root / "refusing.sqlite";
  ASSERT_EQ(Catalog({"--batch", "5"}, refusing).exit, 0);
  ASSERT_EQ(sqlite3_open(refusing.c_str(), &handle), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(handle,
                         "DELETE FROM items; DELETE FROM curves; DELETE FROM wells; DELETE FROM "
                         "files; CREATE TRIGGER refuse BEFORE INSERT ON items WHEN NEW.mnemonic = "
                         "'BHT' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(handle);
  const Outcome failed = Catalog({"--batch", "5"}, refusing);
  EXPECT_EQ(failed.exit, 3);
  EXPECT_NE(failed.err.find("refused"), std::string::npos) << failed.err;
  EXPECT_EQ(Query(refusing, "SELECT count(*) FROM files"), std::vector<std::string>{"0"});
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A database whose tables or indexes under the catalog's names are not the catalog's is refused
// before anything is written to it (its bytes, so its journal mode, unchanged), saying why; one
// that only adds to the catalog's tables is taken.
TEST_F(Archive, ADatabaseThatIsNotACatalogIsRefusedUntouched) {
  const std::string items =
      "CREATE TABLE items (file_id INTEGER NOT NULL, seq INTEGER NOT NULL, section TEXT, "
      "mnemonic TEXT, unit TEXT, value TEXT, description TEXT, ";
  const std::pair<std::string, std::string> cases[] = {
      {"CREATE TABLE files(a, b, c)", "table files has no column id"},
      {"CREATE VIEW files AS SELECT 1 AS id", "files is a view, not a table"},
      {"CREATE TABLE wells (file_id INTEGER PRIMARY KEY)", "table wells has no column well"},
      {"CREATE TABLE Files (id TEXT PRIMARY KEY, path TEXT, size, mtime_ns, format, profile, "
       "answer, data, status, messages, first_message)",
       "the key of table files is not (id integer)"},
      {"CREATE TABLE findings_rule (rule TEXT)", "findings_rule is a table, not an index"},
      {"CREATE TABLE curves (file_id INTEGER, idx INTEGER, mnemonic TEXT); CREATE INDEX "
       "curves_mnemonic ON curves(idx)",
       "table curves has no column unit"},
      {"CREATE TABLE findings (file_id INTEGER, seq INTEGER, line, severity, rule, message, "
       "PRIMARY KEY (file_id, seq)); CREATE INDEX findings_rule ON findings(message)",
       "index findings_rule is not on findings(rule)"},
      {items + "owner TEXT NOT NULL, PRIMARY KEY (file_id, seq))",
       "table items has a column owner that a catalog cannot fill"},
      {items + "owner TEXT DEFAULT 'me', PRIMARY KEY (file_id, seq)); CREATE TABLE mine (x)", ""},
  };
  int n = 0;
  for (const auto& [sql, why] : cases) {
    const fs::path db = root / ("foreign" + std::to_string(++n) + ".sqlite");
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(handle);
    const std::string before = Bytes(db);
    const Outcome run = Catalog({}, db);
    if (why.empty()) {
      EXPECT_EQ(run.exit, 0) << run.err;
      EXPECT_EQ(Query(db, "SELECT count(*) > 0 AND sum(owner = 'me') = count(*) FROM items"),
                std::vector<std::string>{"1"});
      continue;
    }
    EXPECT_EQ(run.exit, 3) << sql;
    EXPECT_EQ(run.err, "lasload: catalog: " + db.string() + ": not a catalog: " + why + "\n");
    EXPECT_EQ(Bytes(db), before) << sql;
    EXPECT_FALSE(fs::exists(db.string() + "-wal")) << sql;
  }
}

TEST_F(Archive, ReRunsLoadOnlyWhatChangedAndPruneRemovesWhatIsGone) {
  const fs::path db = root / "catalog.sqlite";
  ASSERT_EQ(Catalog({}, db).exit, 0);
  const std::vector<std::string> ids = Query(db, "SELECT id, path FROM files ORDER BY id");

  Write(root / "north/well11.las", Las("WELL. CHANGED :\n", kData));
  fs::remove(root / "well13.las");
  Write(root / "north/added.las", Las("WELL. NEW :\n", kData));
  Outcome run = Catalog({}, db);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.err.find("29 files found, 2 read (0 did not load), 27 unchanged, 0 pruned"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Query(db,
                  "SELECT well FROM wells JOIN files ON id = file_id WHERE path LIKE "
                  "'%north/well11.las'"),
            std::vector<std::string>{"CHANGED"});
  // Without --prune the row of the file that went stays.
  EXPECT_EQ(Query(db, "SELECT count(*) FROM files WHERE path LIKE '%/well13.las'"),
            std::vector<std::string>{"1"});

  // A changed profile reads everything again; --prune drops the file that went.
  run = Catalog({"--prune", "--profile", "design"}, db);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.err.find("29 read (2 did not load), 0 unchanged, 1 pruned"), std::string::npos)
      << run.err;
  // The same rows as a fresh catalog of the archive as it is now, and the ids kept.
  const fs::path fresh = root / "fresh.sqlite";
  ASSERT_EQ(Catalog({"--profile", "design"}, fresh).exit, 0);
  EXPECT_EQ(Dump(db), Dump(fresh));
  for (const std::string& row : ids) {
    if (row.find("well13.las") != std::string::npos) continue;
    const std::string id = row.substr(0, row.find('|'));
    EXPECT_EQ(Query(db, "SELECT id || '|' || path FROM files WHERE id = " + id),
              std::vector<std::string>{row});
  }
}

// The number of files a database holds, -1 while it has no files table (the run may not have
// made it yet).
int FilesIn(const fs::path& db) {
  sqlite3* handle = nullptr;
  int count = -1;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT count(*) FROM files", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(handle);
  return count;
}

// Holds a write lease on a file: whoever opens it waits (up to the system's lease-break time)
// until the lease goes, and the holder can see that someone has. A run that reaches the file is
// stopped there, having written every file before it, for as long as the test needs.
class Lease {
 public:
  explicit Lease(const fs::path& path) : m_fd(::open(path.c_str(), O_WRONLY)) {
    m_taken = m_fd >= 0 && ::fcntl(m_fd, F_SETLEASE, F_WRLCK) == 0;
  }
  ~Lease() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  bool Taken() const { return m_taken; }
  // Someone opened the file: the lease is being broken.
  bool Broken() const { return ::fcntl(m_fd, F_GETLEASE) != F_WRLCK; }

 private:
  int m_fd;
  bool m_taken = false;
};

// Waits up to ten seconds for what is awaited.
template <typename Awaited>
bool Await(Awaited awaited) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!awaited()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The command started and left running, its outputs discarded.
pid_t Start(std::vector<std::string> args) {
  args.insert(args.begin(), LASLOAD_EXE);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Killed with SIGKILL while file k is being loaded (the run holds the files before it, k % 5 of
// them in the open transaction), a run leaves whole transactions only, and the next run
// completes the database to what an uninterrupted run gives. With several jobs the workers load
// ahead of the writer: the kill waits until the writer has committed what it can.
TEST_F(Archive, ARunKilledAnywhereResumesToTheSameDatabase) {
  const fs::path whole = root / "whole.sqlite";
  ASSERT_EQ(Catalog({"--batch", "5"}, whole).exit, 0);
  const std::vector<std::string> paths = Query(whole, "SELECT path FROM files ORDER BY id");
  ASSERT_EQ(paths.size(), 29u);
  // The lease holder is told of a break by SIGIO, which would otherwise end it.
  const auto sigio = std::signal(SIGIO, SIG_IGN);
  for (const auto& [k, jobs] : {std::pair{1, "1"}, std::pair{7, "3"}, std::pair{23, "1"}}) {
    const fs::path db = root / ("killed" + std::to_string(k) + ".sqlite");
    const int kept = k / 5 * 5;
    {
      Lease lease(paths[k]);
      if (!lease.Taken()) GTEST_SKIP() << "no file leases here: " << std::strerror(errno);
      const pid_t pid =
          Start({"catalog", root.string(), "--db", db.string(), "--batch", "5", "--jobs", jobs});
      ASSERT_GT(pid, 0);
      EXPECT_TRUE(Await([&] { return lease.Broken() && FilesIn(db) == kept; })) << k;
      ::kill(pid, SIGKILL);
      EXPECT_EQ(lasload_test::AwaitExit(pid, 30), 128 + SIGKILL) << k;
    }
    EXPECT_EQ(FilesIn(db), kept) << k;
    const Outcome resumed = Catalog({"--batch", "5"}, db);
    ASSERT_EQ(resumed.exit, 0) << resumed.err;
    EXPECT_NE(resumed.err.find(std::to_string(kept) + " unchanged"), std::string::npos)
        << resumed.err;
    EXPECT_EQ(Query(db, "SELECT * FROM files ORDER BY id"),
              Query(whole, "SELECT * FROM files ORDER BY id"))
        << k;
    EXPECT_EQ(Dump(db), Dump(whole)) << k;
  }
  std::signal(SIGIO, sigio);
}

TEST_F(Archive, TheResultDoesNotDependOnTheJobs) {
  const fs::path one = root / "one.sqlite", four = root / "four.sqlite";
  ASSERT_EQ(Catalog({"--jobs", "1", "--data"}, one).exit, 0);
  ASSERT_EQ(Catalog({"--jobs", "4", "--data"}, four).exit, 0);
  EXPECT_EQ(Query(one, "SELECT * FROM files ORDER BY id"),
            Query(four, "SELECT * FROM files ORDER BY id"));
  EXPECT_EQ(Dump(one), Dump(four));
  const Outcome lines1 = Lasload({"catalog", root.string(), "--json-lines", "--jobs", "1"});
  const Outcome lines4 = Lasload({"catalog", root.string(), "--json-lines", "--jobs", "4"});
  ASSERT_EQ(lines1.exit, 0);
  EXPECT_EQ(lines1.out, lines4.out);
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = lines1.out.find('\n', at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 29u);
  EXPECT_EQ(nlohmann::json::parse(lines1.out.substr(0, lines1.out.find('\n')))["file"]["path"],
            Rel(root, "broken/empty.las"));

  // More jobs than cores or files load on as many as there are.
  const fs::path many = root / "many.sqlite";
  const Outcome crowd = Catalog({"--jobs", "50000", "--data"}, many);
  ASSERT_EQ(crowd.exit, 0) << crowd.err;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_NE(crowd.err.find("with " + std::to_string(std::min(cores, 29u)) + " jobs"),
            std::string::npos)
      << crowd.err;
  EXPECT_EQ(Dump(many), Dump(one));
}

// A file name that is not UTF-8 is taken as Latin-1 in the JSON lines, which all parse; the
// database keeps the name's own bytes, by which the next run finds the file unchanged.
TEST_F(Archive, ANameThatIsNotUtf8) {
  Write(root / "\xff\xe9.las", Las("WELL. X :\n", kData));
  const Outcome lines = Lasload({"catalog", root.string(), "--json-lines"});
  ASSERT_EQ(lines.exit, 0) << lines.err;
  std::vector<std::string> paths;
  std::istringstream in(lines.out);
  for (std::string line; std::getline(in, line);)
    paths.push_back(nlohmann::json::parse(line)["file"]["path"]);  // throws on bytes not UTF-8
  EXPECT_EQ(paths.size(), 30u);
  EXPECT_NE(std::find(paths.begin(), paths.end(), Rel(root, "\xc3\xbf\xc3\xa9.las")), paths.end());

  const fs::path db = root / "catalog.sqlite";
  ASSERT_EQ(Catalog({}, db).exit, 0);
  EXPECT_EQ(
      Query(db, "SELECT count(*) FROM files WHERE path = '" + Rel(root, "\xff\xe9.las") + "'"),
      std::vector<std::string>{"1"});
  const Outcome again = Catalog({}, db);
  EXPECT_NE(again.err.find("30 files found, 0 read"), std::string::npos) << again.err;
}

// Runs on one database take turns: one started while another has the database open waits,
// saying so, and two started together both end well with the database one run makes.
TEST_F(Archive, RunsOnOneDatabaseTakeTurns) {
  const fs::path fresh = root / "fresh.sqlite";
  ASSERT_EQ(Catalog({}, fresh).exit, 0);
  const fs::path held = root / "held.sqlite";
  auto other = std::make_unique<lasload_catalog::CatalogDb>();
  std::string error;
  ASSERT_TRUE(other->Open(held.string(), error)) << error;
  Outcome waited;
  std::thread run([&] { waited = Catalog({}, held); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(FilesIn(held), 0);
  other.reset();
  run.join();
  EXPECT_EQ(waited.exit, 0) << waited.err;
  EXPECT_NE(waited.err.find(held.string() + ": another catalog run has it open; waiting"),
            std::string::npos)
      << waited.err;
  EXPECT_EQ(Dump(held), Dump(fresh));

  for (int round = 0; round < 3; ++round) {
    const fs::path db = root / ("together" + std::to_string(round) + ".sqlite");
    Outcome first, second;
    std::thread a([&] { first = Catalog({"--jobs", "2"}, db); });
    std::thread b([&] { second = Catalog({"--jobs", "2"}, db); });
    a.join();
    b.join();
    EXPECT_EQ(first.exit, 0) << first.err;
    EXPECT_EQ(second.exit, 0) << second.err;
    EXPECT_EQ(Dump(db), Dump(fresh)) << round;
  }
}

TEST_F(Archive, AnUnreadableFolderIsReportedSkippedAndNotPruned) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  const fs::path db = root / "catalog.sqlite";
  ASSERT_EQ(Catalog({}, db).exit, 0);
  fs::permissions(root / "north/deep", fs::perms::none);
  const Outcome run = Catalog({"--prune"}, db);
  fs::permissions(root / "north/deep", fs::perms::owner_all);
  EXPECT_EQ(run.exit, 0);
  EXPECT_NE(run.err.find("north/deep: cannot read the folder"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("0 pruned, 1 folders unreadable"), std::string::npos) << run.err;
  EXPECT_EQ(Query(db, "SELECT count(*) FROM files"), std::vector<std::string>{"29"});
}

TEST(Catalog, MisuseAndMissingRoots) {
  EXPECT_EQ(Lasload({"catalog", "x"}).exit, 2);  // neither --db nor --json-lines
  EXPECT_EQ(Lasload({"catalog", "x", "--json-lines", "--answer", "ask"}).exit, 2);
  // Counts below 1 or not whole say so in words.
  for (const auto& [option, value, says] :
       {std::tuple{"--jobs", "0", "must be at least 1, not 0"},
        std::tuple{"--batch", "-3", "must be at least 1, not -3"},
        std::tuple{"--jobs", "1.5", "must be a whole number of at least 1, not 1.5"}}) {
    const Outcome misuse = Lasload({"catalog", "x", "--json-lines", option, value});
    EXPECT_EQ(misuse.exit, 2);
    EXPECT_EQ(misuse.err.substr(0, misuse.err.find('\n')), std::string(option) + ": " + says);
  }
  const Outcome missing = Lasload({"catalog", MissingPath(), "--json-lines"});
  EXPECT_EQ(missing.exit, 3);
  EXPECT_EQ(missing.out, "");
}

// Records would destroy a file they were written over that the run reads or writes: an OUT that
// is the database (or one of its journal files) or a file of the archive, by whatever name
// reaches it, is refused before the run starts, a usage error that says what OUT is, with the
// database and the archive as they were (a database not yet made is not made).
TEST_F(Archive, RecordsAreRefusedOverTheDatabaseOrAFileTheRunReads) {
  const fs::path db = root / "catalog.sqlite";
  ASSERT_EQ(Catalog({}, db).exit, 0);
  const std::string well = Rel(root, "north/well11.las");
  fs::create_hard_link(well, root / "hard.txt");
  fs::create_symlink(db, root / "db-link");
  const std::string dbBytes = Bytes(db), wellBytes = Bytes(well);
  const std::string isDb = "it is the database " + db.string();
  const std::string isRead = "it is " + well + ", which the run reads";
  const std::pair<std::string, std::string> cases[] = {
      {db.string(), isDb},
      {(root / "db-link").string(), isDb},
      {(root / "." / "catalog.sqlite").string(), isDb},
      {db.string() + "-wal", "it is " + db.string() + "-wal, a file of the database"},
      {db.string() + "-shm", "it is " + db.string() + "-shm, a file of the database"},
      {well, isRead},
      {Rel(root, "north/deep/../well11.las"), isRead},
      {(root / "hard.txt").string(), isRead},
      {Rel(root, "north"), "it is a folder"},
  };
  for (const auto& [out, says] : cases) {
    const Outcome run = Catalog({"--records", out}, db);
    EXPECT_EQ(run.exit, 2) << out;
    EXPECT_EQ(run.err, "lasload: catalog: cannot write the records to " + out + ": " + says + "\n");
    EXPECT_EQ(Bytes(db), dbBytes) << out;
    EXPECT_EQ(Bytes(well), wellBytes) << out;
  }
  const fs::path fresh = root / "fresh.sqlite";
  EXPECT_EQ(Catalog({"--records", fresh.string()}, fresh).exit, 2);
  EXPECT_FALSE(fs::exists(fresh));
  const Outcome both = Lasload({"catalog", root.string(), "--json-lines", "--records", "-"});
  EXPECT_EQ(both.exit, 2);
  EXPECT_EQ(both.out, "");
  EXPECT_NE(both.err.find("both write standard output"), std::string::npos) << both.err;
}

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The records replace OUT whole once the run is done: a run interrupted midway leaves OUT as it
// was and nothing beside it; `-` is standard output.
TEST_F(Archive, RecordsReplaceTheirFileWholeOrNotAtAll) {
  const fs::path out = root / "out" / "records.jsonl";
  Write(out, "earlier records\n");
  const fs::path db = root / "catalog.sqlite";
  const auto sigio = std::signal(SIGIO, SIG_IGN);
  {
    Lease lease(root / "north/synonyms.las");
    if (!lease.Taken()) GTEST_SKIP() << "no file leases here: " << std::strerror(errno);
    const pid_t pid = Start(
        {"catalog", root.string(), "--db", db.string(), "--jobs", "1", "--records", out.string()});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(Await([&] { return lease.Broken(); }));
    ::kill(pid, SIGINT);
    EXPECT_EQ(lasload_test::AwaitExit(pid, 30), 128 + SIGINT);
  }
  std::signal(SIGIO, sigio);
  EXPECT_EQ(Bytes(out), "earlier records\n");
  EXPECT_EQ(Names(out.parent_path()), std::vector<std::string>{"records.jsonl"});

  const Outcome run = Catalog({"--records", out.string()}, db);
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(Names(out.parent_path()), std::vector<std::string>{"records.jsonl"});
  const Outcome piped = Catalog({"--records", "-"}, root / "other.sqlite");
  ASSERT_EQ(piped.exit, 0) << piped.err;
  EXPECT_EQ(piped.out, Bytes(out));
  std::istringstream lines(piped.out);
  std::size_t n = 0;
  for (std::string line; std::getline(lines, line); ++n)
    EXPECT_TRUE(nlohmann::json::parse(line).contains("Source")) << line;
  EXPECT_EQ(n, 29u);
}

}  // namespace
