// `lasload info --threads N` on a 100 MB file of 8 curves, beside two floors on the same file in
// the same run: each a whole process, timed from its start to its exit, with its peak resident
// size (ru_maxrss, which counts the pages of a mapped file that were read).
//
// The floors parse the data section on N threads, a part of whole lines on each, every value with
// the reader's own decimal scan (util/DecimalScan.h) into a float column per curve, and take each
// column's min, max and nulls: the least that info's figures need. The mapped floor maps the file
// and parses it in place; the read floor reads it whole with read() first. The scan is the one
// the profile reads numbers with: ScanDecimalExact (every digit counted, the default lenient's
// and standard's), ScanDecimal under design.
//
// Runs alternate (lasload, mapped floor, read floor) for each N, --repeat times (default 11);
// medians are reported. Pin the whole run: `taskset -c 6-13 info_threads --lasload PATH`.
// Aims: lasload at most 1.05 times the mapped floor's time with the same N; its peak at most the
// file, the values (8 floats a sample) and 16 MB.
//
//   info_threads --lasload PATH [--profile P] [--repeat R] [--threads 1,4,8] [--file PATH]
//   info_threads --floor mapped|read N FILE [exact]   (one floor run; what the driver starts)
//   info_threads --write FILE                   (the file alone, to look at a run closely)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "util/DecimalScan.h"

namespace {

constexpr int kCurves = 8;
constexpr int kSamples = 1300000;  // about 100 MB of lines
constexpr float kNull = -999.25f;

// The file: a plain LAS 2.0 header, then depth and 7 values of four decimals a line, one value in
// 50 null.
void WriteFile(const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::perror(path);
    std::exit(2);
  }
  std::fprintf(out,
               "~Version\nVERS. 2.0 :\nWRAP. NO :\n~Well\nSTRT.M 1000.0 :\nSTOP.M %.4f :\n"
               "STEP.M 0.125 :\nNULL. -999.25 :\nWELL. BENCH :\n~Curve\nDEPT.M :\n",
               1000.0 + 0.125 * (kSamples - 1));
  for (int c = 1; c < kCurves; ++c) std::fprintf(out, "C%d.U :\n", c);
  std::fputs("~A\n", out);
  unsigned state = 2463534242u;
  for (int s = 0; s < kSamples; ++s) {
    std::fprintf(out, "%.4f", 1000.0 + 0.125 * s);
    for (int c = 1; c < kCurves; ++c) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      if (state % 50 == 0) {
        std::fputs(" -999.25", out);
      } else {
        std::fprintf(out, " %.4f", static_cast<double>(state % 4000000) / 10000.0 - 50.0);
      }
    }
    std::fputc('\n', out);
  }
  std::fclose(out);
}

struct Figures {
  long nulls = 0;
  float min = std::numeric_limits<float>::infinity();
  float max = -std::numeric_limits<float>::infinity();
};

// One thread's lines: values into its own columns, figures as they come.
struct Part {
  std::vector<float> columns[kCurves];
  Figures figures[kCurves];
};

template <const char* (*Scan)(double&, const char*)>
void ParseLines(const char* p, const char* end, std::size_t expected, Part& part) {
  for (auto& column : part.columns) column.reserve(expected);
  int c = 0;
  while (p < end) {
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    if (*p == '\n') {
      ++p;
      c = 0;
      continue;
    }
    if (p >= end) break;
    double value = 0;
    p = Scan(value, p);
    const float v = static_cast<float>(value);
    if (c < kCurves) {
      part.columns[c].push_back(v);
      Figures& f = part.figures[c];
      if (v == kNull || std::isnan(v)) {
        ++f.nulls;
      } else {
        f.min = std::min(f.min, v);
        f.max = std::max(f.max, v);
      }
    }
    ++c;
    while (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && p < end) ++p;
  }
}

// The floor: the data section of bytes (size of them, a NUL after) parsed on threads; prints
// the figures so that the work cannot be left out.
template <const char* (*Scan)(double&, const char*)>
int ParseFloor(const char* bytes, std::size_t size, int threads) {
  const char* data = std::strstr(bytes, "~A");
  if (!data) return 2;
  data = static_cast<const char*>(std::memchr(data, '\n', size)) + 1;
  const char* const end = bytes + size;
  std::vector<const char*> cuts(static_cast<std::size_t>(threads) + 1, end);
  cuts[0] = data;
  for (int k = 1; k < threads; ++k) {
    const char* p = data + (end - data) / threads * k;
    const void* eol = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    cuts[static_cast<std::size_t>(k)] = eol ? static_cast<const char*>(eol) + 1 : end;
  }
  std::vector<Part> parts(static_cast<std::size_t>(threads));
  const std::size_t expected = static_cast<std::size_t>(kSamples / threads + 1);
  std::vector<std::thread> pool;
  for (int k = 1; k < threads; ++k)
    pool.emplace_back(ParseLines<Scan>, cuts[static_cast<std::size_t>(k)],
                      cuts[static_cast<std::size_t>(k) + 1], expected,
                      std::ref(parts[static_cast<std::size_t>(k)]));
  ParseLines<Scan>(cuts[0], cuts[1], expected, parts[0]);
  for (std::thread& t : pool) t.join();
  for (int c = 0; c < kCurves; ++c) {
    Figures all;
    std::size_t values = 0;
    for (const Part& part : parts) {
      all.nulls += part.figures[c].nulls;
      all.min = std::min(all.min, part.figures[c].min);
      all.max = std::max(all.max, part.figures[c].max);
      values += part.columns[c].size();
    }
    std::printf("%d %zu %ld %g %g\n", c, values, all.nulls, static_cast<double>(all.min),
                static_cast<double>(all.max));
  }
  return 0;
}

int RunFloor(const char* kind, int threads, const char* path, bool exact) {
  const auto parse = exact ? ParseFloor<ScanDecimalExact> : ParseFloor<ScanDecimal>;
  const int fd = ::open(path, O_RDONLY);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return 2;
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  if (std::strcmp(kind, "mapped") == 0) {
    // A page more than the file, so that the byte after it reads as NUL.
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = (size / page + 2) * page;
    void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED ||
        ::mmap(base, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED)
      return 2;
    return parse(static_cast<const char*>(base), size, threads);
  }
  std::vector<char> bytes(size + 1, '\0');
  std::size_t got = 0;
  for (ssize_t n; got < size && (n = ::read(fd, bytes.data() + got, size - got)) > 0;)
    got += static_cast<std::size_t>(n);
  return parse(bytes.data(), got, threads);
}

struct Run {
  double seconds;
  long peakKb;
};

// Starts argv with standard output to /dev/null and waits: its elapsed time and peak.
Run Time(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "info_threads: %s failed (status %d)\n", args[0].c_str(), status);
    std::exit(2);
  }
  return {seconds, usage.ru_maxrss};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
  std::vector<double> seconds;
  long peakKb = 0;
  void Add(const Run& run) {
    seconds.push_back(run.seconds);
    peakKb = std::max(peakKb, run.peakKb);
  }
};

int Drive(const std::string& self, const std::string& lasload, const std::string& file,
          const std::string& profile, const std::vector<int>& threadCounts, int repeat) {
  // The floors read numbers as the profile does: every digit counted but under design.
  const bool exact = profile != "design";
  std::vector<std::string> command{lasload};
  if (!profile.empty()) command.insert(command.end(), {"--profile", profile});
  struct stat st {};
  ::stat(file.c_str(), &st);
  const double fileMb = static_cast<double>(st.st_size) / 1e6;
  const double valuesMb = static_cast<double>(kSamples) * kCurves * sizeof(float) / 1e6;
  const double limitMb = fileMb + valuesMb + 16 * 1.048576;
  std::printf(
      "profile %s (floors: %s), file %.1f MB, values %.1f MB, peak limit %.1f MB, %d runs "
      "each, nproc %u\n",
      profile.empty() ? "the command's default" : profile.c_str(),
      exact ? "ScanDecimalExact" : "ScanDecimal", fileMb, valuesMb, limitMb, repeat,
      std::thread::hardware_concurrency());
  std::printf(
      "| N | lasload info | mapped floor | read floor | vs mapped | vs read | peak MB |"
      " mapped floor peak MB |\n|---|---|---|---|---|---|---|---|\n");
  bool met = true;
  for (const int n : threadCounts) {
    const std::string threads = std::to_string(n);
    Series load, mapped, read;
    std::vector<std::string> info = command;
    info.insert(info.end(), {"--threads", threads, "info", file});
    std::vector<std::string> floor{self, "--floor", "mapped", threads, file};
    if (exact) floor.push_back("exact");
    for (int r = 0; r < repeat; ++r) {
      load.Add(Time(info));
      mapped.Add(Time(floor));
      floor[2] = "read";
      read.Add(Time(floor));
      floor[2] = "mapped";
    }
    const double l = Median(load.seconds), m = Median(mapped.seconds), rd = Median(read.seconds);
    const double peakMb = static_cast<double>(load.peakKb) * 1024 / 1e6;
    std::printf("| %d | %.3f s | %.3f s | %.3f s | %.2f | %.2f | %.1f | %.1f |\n", n, l, m, rd,
                l / m, l / rd, peakMb, static_cast<double>(mapped.peakKb) * 1024 / 1e6);
    met = met && l <= 1.05 * m && peakMb <= limitMb;
  }
  std::printf("aims %s\n", met ? "met" : "NOT met");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::strcmp(argv[1], "--floor") == 0)
    return RunFloor(argv[2], std::atoi(argv[3]), argv[4], argc > 5);
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    WriteFile(argv[2]);
    return 0;
  }
  std::string lasload, file, profile;
  std::vector<int> threadCounts{1, 4, 8};
  int repeat = 11;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--lasload") lasload = argv[i + 1];
    if (option == "--file") file = argv[i + 1];
    if (option == "--profile") profile = argv[i + 1];
    if (option == "--repeat") repeat = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--threads") {
      threadCounts.clear();
      for (const char* p = argv[i + 1]; *p;) {
        threadCounts.push_back(std::max(1, std::atoi(p)));
        while (*p && *p != ',') ++p;
        if (*p) ++p;
      }
    }
  }
  if (lasload.empty()) {
    std::fprintf(stderr, "usage: info_threads --lasload PATH [--repeat R] [--threads 1,4,8]\n");
    return 2;
  }
  const bool made = file.empty();
  if (made) {
    const char* dir = std::getenv("TMPDIR");
    file = std::string(dir && *dir ? dir : "/tmp") + "/info_threads_" + std::to_string(::getpid()) +
           ".las";
    WriteFile(file.c_str());
  }
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  self[n > 0 ? n : 0] = '\0';
  const int status = Drive(self, lasload, file, profile, threadCounts, repeat);
  if (made) std::remove(file.c_str());
  return status;
}
