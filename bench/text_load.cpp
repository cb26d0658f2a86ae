// Loads of files with a column of words beside the same file of numbers alone, under lenient:
// what keeping text (ReadSettings::textValues) costs. Files (temporary folder, removed at exit),
// 8 columns of 4-decimal values, about 100 MB at 1,300,000 samples:
//   numbers     every column numbers
//   text-{S}    column 5 one of 10 words, its ~C line ending in {S}
//   text-words  the same words, the ~C line without a format (found to be text once read)
// Cases: numbers under lenient without textValues (the read before text was kept) and with it,
// then both text files. Each load runs in a child process of its own, the cases alternating;
// the median CPU time (user and system) of the repetitions is reported, with the ratios.
//
//   text_load [--samples N] [--repeat R]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "reader/HuxReaderLAS.h"
#include "wellmodel/HuxDekWell.h"

namespace {

const char* const kWords[] = {"SAND", "SHALE", "LIMESTONE", "DOLOMITE", "COAL",
                              "SILT", "CHERT", "ANHYDRITE", "SALT",     "MARL"};

void AppendFixed4(std::string& out, long long v) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%04lld", v / 10000, v % 10000);
  out += text;
}

std::size_t WriteFile(const std::string& path, int samples, int textColumn, const char* format) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::exit(2);
  std::string s = "~Version\nVERS. 2.0 :\nWRAP. NO :\n~Well\nSTRT.M 1000 :\nSTOP.M " +
                  std::to_string(1000 + (samples - 1)) +
                  " :\nSTEP.M 1 :\nNULL. -999.25 :\n~Curve\n";
  for (int c = 0; c < 8; ++c) {
    s += c ? "C" + std::to_string(c) + ". : curve" : "DEPT.M : depth";
    if (c == textColumn) s += format;
    s += '\n';
  }
  s += "~A\n";
  std::size_t size = 0;
  unsigned seed = 12345;
  for (int i = 0; i < samples; ++i) {
    AppendFixed4(s, 10000000LL + i * 10000LL);
    for (int c = 1; c < 8; ++c) {
      seed = seed * 1103515245u + 12345u;
      s += ' ';
      if (c == textColumn) {
        s += kWords[(seed >> 16) % 10];
      } else {
        AppendFixed4(s, static_cast<long long>((seed >> 8) % 2000000));
      }
    }
    s += '\n';
    if (s.size() > (1u << 20)) {
      size += std::fwrite(s.data(), 1, s.size(), f);
      s.clear();
    }
  }
  size += std::fwrite(s.data(), 1, s.size(), f);
  std::fclose(f);
  return size;
}

double CpuSeconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The CPU time of one load in a child process.
double TimeLoad(const std::string& path, bool textValues) {
  const pid_t pid = fork();
  if (pid == 0) {
    SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    ReadSettings settings = ReadSettings::Lenient();
    settings.textValues = textValues;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    HuxReaderLAS reader;
    reader.SetReadSettings(settings);
    reader.Open(path.c_str(), CFile::modeRead);
    HuxDekWell well;
    reader.Load(well);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const double seconds = CpuSeconds(after) - CpuSeconds(before);
    std::FILE* out = std::fopen((path + ".time").c_str(), "w");
    std::fprintf(out, "%.6f\n", seconds);
    std::fclose(out);
    std::_Exit(well.GetNumSamples() > 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = -1;
  if (std::FILE* in = std::fopen((path + ".time").c_str(), "r")) {
    if (std::fscanf(in, "%lf", &seconds) != 1) seconds = -1;
    std::fclose(in);
  }
  std::remove((path + ".time").c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int samples = 1300000;
  int repeat = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--samples")) samples = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--repeat")) repeat = std::atoi(argv[i + 1]);
  }
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = tmp ? tmp : "/tmp";
  const std::string base = dir + "/text_load_" + std::to_string(getpid());
  struct Case {
    const char* name;
    std::string path;
    bool textValues;
    std::vector<double> times;
  };
  std::vector<Case> cases = {{"numbers, textValues off", base + "-numbers.las", false, {}},
                             {"numbers", base + "-numbers.las", true, {}},
                             {"text-{S}", base + "-text-s.las", true, {}},
                             {"text-words", base + "-text-words.las", true, {}}};
  const std::size_t bytes = WriteFile(cases[0].path, samples, -1, "");
  WriteFile(cases[2].path, samples, 5, " {S}");
  WriteFile(cases[3].path, samples, 5, "");
  std::printf("%d samples, %.1f MB; median of %d, CPU seconds\n", samples, bytes / 1e6, repeat);
  for (int r = 0; r < repeat; ++r) {
    for (Case& c : cases) c.times.push_back(TimeLoad(c.path, c.textValues));
  }
  const double floor = Median(cases[0].times);
  for (const Case& c : cases) {
    std::printf("  %-26s %8.3f s  %.3fx\n", c.name, Median(c.times), Median(c.times) / floor);
  }
  for (const std::string& path : {cases[0].path, cases[2].path, cases[3].path})
    std::remove(path.c_str());
  return 0;
}
