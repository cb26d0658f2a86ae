// The per-line split of the LAS data reader: a new NManyTokenSplitter on the stack per line,
// SetText, SetDelimiter(' ', 1), Split, and every token read without a copy. The allocations
// counter counts calls of operator new per split (the target is none for ordinary lines).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "util/NManyTokenSplitter.h"

namespace {
long g_allocations = 0;
}  // namespace

// Counting replacements of the global allocation functions. GCC takes the free in a replaced
// operator delete for a mismatch with new; here both sides are malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// 4096 data lines of count values with four decimals, one blank between them, each value of
// its own width (as in a log), so that token ends do not repeat from line to line.
std::vector<std::string> Lines(int count, std::size_t padTo = 0) {
  std::vector<std::string> lines;
  unsigned seed = 12345;
  for (int l = 0; l < 4096; ++l) {
    std::string line = std::to_string(1000 + l) + ".1250";
    for (int i = 1; i < count; ++i) {
      seed = seed * 1103515245u + 12345u;
      const unsigned v = (seed >> 8) % 5000000;
      line += " " + std::to_string(v / 10000) + "." + std::to_string(10000 + v % 10000).substr(1);
    }
    if (line.size() < padTo) line.resize(padTo, ' ');
    lines.push_back(line.substr(0, padTo ? padTo : line.size()));
  }
  return lines;
}

void Split(benchmark::State& state, const std::vector<std::string>& lines, char delimiter,
           int collapse) {
  long tokens = 0;
  std::size_t bytes = 0;
  std::size_t next = 0;
  const long before = g_allocations;
  for (auto _ : state) {
    const std::string& line = lines[next];
    next = (next + 1) % lines.size();
    NManyTokenSplitter splitter;
    splitter.SetText(line.c_str(), line.size());
    splitter.SetDelimiter(delimiter, collapse);
    splitter.Split();
    for (int i = 0; i < splitter.GetCount(); ++i) {
      benchmark::DoNotOptimize(splitter.GetTokenText(i));
    }
    tokens += splitter.GetCount();
    bytes += line.size();
  }
  const double splits = static_cast<double>(state.iterations());
  state.counters["tokens/split"] = static_cast<double>(tokens) / splits;
  state.counters["allocations/split"] = static_cast<double>(g_allocations - before) / splits;
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// The usual line: depth and nine values.
void BM_SplitTenValues(benchmark::State& state) {
  static const std::vector<std::string> lines = Lines(10);
  Split(state, lines, ' ', 1);
}
BENCHMARK(BM_SplitTenValues);

// The longest piece the line reader delivers: 255 characters.
void BM_SplitFullPiece(benchmark::State& state) {
  static const std::vector<std::string> lines = Lines(40, 255);
  Split(state, lines, ' ', 1);
}
BENCHMARK(BM_SplitFullPiece);

// The byte-by-byte cut that other delimiters and collapse 0 take, on the same ten values.
void BM_SplitTenValuesEveryBlank(benchmark::State& state) {
  static const std::vector<std::string> lines = Lines(10);
  Split(state, lines, ' ', 0);
}
BENCHMARK(BM_SplitTenValuesEveryBlank);

}  // namespace

BENCHMARK_MAIN();
