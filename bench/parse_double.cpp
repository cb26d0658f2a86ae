// ParseDouble against std::from_chars over the same tokens of a log's data section, and
// ParseDoubleExact (every digit counted) beside ParseDouble.
//
// The tokens mix what the data lines of real files hold: four-decimal curve values, the null
// value -999.25, depths with four decimals and a few short integers. from_chars is handed each
// token's end, as a caller holding the token's length would; ParseDouble finds the end itself.
// A second set holds the same values printed with twelve decimals, as some exporters write them.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "util/NumericText.h"

namespace {

struct Token {
  std::string text;
  const char* begin() const { return text.data(); }
  const char* end() const { return text.data() + text.size(); }
};

std::vector<Token> MakeTokens(int decimals) {
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_real_distribution<double> curve(-50.0, 300.0);
  std::uniform_real_distribution<double> depth(100.0, 4500.0);
  std::uniform_int_distribution<int> count(0, 999);
  std::vector<Token> out;
  char buffer[32];
  for (int i = 0; i < 4096; ++i) {
    const int k = kind(random);
    if (k < 5) {
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, curve(random));
    } else if (k < 7) {
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, depth(random));
    } else if (k < 9) {
      std::snprintf(buffer, sizeof buffer, "-999.25");
    } else {
      std::snprintf(buffer, sizeof buffer, "%d", count(random));
    }
    out.push_back({buffer});
  }
  return out;
}

const std::vector<Token>& Tokens() {
  static const std::vector<Token> tokens = MakeTokens(4);
  return tokens;
}

const std::vector<Token>& LongTokens() {
  static const std::vector<Token> tokens = MakeTokens(12);
  return tokens;
}

template <int (*Parse)(double&, const char*), const std::vector<Token>& (*Set)()>
void BM_Parse(benchmark::State& state) {
  const auto& tokens = Set();
  for (auto _ : state) {
    for (const auto& t : tokens) {
      double value;
      benchmark::DoNotOptimize(Parse(value, t.text.c_str()));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(tokens.size()));
}
void BM_ParseDouble(benchmark::State& state) { BM_Parse<ParseDouble, Tokens>(state); }
void BM_ParseDoubleExact(benchmark::State& state) { BM_Parse<ParseDoubleExact, Tokens>(state); }
void BM_ParseDouble12(benchmark::State& state) { BM_Parse<ParseDouble, LongTokens>(state); }
void BM_ParseDoubleExact12(benchmark::State& state) {
  BM_Parse<ParseDoubleExact, LongTokens>(state);
}
BENCHMARK(BM_ParseDouble);
BENCHMARK(BM_ParseDoubleExact);
BENCHMARK(BM_ParseDouble12);
BENCHMARK(BM_ParseDoubleExact12);

void BM_FromChars(benchmark::State& state) {
  const auto& tokens = Tokens();
  for (auto _ : state) {
    for (const auto& t : tokens) {
      double value;
      benchmark::DoNotOptimize(std::from_chars(t.begin(), t.end(), value).ec);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(tokens.size()));
}
BENCHMARK(BM_FromChars);

}  // namespace

BENCHMARK_MAIN();
