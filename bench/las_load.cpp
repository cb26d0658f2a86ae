// End-to-end LAS loading: Open + Load of synthetic LAS 2.0 files into a well, timed beside a
// floor on the same file in the same run, with the peak memory of each.
//
// Files (written to the temporary folder, removed at exit), 4-decimal values:
//   unwrapped-8   8 curves, one sample a line, LF (about 78 MB at 1,000,000 samples)
//   unwrapped-20  20 curves, lines under 255 characters
//   wrapped-40    40 curves, WRAP YES: the depth alone, then lines of 8 values
//   crlf-8        unwrapped-8 with CR LF line ends
// The floor reads the whole file with one read, finds each line with memchr, splits at blanks,
// tabs and carriage returns, parses each token with ParseDouble and appends it as a float to a
// per-column vector: the least a loader of this format can do with the same parser.
//
// Every run happens in a child process of its own, so that its peak resident size (ru_maxrss)
// is its own; readers and floors alternate, and the best time of the repetitions is reported.
// Times are the process's CPU time (user and system) over the measured part, which other work
// on a shared machine disturbs far less than the elapsed time; the elapsed time is shown too.
//
// The reading profiles standard and lenient are timed on unwrapped-8 beside the default, and must
// stay within 10% of its time. unwrapped-8 is also loaded on 2 and 4 threads (ReadSettings
// threads), timed by the elapsed time against the floor's: at least 1.8 and 3 times as fast.
//
//   las_load [--samples N] [--repeat R] [--file NAME]   (NAME: one file beside unwrapped-8)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "reader/HuxReaderLAS.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// The layout of one synthetic file: its name in the table, its curves and samples, its lines.
struct FileShape {
  const char* name;
  int curves;
  int samples;
  bool wrapped;
  bool crlf;
};

// Appends v / 10000 with four decimals.
void AppendFixed4(std::string& out, long long v) {
  if (v < 0) {
    out += '-';
    v = -v;
  }
  char digits[24];
  int n = 0;
  long long whole = v / 10000;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole);
  while (n) out += digits[--n];
  out += '.';
  const int fraction = static_cast<int>(v % 10000);
  for (int d = 1000; d; d /= 10) out += static_cast<char>('0' + fraction / d % 10);
}

// Writes a file of that shape; returns its size in bytes.
std::size_t WriteFile(const std::string& path, const FileShape& shape) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(2);
  }
  const char* eol = shape.crlf ? "\r\n" : "\n";
  const long long stepUnits = 1250;  // 0.125, exact in binary
  std::string text = std::string("~VERSION INFORMATION") + eol +
                     "VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0" + eol + "WRAP.   " +
                     (shape.wrapped ? "YES" : "NO") + " : LINE LAYOUT" + eol + "~WELL INFORMATION" +
                     eol + "STRT.M  1000.0000 : START DEPTH" + eol;
  text += "STOP.M  ";
  AppendFixed4(text, 10000000 + stepUnits * (shape.samples - 1));
  text += std::string(" : STOP DEPTH") + eol + "STEP.M  0.1250 : STEP" + eol +
          "NULL.   -999.25 : NULL VALUE" + eol + "WELL.   BENCH 1 : WELL" + eol +
          "~CURVE INFORMATION" + eol + "DEPT.M  : DEPTH" + eol;
  for (int c = 1; c < shape.curves; ++c) text += "C" + std::to_string(c) + ".UNIT  : CURVE" + eol;
  text += std::string("~A") + eol;

  std::size_t size = 0;
  unsigned seed = 12345;
  for (int s = 0; s < shape.samples; ++s) {
    AppendFixed4(text, 10000000 + stepUnits * s);
    for (int c = 1; c < shape.curves; ++c) {
      seed = seed * 1103515245u + 12345u;
      const bool lineStart = shape.wrapped && (c - 1) % 8 == 0;
      text += lineStart ? eol : " ";
      AppendFixed4(text, -5000000 + static_cast<long long>((seed >> 8) % 50000000));
    }
    text += eol;
    if (text.size() > (1u << 20)) {
      size += std::fwrite(text.data(), 1, text.size(), f);
      text.clear();
    }
  }
  size += std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return size;
}

// What a run reports to the parent.
struct Result {
  double seconds;     // elapsed
  double cpuSeconds;  // user + system
  long checksum;      // sanity: samples seen, boxes shown
};

// Elapsed and CPU time from construction on.
class Stopwatch {
 public:
  Stopwatch() : m_start(std::chrono::steady_clock::now()), m_cpuStart(CpuNow()) {}
  Result Stop(long checksum) const {
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(),
            CpuNow() - m_cpuStart, checksum};
  }

 private:
  static double CpuNow() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  }
  std::chrono::steady_clock::time_point m_start;
  double m_cpuStart;
};

Result RunReader(const std::string& path, const FileShape& shape,
                 const ReadSettings& settings = ReadSettings()) {
  long boxes = 0;
  SetMessageBoxHandler([&boxes](const CMessageBoxRequest& r) {
    ++boxes;
    return DefaultAnswer(r.style);
  });
  const Stopwatch watch;
  HuxReaderLAS reader;
  reader.SetReadSettings(settings);
  reader.Open(path.c_str(), CFile::modeRead);
  HuxDekWell well;
  reader.Load(well);
  const Result times = watch.Stop(0);
  // A profile's notices are not the questions counted below.
  if (settings != ReadSettings()) boxes = 0;
  long samples = well.GetNumCurves() == shape.curves ? well.GetCurveAt(0)->GetNumSamples() : -1;
  if (samples > 0 && well.GetCurveAt(shape.curves - 1)->GetDataPointer()[samples - 1] == -999.25f)
    samples = -2;
  return {times.seconds, times.cpuSeconds, boxes ? -1000 - boxes : samples};
}

Result RunFloor(const std::string& path, const FileShape& shape) {
  const Stopwatch watch;
  const int fd = ::open(path.c_str(), O_RDONLY);
  struct stat st {};
  ::fstat(fd, &st);
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  std::unique_ptr<char[]> bytes(new char[size + 1]);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes.get() + got, size - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  char* p = bytes.get();
  char* const end = p + got;
  *end = '\0';
  p = static_cast<char*>(std::memchr(std::strstr(p, "~A"), '\n', got)) + 1;

  std::vector<std::vector<float>> columns(static_cast<std::size_t>(shape.curves));
  for (auto& column : columns) column.reserve(static_cast<std::size_t>(shape.samples));
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  std::size_t column = 0;
  while (p < end) {
    char* eol = static_cast<char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!eol) eol = end;
    *eol = '\0';
    char* q = p;
    while (q < eol) {
      while (q < eol && isBlank(*q)) ++q;
      if (q == eol) break;
      char* const token = q;
      while (q < eol && !isBlank(*q)) ++q;
      *q++ = '\0';
      double value = 0;
      ParseDouble(value, token);
      columns[column].push_back(static_cast<float>(value));
      if (++column == columns.size()) column = 0;
    }
    p = eol + 1;
  }
  return watch.Stop(static_cast<long>(columns.back().size()));
}

struct Measured {
  double best = 1e30;  // CPU seconds
  double bestElapsed = 1e30;
  long maxRssKb = 0;
  long checksum = 0;
};

// Runs one measurement in a child and folds its time and peak memory into m.
template <class Run>
void Measure(Measured& m, Run run) {
  int fds[2];
  if (::pipe(fds) != 0) std::exit(2);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const Result r = run();
    if (::write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  Result r{0, 0, 0};
  const bool ok = ::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
  ::close(fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a measured run failed\n");
    std::exit(2);
  }
  m.best = std::min(m.best, r.cpuSeconds);
  m.bestElapsed = std::min(m.bestElapsed, r.seconds);
  m.maxRssKb = std::max(m.maxRssKb, static_cast<long>(usage.ru_maxrss));
  m.checksum = r.checksum;
}

std::string TempDir() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

struct Args {
  int samples = 1000000;
  int repeat = 5;
  const char* only = nullptr;  // the one file measured beside unwrapped-8
};

bool ParseArgs(int argc, char** argv, Args& args) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--samples") == 0) args.samples = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--repeat") == 0) args.repeat = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--file") == 0) args.only = argv[i + 1];
  }
  return args.samples >= 1 && args.repeat >= 1;
}

// The thread counts unwrapped-8 is loaded on, and the speed over the floor's each must reach.
constexpr int kThreadRuns = 2;
constexpr int kThreadCounts[kThreadRuns] = {2, 4};
constexpr double kThreadAims[kThreadRuns] = {1.8, 3.0};
// A reading profile may take this much of the default's time.
constexpr double kProfileAim = 1.1;

// Peak memory allowed: the file, one float copy of its values and 16 MiB.
double LimitMb(double fileMb, const FileShape& shape) {
  return fileMb + 4.0 * shape.curves * shape.samples / 1e6 + 16.777216;
}

// The runs of one file; the profiles and threads only on unwrapped-8.
struct Runs {
  Measured reader;
  Measured floor;
  Measured standard;
  Measured lenient;
  Measured threaded[kThreadRuns];
};

void MeasureFile(const std::string& path, const FileShape& shape, int repeat, bool profiles,
                 Runs& runs) {
  for (int r = 0; r < repeat; ++r) {
    Measure(runs.reader, [&] { return RunReader(path, shape); });
    Measure(runs.floor, [&] { return RunFloor(path, shape); });
    if (!profiles) continue;
    Measure(runs.standard, [&] { return RunReader(path, shape, ReadSettings::Standard()); });
    Measure(runs.lenient, [&] { return RunReader(path, shape, ReadSettings::Lenient()); });
    for (int t = 0; t < kThreadRuns; ++t) {
      ReadSettings settings;
      settings.threads = kThreadCounts[t];
      Measure(runs.threaded[t], [&] { return RunReader(path, shape, settings); });
    }
  }
}

// What the table's last lines say, and whether every target was met.
struct Summary {
  double referenceNsPerByte = 0;    // unwrapped-8, the first file
  double profileTimes[2] = {0, 0};  // standard's and lenient's time / the default's
  char threadLines[kThreadRuns][160] = {"", ""};
  bool pass = true;
};

// The profiles' and the threads' runs of unwrapped-8; false when one loaded the wrong samples.
bool JudgeProfiles(const FileShape& shape, double mb, const Runs& runs, Summary& summary) {
  if (runs.standard.checksum != shape.samples || runs.lenient.checksum != shape.samples) {
    std::fprintf(stderr, "%s: the profiles loaded %ld and %ld samples\n", shape.name,
                 runs.standard.checksum, runs.lenient.checksum);
    return false;
  }
  for (int t = 0; t < kThreadRuns; ++t) {
    const Measured& threaded = runs.threaded[t];
    if (threaded.checksum != shape.samples) {
      std::fprintf(stderr, "%s: %d threads loaded %ld samples\n", shape.name, kThreadCounts[t],
                   threaded.checksum);
      return false;
    }
    const double ratio = runs.floor.bestElapsed / threaded.bestElapsed;
    const double limitMb = LimitMb(mb, shape);
    const double peakMb = static_cast<double>(threaded.maxRssKb) * 1024 / 1e6;
    std::snprintf(summary.threadLines[t], sizeof summary.threadLines[t],
                  "%d threads on unwrapped-8: %.3f s elapsed, %.2f times the floor's speed "
                  "(aim %.1f), peak %.1f MB (limit %.1f)\n",
                  kThreadCounts[t], threaded.bestElapsed, ratio, kThreadAims[t], peakMb, limitMb);
    summary.pass = summary.pass && ratio >= kThreadAims[t] && peakMb <= limitMb;
  }
  summary.profileTimes[0] = runs.standard.best / runs.reader.best;
  summary.profileTimes[1] = runs.lenient.best / runs.reader.best;
  summary.pass = summary.pass && summary.profileTimes[0] <= kProfileAim &&
                 summary.profileTimes[1] <= kProfileAim;
  return true;
}

// Writes, measures and removes one file, and prints its line; false when a load went wrong.
bool TimeFile(const FileShape& shape, bool reference, int repeat, Summary& summary) {
  const std::string path =
      TempDir() + "/lasload_bench_" + std::to_string(::getpid()) + "_" + shape.name + ".las";
  const double mb = static_cast<double>(WriteFile(path, shape)) / 1e6;
  Runs runs;
  MeasureFile(path, shape, repeat, reference, runs);
  std::remove(path.c_str());
  if (reference && !JudgeProfiles(shape, mb, runs, summary)) return false;
  const Measured& reader = runs.reader;
  const Measured& floor = runs.floor;
  if (reader.checksum != shape.samples || floor.checksum != shape.samples) {
    std::fprintf(stderr, "%s: loaded %ld samples (floor %ld), expected %d\n", shape.name,
                 reader.checksum, floor.checksum, shape.samples);
    return false;
  }
  const double limitMb = LimitMb(mb, shape);
  const double peakMb = static_cast<double>(reader.maxRssKb) * 1024 / 1e6;
  const double ratio = floor.best / reader.best;
  const double nsPerByte = reader.best * 1e3 / mb;
  if (summary.referenceNsPerByte == 0) {
    summary.referenceNsPerByte = nsPerByte;
    summary.pass = summary.pass && ratio >= 1.1 && peakMb <= limitMb;
  } else if (shape.wrapped || shape.crlf) {
    summary.pass = summary.pass && nsPerByte <= 1.5 * summary.referenceNsPerByte;
  }
  std::printf(
      "%-13s %6.1f %7.3f (%6.3f) %7.3f (%6.3f) %9.1f %10.3g %6.2f %8.2f %8.1f %8.1f %8.1f\n",
      shape.name, mb, reader.best, reader.bestElapsed, floor.best, floor.bestElapsed,
      mb / reader.best, shape.samples / reader.best, ratio, nsPerByte / summary.referenceNsPerByte,
      peakMb, limitMb, static_cast<double>(floor.maxRssKb) * 1024 / 1e6);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fprintf(stderr, "usage: las_load [--samples N] [--repeat R] [--file NAME]\n");
    return 2;
  }
  // The wider files hold as many values as the 8-curve one, so all are about the same size.
  const int samples = args.samples;
  const FileShape shapes[] = {
      {"unwrapped-8", 8, samples, false, false},
      {"unwrapped-20", 20, std::max(1, samples * 2 / 5), false, false},
      {"wrapped-40", 40, std::max(1, samples / 5), true, false},
      {"crlf-8", 8, samples, false, true},
  };

  std::printf("nproc %ld, %d repetitions, best CPU time of each (elapsed in brackets)\n\n",
              ::sysconf(_SC_NPROCESSORS_ONLN), args.repeat);
  std::printf("%-13s %6s %16s %16s %9s %10s %6s %8s %8s %8s %8s\n", "file", "MB", "load s",
              "floor s", "load MB/s", "samples/s", "ratio", "per byte", "peak MB", "limit MB",
              "floor MB");
  Summary summary;
  for (const FileShape& shape : shapes) {
    // The first file is the reference of the others' time per byte: always measured.
    const bool reference = &shape == &shapes[0];
    if (args.only && std::strcmp(args.only, shape.name) != 0 && !reference) continue;
    if (!TimeFile(shape, reference, args.repeat, summary)) return 1;
  }
  std::printf("\nprofiles on unwrapped-8, time / the default's: standard %.3f, lenient %.3f\n",
              summary.profileTimes[0], summary.profileTimes[1]);
  std::printf("%s%s", summary.threadLines[0], summary.threadLines[1]);
  std::printf(
      "\nratio: floor time / load time. per byte: load time per byte / unwrapped-8's.\n"
      "targets (unwrapped-8: ratio at least 1.1, peak within the limit; wrapped-40 and crlf-8: per "
      "byte at most 1.5; the profiles at most 1.1; 2 and 4 threads at least 1.8 and 3 times the "
      "floor's speed): %s\n",
      summary.pass ? "met" : "NOT met");
  return summary.pass ? 0 : 1;
}
