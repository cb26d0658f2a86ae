#include "tools/CommandCatalog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "catalog/CatalogDb.h"
#include "catalog/CatalogEncoding.h"
#include "catalog/CatalogRecords.h"
#include "catalog/CatalogRows.h"
#include "catalog/CatalogWalk.h"
#include "host/LoadFile.h"
#include "platform/CException.h"
#include "tools/WriteOutput.h"

namespace lasload_tool {

namespace {

using Clock = std::chrono::steady_clock;
// What a worker gives the writer for one file: its rows encoded, or its JSON line.
struct Done {
  std::string bytes;
  std::string record;  // with records asked for, the file's record line
  bool loaded = false;
  std::exception_ptr failure;  // what a worker's load threw (out of memory), thrown by Take
};

// Loads the files to load on the workers and hands their rows to the writer in order. The
// workers build and encode the rows, so the writer only writes; with one job there are no
// workers and the writer loads each file itself. A worker
// runs at most a window of files ahead of the writer, so that memory stays bounded however far
// the writer falls behind.
class Pipeline {
 public:
  Pipeline(const std::vector<std::string>& files, const lasload_catalog::CatalogOptions& options,
           int jobs, bool jsonLines, bool records)
      : m_files(files), m_options(options), m_jsonLines(jsonLines), m_records(records) {
    m_window = 256 + 64 * static_cast<std::size_t>(jobs);
    // One job loads on the writer's own thread, between writes. A thread the system will not
    // start leaves the run to those that did, or to the writer alone.
    if (jobs > 1) {
      try {
        for (int j = 0; j < jobs; ++j) m_threads.emplace_back([this] { Work(); });
      } catch (const std::system_error& e) {
        m_startError = e.what();
      }
    }
  }
  ~Pipeline() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_space.notify_all();
    for (std::thread& thread : m_threads) thread.join();
  }

  // The threads that load, at least the writer's own; why fewer started than asked, if so.
  int Jobs() const { return std::max(1, static_cast<int>(m_threads.size())); }
  const std::string& StartError() const { return m_startError; }

  // The rows of file i, once loaded; files are taken in order 0, 1, 2...
  Done Take(std::size_t i) {
    if (m_threads.empty()) return Load(i);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_done.count(i) == 0) {
      m_wanted = i;
      m_ready.wait(lock, [&] { return m_done.count(i) != 0; });
      m_wanted = kNone;
    }
    Done done = std::move(m_done[i]);
    m_done.erase(i);
    if (done.failure) std::rethrow_exception(done.failure);
    m_taken = i + 1;
    // Workers that wait at the edge of the window are woken once a quarter of it is free, not
    // for every file taken: waking them all is a system call that would cost the writer more
    // than the write.
    const bool wake = m_sleeping > 0 && m_taken + m_window - m_next >= m_window / 4;
    lock.unlock();
    if (wake) m_space.notify_all();
    return done;
  }

 private:
  Done Load(std::size_t i) const {
    const lasload_catalog::FileRows rows = lasload_catalog::BuildRows(m_files[i], m_options);
    return Done{m_jsonLines ? lasload_catalog::JsonLine(rows) : lasload_catalog::Encode(rows),
                m_records ? lasload_catalog::RecordLine(rows) : std::string(),
                std::get<std::string>(rows.file[lasload_catalog::kStatus]) == "loaded", nullptr};
  }

  void Work() {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_sleeping;
        m_space.wait(lock, [&] {
          return m_stop || m_next >= m_files.size() || m_next < m_taken + m_window;
        });
        --m_sleeping;
        if (m_stop || m_next >= m_files.size()) return;
        i = m_next++;
      }
      // Thrown on to the writer, whose caller says what it was, rather than ending the process.
      Done done;
      try {
        done = Load(i);
      } catch (...) {
        done.failure = std::current_exception();
      }
      bool wanted;
      {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done.emplace(i, std::move(done));
        wanted = i == m_wanted;
      }
      if (wanted) m_ready.notify_one();  // only the writer waits, and for one file
    }
  }

  const std::vector<std::string>& m_files;
  const lasload_catalog::CatalogOptions& m_options;
  std::mutex m_mutex;
  std::condition_variable m_ready, m_space;
  const bool m_jsonLines;
  const bool m_records;
  std::map<std::size_t, Done> m_done;
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t m_next = 0, m_taken = 0, m_window = 0;
  std::size_t m_wanted = kNone;  // the file the writer waits for
  int m_sleeping = 0;            // workers waiting for room in the window
  bool m_stop = false;
  std::string m_startError;
  std::vector<std::thread> m_threads;
};

// The progress line on a terminal, redrawn a few times a second.
class Progress {
 public:
  explicit Progress(std::size_t found) : m_found(found), m_on(::isatty(STDERR_FILENO)) {}
  void Show(std::size_t done, std::size_t loaded, std::size_t bad, bool last = false) {
    if (!m_on) return;
    const Clock::time_point now = Clock::now();
    if (!last && now - m_shown < std::chrono::milliseconds(200)) return;
    m_shown = now;
    std::fprintf(stderr, "\r%zu of %zu files, %.0f files/s, %zu did not load\x1b[K", done, m_found,
                 loaded / std::max(Seconds(now), 1e-3), bad);
    if (last) std::fputc('\n', stderr);
  }
  double Seconds(Clock::time_point now = Clock::now()) const {
    return std::chrono::duration<double>(now - m_start).count();
  }

 private:
  std::size_t m_found;
  bool m_on;
  Clock::time_point m_start = Clock::now(), m_shown;
};

ExitCode Fail(const std::string& what) {
  std::fprintf(stderr, "lasload: catalog: %s\n", what.c_str());
  return ExitCode::File;
}

// The run's options from the command's; none, said on standard error, when the command's
// cannot be the catalog's.
std::optional<lasload_catalog::CatalogOptions> OptionsOf(const CommonOptions& common,
                                                         const CatalogArgs& args) {
  // No terminal to ask on: the default policy, or the one given, if it answers by itself.
  const std::optional<lasload::AnswerPolicy> answers =
      common.answer.empty() ? lasload::AnswerPolicy::No : lasload::ParseAnswerPolicy(common.answer);
  if (!answers) {
    std::fprintf(stderr, "lasload: catalog runs unattended: --answer yes or no\n");
    return std::nullopt;
  }
  lasload_catalog::CatalogOptions options;
  options.profile = common.profile;
  options.answer = lasload::AnswerPolicyName(*answers);
  options.format = common.format;
  options.data = args.data;
  options.check = args.check;
  if (const std::string wrong = lasload_catalog::OptionsError(options); !wrong.empty()) {
    std::fprintf(stderr, "lasload: catalog: %s\n", wrong.c_str());
    return std::nullopt;
  }
  return options;
}

// The files whose rows the database lacks or holds from another version of them.
std::vector<std::string> StaleFiles(lasload_catalog::CatalogDb& db,
                                    const std::vector<std::string>& files,
                                    const lasload_catalog::CatalogOptions& options) {
  const std::vector<bool> stale = db.Stale(files, options);
  std::vector<std::string> toLoad;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (stale[i]) toLoad.push_back(files[i]);
  }
  return toLoad;
}

// The threads to load on: those asked for (else one a core), never more than the cores, which
// more would only make wait on each other, nor than the files.
int JobsFor(int asked, std::size_t files) {
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int jobs = asked > 0 ? std::min(asked, cores) : cores;
  return static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(jobs), std::max<std::size_t>(files, 1)));
}

// A file as the system knows it: by device and inode where it exists, else by its path made
// absolute and normal (links resolved as far as it exists), which is where it would be made.
struct FileKey {
  bool exists = false;
  bool folder = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;
};

FileKey KeyOf(const std::string& path) {
  FileKey key;
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) {
    key.exists = true;
    key.folder = S_ISDIR(info.st_mode);
    key.device = info.st_dev;
    key.inode = info.st_ino;
    return key;
  }
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) absolute = path;
  const std::filesystem::path normal = std::filesystem::weakly_canonical(absolute, ec);
  key.path = (ec ? absolute.lexically_normal() : normal).string();
  return key;
}

bool SameFile(const FileKey& a, const FileKey& b) {
  if (a.exists != b.exists) return false;
  return a.exists ? a.device == b.device && a.inode == b.inode : a.path == b.path;
}

// Why the records cannot go to OUT, or nothing: written over the database, one of its journal
// files or a file the run reads, by whatever name, they would destroy it.
std::string RecordsRefusal(const CatalogArgs& args, const std::vector<std::string>& files) {
  const FileKey out = KeyOf(args.records);
  if (out.folder) return "it is a folder";
  if (!args.db.empty()) {
    if (SameFile(out, KeyOf(args.db))) return "it is the database " + args.db;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      const std::string companion = args.db + suffix;
      if (SameFile(out, KeyOf(companion))) return "it is " + companion + ", a file of the database";
    }
  }
  // A file that does not exist is none of those the walk found.
  if (out.exists) {
    for (const std::string& file : files) {
      if (SameFile(out, KeyOf(file))) return "it is " + file + ", which the run reads";
    }
  }
  return std::string();
}

// One record line; a write that fails (a full disk) ends the run, the records not put in place.
void WriteRecord(std::FILE* out, const std::string& record) {
  errno = 0;
  if (std::fwrite(record.data(), 1, record.size(), out) != record.size()) {
    const int error = errno ? errno : EIO;
    throw CFileException(CFileException::OsErrorToCause(error), error);
  }
}

// What the summary line says of a run.
struct Totals {
  std::size_t read = 0, bad = 0, unchanged = 0;
  int pruned = 0;
  int jobs = 1;
  double seconds = 0;
};

// The run on the files walked: the database (or the JSON lines) written, and with records each
// file's record line to the stream given. Ok, or File once it has said what failed.
ExitCode Catalogue(const CatalogArgs& args, const lasload_catalog::CatalogOptions& options,
                   const lasload_catalog::WalkResult& walk, std::FILE* records, Totals& totals) {
  lasload_catalog::CatalogDb db;
  std::string error;
  std::vector<std::string> toLoad = walk.files;
  if (!args.jsonLines) {
    const auto waiting = [&] {
      std::fprintf(stderr, "lasload: catalog: %s: another catalog run has it open; waiting\n",
                   args.db.c_str());
    };
    if (!db.Open(args.db, error, waiting)) return Fail(args.db + ": " + error);
    db.SetBatch(args.batch);
    // A record is made from a load: with records asked for, every file is one.
    if (!records) toLoad = StaleFiles(db, walk.files, options);
  }

  Progress progress(walk.files.size());
  totals.read = toLoad.size();
  totals.unchanged = walk.files.size() - toLoad.size();
  {
    Pipeline pipeline(toLoad, options, JobsFor(args.jobs, toLoad.size()), args.jsonLines,
                      records != nullptr);
    totals.jobs = pipeline.Jobs();
    if (!pipeline.StartError().empty())
      std::fprintf(stderr, "lasload: catalog: cannot start more threads (%s); going on with %d\n",
                   pipeline.StartError().c_str(), totals.jobs);
    for (std::size_t i = 0; i < toLoad.size(); ++i) {
      const Done done = pipeline.Take(i);
      if (!done.loaded) ++totals.bad;
      if (args.jsonLines) {
        if (std::fwrite(done.bytes.data(), 1, done.bytes.size(), stdout) != done.bytes.size())
          return Fail("cannot write to standard output");
      } else {
        bool loaded = false;
        if (!db.Write(done.bytes, loaded, error)) return Fail(args.db + ": " + error);
      }
      if (records) WriteRecord(records, done.record);
      progress.Show(totals.unchanged + i + 1, i + 1, totals.bad);
    }
  }
  if (!args.jsonLines) {
    if (args.prune &&
        (totals.pruned = db.Prune(args.paths, walk.files, walk.unreadable, error)) < 0)
      return Fail(args.db + ": " + error);
    if (!db.Commit(error)) return Fail(args.db + ": " + error);
  } else if (std::fflush(stdout) != 0) {
    return Fail("cannot write to standard output");
  }
  progress.Show(walk.files.size(), toLoad.size(), totals.bad, true);
  totals.seconds = progress.Seconds();
  return ExitCode::Ok;
}

}  // namespace

ExitCode RunCatalog(const CommonOptions& common, const CatalogArgs& args) {
  if (args.db.empty() == !args.jsonLines) {
    std::fprintf(stderr, "lasload: catalog wants either --db FILE or --json-lines\n");
    return ExitCode::Usage;
  }
  const std::optional<lasload_catalog::CatalogOptions> options = OptionsOf(common, args);
  if (!options) return ExitCode::Usage;
  if (args.jsonLines && IsStandardOutput(args.records)) {
    std::fprintf(stderr,
                 "lasload: catalog: --records - and --json-lines would both write standard "
                 "output\n");
    return ExitCode::Usage;
  }

  const lasload_catalog::WalkResult walk = lasload_catalog::Walk(args.paths);
  for (const std::string& problem : walk.problems)
    std::fprintf(stderr, "lasload: catalog: %s\n", problem.c_str());

  Totals totals;
  ExitCode ran;
  if (args.records.empty()) {
    ran = Catalogue(args, *options, walk, nullptr, totals);
  } else {
    if (const std::string why = RecordsRefusal(args, walk.files); !why.empty()) {
      std::fprintf(stderr, "lasload: catalog: cannot write the records to %s: %s\n",
                   args.records.c_str(), why.c_str());
      return ExitCode::Usage;
    }
    // The records replace their file once the run is done; an interrupted or failed run leaves
    // it as it was.
    ran = WriteOutputIfOk(args.records, [&](OutputTarget& out) {
      return Catalogue(args, *options, walk, out.Stream(), totals);
    });
  }
  if (ran != ExitCode::Ok) return ran;
  std::fprintf(stderr,
               "lasload catalog: %zu files found, %zu read (%zu did not load), %zu unchanged, "
               "%d pruned, %zu folders unreadable; %.2f s, %.0f files/s with %d jobs\n",
               walk.files.size(), totals.read, totals.bad, totals.unchanged, totals.pruned,
               walk.unreadable.size(), totals.seconds, totals.read / std::max(totals.seconds, 1e-3),
               totals.jobs);
  return walk.rootMissing ? ExitCode::File : ExitCode::Ok;
}

}  // namespace lasload_tool
