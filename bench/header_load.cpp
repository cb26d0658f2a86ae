// Locating and loading a header: the marker search over a long header, a chunk of 1 MiB at a
// time, and the header walk into a well, including a header of many equal curve names.
//
// The reader loads the header only (SetHeaderOnly), so the figures are the header's alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "reader/HuxReaderLAS.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// A file written once per process and removed at exit.
class BenchFile {
 public:
  explicit BenchFile(const std::string& contents)
      : m_path("/tmp/lasload_bench_" + std::to_string(::getpid()) + "_" + std::to_string(s_next++) +
               ".las") {
    std::FILE* f = std::fopen(m_path.c_str(), "wb");
    if (f) {
      std::fwrite(contents.data(), 1, contents.size(), f);
      std::fclose(f);
    }
  }
  ~BenchFile() { std::remove(m_path.c_str()); }
  const char* c_str() const { return m_path.c_str(); }

 private:
  static inline int s_next = 0;
  std::string m_path;
};

// A header of the usual sections with `items` ~W lines and `curves` ~C lines, all named `curve`
// when given, followed by a small data section.
std::string Header(int items, int curves, const char* curve = nullptr) {
  std::string h =
      "~VERSION INFORMATION\r\nVERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\r\n"
      "WRAP.   NO  : ONE LINE PER DEPTH STEP\r\n~WELL INFORMATION\r\n"
      "STRT.M  1000.0000 : START DEPTH\r\nSTOP.M  1001.0000 : STOP DEPTH\r\n"
      "STEP.M  0.5000 : STEP\r\nNULL.   -999.25 : NULL VALUE\r\n";
  for (int i = 0; i < items; ++i)
    h += "ITEM" + std::to_string(i) + ".   SOME TEXT VALUE " + std::to_string(i) + " : ITEM\r\n";
  h += "~CURVE INFORMATION\r\n";
  for (int i = 0; i < curves; ++i)
    h += (curve ? std::string(curve) : "C" + std::to_string(i)) + ".UNIT  : CURVE\r\n";
  h += "~A\r\n";
  for (int s = 0; s < 3; ++s) h += std::string(static_cast<std::size_t>(curves) * 8, '1') + "\r\n";
  return h;
}

void Load(benchmark::State& state, const BenchFile& file, std::size_t bytes) {
  for (auto _ : state) {
    HuxReaderLAS reader;
    reader.SetHeaderOnly(true);
    reader.Open(file.c_str(), CFile::modeRead);
    HuxDekWell well;
    reader.Load(well);
    benchmark::DoNotOptimize(well.GetNumCurves());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// About 1 MB of header: 20,000 ~W lines and 100 curves.
void BM_LoadLongHeader(benchmark::State& state) {
  static const std::string text = Header(20000, 100);
  static const BenchFile file(text);
  Load(state, file, text.size());
}
BENCHMARK(BM_LoadLongHeader)->Unit(benchmark::kMillisecond);

// 3,000 curves all named GR, renamed GR_1 to GR_2999.
void BM_LoadEqualCurveNames(benchmark::State& state) {
  static const std::string text = Header(10, 3000, "GR");
  static const BenchFile file(text);
  Load(state, file, text.size());
}
BENCHMARK(BM_LoadEqualCurveNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
