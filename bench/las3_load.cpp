// The LAS 3.0 reader beside the LAS 2.0 reader on the same data: a generated comma-delimited
// LAS 3.0 log of 8 number columns (about 100 MB), read with las3::ReadFile, and the same samples
// as a LAS 2.0 file, read with HuxReaderLAS Open + Load into a well. Aim: the LAS 3.0 read within
// 1.25 times the LAS 2.0 read's time.
//
// Each run is a child process of its own, pinned to one processor (the last one this process
// may use, or --cpu N); the two readers alternate and the median CPU time (user + system) of the
// repetitions counts, the elapsed median shown beside it.
//
//   las3_load [--rows N] [--repeat R] [--cpu N]
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "las3/Las3Reader.h"
#include "platform/MessageBox.h"
#include "reader/HuxReaderLAS.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// Both input files are written once, then each repetition forks one child per reader, and the
// child sends a Result back to the parent through a pipe. The parent checks every row count
// against the rows written before it compares medians, so a fast but incomplete read cannot pass.
// AppendFixed4, Header and WriteFile make the input; Timed runs inside the child that Measure
// starts.
constexpr int kColumns = 8;
constexpr double kAim = 1.25;

// Appends v / 10000 with four decimals.
void AppendFixed4(std::string& out, long long v) {
  // The sign goes out first because v / 10000 drops it for small values: -5000 becomes "-" and
  // then "0.5000".
  if (v < 0) {
    out += '-';
    v = -v;
  }
  const std::string whole = std::to_string(v / 10000);
  char fraction[8];
  // Zero padding keeps the place value: 10001250 gives "1000" and ".1250", and a remainder of 5
  // gives ".0005".
  std::snprintf(fraction, sizeof fraction, ".%04d", static_cast<int>(v % 10000));
  out += whole;
  out += fraction;
}

// The header of either version; the rows follow, delimited by delimiter.
std::string Header(bool las3, int rows) {
  std::string text = las3 ? "~Version\nVERS. 3.0 : LAS 3.0\nWRAP. NO : one line a row\n"
                            "DLM . COMMA : delimiter\n"
                          : "~Version\nVERS. 2.0 : LAS 2.0\nWRAP. NO : one line a row\n";
  text += "~Well\nSTRT.M 1000.0000 : start\nSTOP.M ";
  // Depths count in units of 0.0001, so 1250 is the 0.1250 step and three rows stop at 10002500,
  // written 1000.2500. The LL keeps the product from overflowing int at about 1.7 million rows and
  // more.
  AppendFixed4(text, 10000000 + 1250LL * (rows - 1));
  text += " : stop\nSTEP.M 0.1250 : step\nNULL. -999.25 : null\nWELL. BENCH 3 : well\n";
  text += las3 ? "~Log_Definition\n" : "~Curve\n";
  text += "DEPT.M : depth {F}\n";
  // Starts at 1 because DEPT is column 0; both loaders expect kColumns columns in all.
  for (int c = 1; c < kColumns; ++c) text += "C" + std::to_string(c) + ".UNIT : curve {F}\n";
  text += las3 ? "~Log_Data | Log_Definition\n" : "~A\n";
  return text;
}

std::size_t WriteFile(const std::string& path, bool las3, int rows) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(2);
  }
  std::string text = Header(las3, rows);
  // Either delimiter is one character, so the two data sections have the same length.
  const char delimiter = las3 ? ',' : ' ';
  std::size_t size = 0;
  // The fixed seed gives both files the same samples, which the comparison depends on.
  unsigned seed = 12345;
  for (int r = 0; r < rows; ++r) {
    AppendFixed4(text, 10000000 + 1250LL * r);
    for (int c = 1; c < kColumns; ++c) {
      seed = seed * 1103515245u + 12345u;
      text += delimiter;
      // The shift leaves 24 bits of the seed, so values run from -500.0000 to 1177.7215 and none
      // equals the null value -999.25.
      AppendFixed4(text, -5000000 + static_cast<long long>((seed >> 8) % 50000000));
    }
    text += '\n';
    // Flushing at about 1 MiB bounds the memory used, whatever the row count. The first flush also
    // carries the header.
    if (text.size() > (1u << 20)) {
      size += std::fwrite(text.data(), 1, text.size(), f);
      text.clear();
    }
  }
  size += std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return size;
}

// Crosses the pipe as raw bytes, so it must stay trivially copyable: no strings or pointers.
struct Result {
  double elapsed;
  double cpu;
  long checksum;  // rows read
};

double CpuNow() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The load's local objects are destroyed before it returns, so freeing the well or document counts
// in the time.
template <class Load>
Result Timed(Load load) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuNow();
  const long checksum = load();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          CpuNow() - cpuStart, checksum};
}

long LoadLas2(const std::string& path) {
  // Any message box gets its default answer, so a run never waits for a user.
  SetMessageBoxHandler([](const CMessageBoxRequest& r) { return DefaultAnswer(r.style); });
  HuxReaderLAS reader;
  reader.Open(path.c_str(), CFile::modeRead);
  HuxDekWell well;
  reader.Load(well);
  // A wrong curve count gives -1, which can't equal rows since main requires at least 1.
  return well.GetNumCurves() == kColumns ? well.GetCurveAt(0)->GetNumSamples() : -1;
}

long LoadLas3(const std::string& path) {
  const las3::Document doc = las3::ReadFile(path);
  const las3::DataSet* log = doc.FirstLog();
  // Stricter than the LAS 2.0 check: a single message in the document also makes the run count as
  // failed.
  return log && log->NumFileColumns() == kColumns && doc.messages.empty() ? log->rows : -1;
}

// Runs load in a child pinned to cpu; returns its times.
template <class Load>
Result Measure(int cpu, Load load) {
  int fds[2];
  if (::pipe(fds) != 0) std::exit(2);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    // Pinning comes before Timed, so the load runs wholly on the chosen processor.
    if (::sched_setaffinity(0, sizeof set, &set) != 0) ::_exit(4);
    const Result r = Timed(load);
    if (::write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  Result r{0, 0, 0};
  // A child that fails before writing closes its end of the pipe, so this read returns 0 bytes
  // instead of blocking.
  const bool ok = ::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a measured run failed\n");
    std::exit(2);
  }
  return r;
}

// Takes a copy to sort, and needs at least one value. Nine runs give v[4]; four give the mean of
// v[1] and v[2].
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int LastAllowedCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
    if (CPU_ISSET(cpu, &set)) return cpu;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 1250000;
  int repeat = 9;
  int cpu = LastAllowedCpu();
  // Options come in pairs; a last option without its value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rows") == 0) rows = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--cpu") == 0) cpu = std::atoi(argv[i + 1]);
  }
  // Text that is no number reads as 0 through atoi and is refused here too.
  if (rows < 1 || repeat < 1) return 2;
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = tmp && *tmp ? tmp : "/tmp";
  const std::string path3 = dir + "/las3_load_" + std::to_string(::getpid()) + "_3.las";
  const std::string path2 = dir + "/las3_load_" + std::to_string(::getpid()) + "_2.las";
  const double mb3 = static_cast<double>(WriteFile(path3, true, rows)) / 1e6;
  const double mb2 = static_cast<double>(WriteFile(path2, false, rows)) / 1e6;

  std::vector<double> cpu2, cpu3, elapsed2, elapsed3;
  bool ok = true;
  for (int r = 0; r < repeat; ++r) {
    const Result a = Measure(cpu, [&] { return LoadLas2(path2); });
    const Result b = Measure(cpu, [&] { return LoadLas3(path3); });
    // One wrong count in any repetition fails the whole run, but only after both files have been
    // removed.
    ok = ok && a.checksum == rows && b.checksum == rows;
    cpu2.push_back(a.cpu);
    elapsed2.push_back(a.elapsed);
    cpu3.push_back(b.cpu);
    elapsed3.push_back(b.elapsed);
  }
  std::remove(path3.c_str());
  std::remove(path2.c_str());
  if (!ok) {
    std::fprintf(stderr, "a reader did not read %d rows\n", rows);
    return 1;
  }
  const double t2 = Median(cpu2);
  const double t3 = Median(cpu3);
  std::printf("rows %d, %d columns, cpu %d, %ld processors, medians of %d\n", rows, kColumns, cpu,
              ::sysconf(_SC_NPROCESSORS_ONLN), repeat);
  std::printf("LAS 2.0 %.1f MB: %.3f s CPU (%.3f s elapsed)\n", mb2, t2, Median(elapsed2));
  // The MB/s figure divides by CPU time, not elapsed time.
  std::printf("LAS 3.0 %.1f MB: %.3f s CPU (%.3f s elapsed), %.0f MB/s\n", mb3, t3,
              Median(elapsed3), mb3 / t3);
  std::printf("ratio %.2f (aim at most %.2f): %s\n", t3 / t2, kAim,
              t3 / t2 <= kAim ? "met" : "MISSED");
  // Exit status 1 means a missed aim or a wrong row count; 2 means bad arguments or a failed run.
  return t3 / t2 <= kAim ? 0 : 1;
}
