// Saving and loading a well: the binary-data variant (header plus float block) both ways, the
// text data section that the LAS reader saves, and the value formatting that section rests on.
//
// The well has 16 curves of log-like values (four-decimal numbers, a tenth of them the null
// value); the files go to the temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "platform/CFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"
#include "reader/LasTextWriter.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// Shared by the well builder, the load's read of the last curve and the item count of the text
// save, so these stay in step when it changes.
constexpr int kCurves = 16;

// The fixed seed gives the same well on every run, so timings compare like with like.
std::unique_ptr<HuxDekWell> MakeWell(int samples) {
  auto well = std::make_unique<HuxDekWell>();
  const float step = 0.125f;
  well->AddParameter(std::make_unique<HuxDekParam>("NULL", "", -999.25f, "NULL VALUE"));
  well->AddParameter(std::make_unique<HuxDekParam>("STRT", "M", 1000.0f, "START DEPTH"));
  // The last of n samples lies n - 1 steps below the first: 65536 samples give 1000 + 0.125 *
  // 65535 = 9191.875. A step that is a power of two keeps these depths exact in float.
  well->AddParameter(
      std::make_unique<HuxDekParam>("STOP", "M", 1000.0f + step * (samples - 1), "STOP DEPTH"));
  well->AddParameter(std::make_unique<HuxDekParam>("STEP", "M", step, "STEP"));
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(-50.0f, 300.0f);
  std::uniform_int_distribution<int> tenth(0, 9);
  // A draw of 0 out of 0 to 9 gives the null value. Otherwise the number is rounded to four
  // decimals; scaled by 1e4 it stays within 3,000,000, where float still holds every integer.
  const auto logValue = [&] {
    return tenth(random) ? std::round(value(random) * 1e4f) / 1e4f : -999.25f;
  };
  for (int c = 1; c <= kCurves; ++c) {
    auto curve = std::make_unique<HuxDekCurve>(*well, samples, c, ("C" + std::to_string(c)).c_str(),
                                               "", "", "");
    float* data = curve->GetDataPointer();
    // Curve 1 is the depth column and agrees with STRT, STEP and STOP; the others take random
    // values. The data is filled in before the curve is moved into the well.
    for (int j = 0; j < samples; ++j) data[j] = c == 1 ? 1000.0f + step * j : logValue();
    well->AddCurve(std::move(curve));
  }
  well->SetNumSamples(samples);
  return well;
}

// An unset or empty TMPDIR falls back to /tmp. The process id keeps the files of concurrent runs
// apart.
std::string TempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/lasload_bench_" + std::to_string(::getpid()) +
         "_" + name;
}

// A fresh file each time, as a host replacing a file opens it.
template <class Reader>
void Save(HuxDekWell& well, const std::string& path) {
  Reader writer;
  writer.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  writer.Save(well);
}

std::int64_t FileSize(const std::string& path) {
  CFile file(path.c_str(), CFile::modeRead);
  return static_cast<std::int64_t>(file.GetLength());
}

void BM_PimSave(benchmark::State& state) {
  const auto well = MakeWell(static_cast<int>(state.range(0)));
  const std::string path = TempPath("save.pim");
  for (auto _ : state) Save<HuxReaderPim>(*well, path);
  // Every pass writes the same well, so the size of the last file stands for each; it must be read
  // before the file is removed.
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_PimSave)->Arg(1 << 16);

void BM_PimLoad(benchmark::State& state) {
  const std::string path = TempPath("load.pim");
  // Written once, outside the timed loop.
  Save<HuxReaderPim>(*MakeWell(static_cast<int>(state.range(0))), path);
  for (auto _ : state) {
    // Reader and well are new on each pass, so their setup and teardown count in the time.
    HuxReaderPim reader;
    reader.Open(path.c_str(), CFile::modeRead);
    HuxDekWell well;
    reader.Load(well);
    benchmark::DoNotOptimize(well.GetCurveAt(kCurves - 1)->GetDataPointer()[0]);
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_PimLoad)->Arg(1 << 16);

void BM_LasTextSave(benchmark::State& state) {
  const auto well = MakeWell(static_cast<int>(state.range(0)));
  const std::string path = TempPath("save.las");
  for (auto _ : state) Save<HuxReaderLAS>(*well, path);
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  // An item is one value: 16384 samples of 16 curves make 262144 a pass.
  state.SetItemsProcessed(state.iterations() * state.range(0) * kCurves);
  std::remove(path.c_str());
}
BENCHMARK(BM_LasTextSave)->Arg(1 << 14);

void BM_AppendLasValue(benchmark::State& state) {
  const auto well = MakeWell(4096);
  // Index 1 is the second curve, as index 0 holds the depths.
  const float* values = well->GetCurveAt(1)->GetDataPointer();
  std::string out;
  for (auto _ : state) {
    // Clearing typically keeps the capacity, so later passes time the formatting rather than the
    // string's growth.
    out.clear();
    for (int j = 0; j < 4096; ++j) AppendLasValue(out, values[j]);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_AppendLasValue);

}  // namespace

BENCHMARK_MAIN();
