// A header of many curves: the cost of a load as the number of ~C lines grows from 1,000 to
// 100,000 (a header of nothing but curves and an empty data section), which must stay linear.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/LoadFile.h"

namespace {

std::string WriteCurves(int count) {
  const std::string path = "/tmp/lasload_bench_curves_" + std::to_string(::getpid()) + "_" +
                           std::to_string(count) + ".las";
  std::string text = "~C\n";
  for (int i = 0; i < count; ++i) text += "C" + std::to_string(i) + ".U : c\n";
  text += "~A\n";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

void BM_LoadManyCurves(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = WriteCurves(count);
  for (auto _ : state) {
    const lasload::LoadOutcome outcome = lasload::LoadFile(path, {});
    if (!outcome.well || outcome.well->GetNumCurves() != count)
      state.SkipWithError("the curves were not all loaded");
    benchmark::DoNotOptimize(outcome.well.get());
  }
  std::remove(path.c_str());
  state.SetComplexityN(count);
}
BENCHMARK(BM_LoadManyCurves)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
