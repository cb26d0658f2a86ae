// The memory a load takes of files made to exhaust it: each load in a child process of its own,
// with its elapsed time, its peak resident size (ru_maxrss) and how it ended.
//
// Files (written to the temporary folder, removed at exit; the large ones sparse, so that they
// take no disk):
//   padded-data    a two-sample LAS file padded with zeros to 4 GiB (a full load)
//   header-offset  a header whose "~A" starts at 4 GiB, zeros before it (a header-only load)
//   long-line      one data line of 100 MB of values in a three-curve file (lenient, read whole)
//   binary-step-0  a binary file of 4 GiB with STEP 0 (lenient: the samples counted from its
//                  block, 4 GiB of arrays), loaded under an address-space limit of 2 GiB: it must
//                  end with a file error that gives the sizes, not be killed
//   las2-header    a LAS 2.0 log of 8 curves and 1,550,000 samples (118 MiB), header only
//   las3-header    the same log as LAS 3.0, header only (the catalog's load)
//   las3-limit     the LAS 3.0 log loaded whole under an address-space limit of 150,000 KiB (as
//                  `ulimit -v 150000`): a file error that gives the sizes
// Aims: the first three within 16 MiB plus what their values take (the long line: its own bytes
// once), binary-step-0 and las3-limit a file error, las3-header within twice las2-header.
//
//   load_memory [--only NAME]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/LoadFile.h"

namespace {

struct Case {
  const char* name;
  std::string path;
  const char* profile;
  bool headerOnly;
  unsigned long long addressLimit;  // 0: none
};

const char* kHeader =
    "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 100 :\nSTOP.M 101 :\nSTEP.M 1 :\nNULL. -999.25 :\n"
    "~C\nDEPT.M :\nGR. :\nRHOB. :\n";

void Write(const std::string& path, const std::string& text, unsigned long long padTo = 0) {
  std::ofstream(path, std::ios::binary) << text;
  if (padTo) std::filesystem::resize_file(path, padTo);
}

// A log of 8 curves, 1,550,000 samples of 4 decimals, as LAS 2.0 or as LAS 3.0 (comma-delimited).
void WriteLog(const std::string& path, bool las3) {
  constexpr int kRows = 1550000;
  std::ofstream out(path, std::ios::binary);
  out << (las3 ? "~Version\nVERS. 3.0 :\nWRAP. NO :\nDLM . COMMA :\n"
               : "~Version\nVERS. 2.0 :\nWRAP. NO :\n")
      << "~Well\nSTRT.M 1000 :\nSTOP.M " << 1000 + (kRows - 1) / 8.0
      << " :\nSTEP.M 0.125 :\nNULL. -999.25 :\n"
      << (las3 ? "~Log_Definition\n" : "~Curve\n") << "DEPT.M : depth {F}\n";
  for (int c = 1; c < 8; ++c) out << "C" << c << ".UNIT : curve {F}\n";
  out << (las3 ? "~Log_Data | Log_Definition\n" : "~A\n");
  const char delimiter = las3 ? ',' : ' ';
  unsigned seed = 12345;
  char row[160];
  for (int r = 0; r < kRows; ++r) {
    int n = std::snprintf(row, sizeof row, "%.4f", 1000 + r / 8.0);
    for (int c = 1; c < 8; ++c) {
      seed = seed * 1103515245u + 12345u;
      n += std::snprintf(row + n, sizeof row - static_cast<std::size_t>(n), "%c%.4f", delimiter,
                         static_cast<double>((seed >> 8) % 50000000) / 10000 - 500);
    }
    row[n++] = '\n';
    out.write(row, n);
  }
}

void MakeFiles(const std::string& dir, std::vector<Case>& cases) {
  constexpr unsigned long long k4G = 4ULL << 30;
  const std::string header = kHeader;
  Write(dir + "/padded-data.las", header + "~A\n100 1 2\n101 2 3\n", k4G);
  Write(dir + "/header-offset.las", header, k4G);
  std::ofstream(dir + "/header-offset.las", std::ios::binary | std::ios::app)
      << "~A\n100 1 2\n101 2 3\n";
  {
    std::ofstream out(dir + "/long-line.las", std::ios::binary);
    out << header << "~A\n100.0 ";
    std::string chunk;
    for (int i = 0; i < (1 << 18); ++i) chunk += "1.5 ";
    for (int i = 0; i < 100; ++i) out << chunk;
    out << "\n101.0 2.0 3.0\n";
  }
  // The binary variant: the header, "~B", then zeros up to 4 GiB; STEP 0 has the samples counted.
  std::string binary = header;
  binary.replace(binary.find("STEP.M 1"), 8, "STEP.M 0");
  Write(dir + "/binary-step-0.bin", binary + "~B\n", k4G);
  WriteLog(dir + "/log2.las", false);
  WriteLog(dir + "/log3.las", true);
  cases = {{"padded-data", dir + "/padded-data.las", "design", false, 0},
           {"header-offset", dir + "/header-offset.las", "design", true, 0},
           {"long-line", dir + "/long-line.las", "lenient", false, 0},
           {"binary-step-0", dir + "/binary-step-0.bin", "lenient", false, 2ULL << 30},
           {"las2-header", dir + "/log2.las", "lenient", true, 0},
           {"las3-header", dir + "/log3.las", "lenient", true, 0},
           {"las3-limit", dir + "/log3.las", "lenient", false, 150000ULL << 10}};
}

void Run(const Case& c) {
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (c.addressLimit) {
      struct rlimit limit {
        c.addressLimit, c.addressLimit
      };
      setrlimit(RLIMIT_AS, &limit);
    }
    lasload::LoadOptions options;
    ReadSettings::FromName(c.profile, options.settings);
    options.headerOnly = c.headerOnly;
    const lasload::LoadOutcome outcome = lasload::LoadFile(c.path, options);
    std::printf("%-14s %-16s %s\n", c.name, lasload::StatusName(outcome.status),
                outcome.error ? outcome.error->message.c_str() : "");
    std::fflush(stdout);
    ::_exit(0);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-14s %8.2f s %10.1f MB peak%s\n", c.name, seconds,
              static_cast<double>(usage.ru_maxrss) / 1024, WIFSIGNALED(status) ? " (killed)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  const char* only = argc == 3 && std::strcmp(argv[1], "--only") == 0 ? argv[2] : nullptr;
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("load_memory-" + std::to_string(::getpid())))
          .string();
  std::filesystem::create_directories(dir);
  std::vector<Case> cases;
  MakeFiles(dir, cases);
  std::printf("nproc %ld\n", ::sysconf(_SC_NPROCESSORS_ONLN));
  for (const Case& c : cases) {
    if (!only || std::strcmp(only, c.name) == 0) Run(c);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
