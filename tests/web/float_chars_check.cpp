// platform/FloatChars.h against the C++ library's own conversions, natively: the browser build's
// stand-ins must give the same texts and values. Random bit patterns of every magnitude, and the
// four-decimal values logs are made of.
//   c++ -std=c++17 -O2 -I. tests/web/float_chars_check.cpp && ./a.out [COUNT]
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/FloatChars.h"

namespace {

int failures = 0;

template <typename T, typename... Format>
void CompareText(T value, Format... format) {
  char want[128];
  char got[128];
  const auto w = std::to_chars(want, want + sizeof want, value, format...);
  const auto g = web_chars::to_chars(got, got + sizeof got, value, format...);
  const std::string a = w.ec == std::errc() ? std::string(want, w.ptr) : "(too large)";
  const std::string b = g.ec == std::errc() ? std::string(got, g.ptr) : "(too large)";
  if (a != b && ++failures <= 20)
    std::printf("to_chars %.17g: %s, not %s\n", double(value), b.c_str(), a.c_str());
}

template <typename T>
void CompareParse(const std::string& text) {
  T want = 0;
  T got = 0;
  const auto w = std::from_chars(text.data(), text.data() + text.size(), want);
  const auto g = web_chars::from_chars(text.data(), text.data() + text.size(), got);
  const bool same = w.ec == g.ec && w.ptr == g.ptr &&
                    (w.ec != std::errc() || std::memcmp(&want, &got, sizeof want) == 0);
  if (!same && ++failures <= 20) std::printf("from_chars '%s' differs\n", text.c_str());
}

template <typename T>
void CompareAll(T v) {
  CompareText(v);
  CompareText(v, std::chars_format::scientific);
  CompareText(v, std::chars_format::fixed, 4);
  CompareText(v, std::chars_format::general, 6);
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  CompareParse<T>(std::string(text, r.ptr));
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::mt19937_64 random(12345);
  for (long i = 0; i < count; ++i) {
    const std::uint64_t bits = random();
    float f;
    const std::uint32_t low = static_cast<std::uint32_t>(bits);
    std::memcpy(&f, &low, sizeof f);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(f)) CompareAll(f);
    if (std::isfinite(d) && std::fabs(d) < 1e300)
      CompareText(d), CompareText(d, std::chars_format::fixed, 4);
    const double decimal =
        static_cast<double>(static_cast<long>(bits % 200000000) - 100000000) / 1e4;
    CompareAll(static_cast<float>(decimal));
    CompareAll(decimal);
    // Sixteenths and halves of every size, whose decimals of one digit fewer are ties (an index
    // of 0.125 steps: 1000.125).
    const double tie = std::ldexp(static_cast<double>(static_cast<long>(bits % 2000000) - 1000000),
                                  static_cast<int>(bits >> 59) - 8);
    CompareAll(static_cast<float>(tie));
    CompareAll(tie);
  }
  for (const char* text : {"1e400", "-1e400", "1e-400", "0x1p3", "+1", " 1", "inf", "nan", "1.5e",
                           ".5", "-.5e3", "12abc", ""}) {
    CompareParse<double>(text);
    CompareParse<float>(text);
  }
  std::printf("%s: %d differences\n", failures ? "FAIL" : "ok", failures);
  return failures ? 1 : 0;
}
