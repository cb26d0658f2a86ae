// The plot's coordinates, written without printf: the same bytes as "%.1f" for every double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "plot/PlotLayout.h"

namespace {

std::string Printf(double v) {
  // The longest finite result is that of -DBL_MAX: a sign, 309 digits, the point, one decimal and
  // the terminator, 313 bytes, so nothing is cut off.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

TEST(PlotNumTest, WritesWhatPrintfWritesForTheHardCases) {
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          0.05,  // 0.05 is a little above a half-tenth: up
                          0.15,  // a little below: down
                          0.25,
                          0.75,
                          2.25,
                          2.75,
                          -0.25,
                          -0.75,  // exact ties go to the even digit
                          0.45,
                          0.95,
                          9.95,
                          99.95,
                          9.96,
                          0.96,  // and the carry into the whole part
                          -0.01,
                          -0.04,  // "-0.0"
                          0x1p-7,
                          0x1p-7 - 0x1p-60,
                          0.0078125 * 6.4,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::min(),
                          123.456,
                          1e15 + 0.25,
                          0x1p52 + 0.5,
                          0x1p53 - 1,
                          0x1p53,
                          0x1p53 + 2,
                          0x1p63,
                          0x1p64,
                          1e20,
                          1.5e300,
                          -1e308,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          -std::numeric_limits<double>::quiet_NaN()};
  for (const double v : cases) {
    SCOPED_TRACE(Printf(v));
    // Comparing text rather than numbers lets a NaN match itself and tells "-0.0" from "0.0".
    EXPECT_EQ(lasload::Num(v), Printf(v));
  }
}

// Random doubles near the tenths and halves of a plot's range, and random bit patterns of every
// magnitude.
TEST(PlotNumTest, WritesWhatPrintfWritesForRandomValues) {
  // The fixed seed makes a failing run repeatable with the same standard library; the
  // distributions may draw other values under another one.
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> coordinate(-5000, 50000);
  // Divided by 20 these give steps of 0.05 from -10000 to 10000. An odd count lands on or beside a
  // half-tenth, where rounding is decided: 5 gives 0.25, an exact tie, and 3 gives 0.15, which no
  // double holds exactly.
  std::uniform_int_distribution<int> twentieths(-200000, 200000);
  std::uniform_int_distribution<int> nudge(-3, 3);
  for (int i = 0; i < 300000; ++i) {
    double v = 0;
    switch (i % 3) {
      case 0:
        v = coordinate(random);
        break;
      case 1: {
        v = twentieths(random) / 20.0;
        // Each pass moves v to the neighbouring double and n one nearer zero, so -2 means two
        // doubles down; 1e300 only sets the direction. One step off 0.25 already breaks the tie.
        for (int n = nudge(random); n != 0; n += n > 0 ? -1 : 1)
          v = std::nextafter(v, n > 0 ? 1e300 : -1e300);
        break;
      }
      default: {
        const std::uint64_t bits = random();
        // Copying the bits, not converting the integer, reaches subnormals, huge exponents,
        // infinities and NaNs.
        std::memcpy(&v, &bits, sizeof v);
        break;
      }
    }
    const std::string expected = Printf(v);
    // Stops at the first mismatch; hexfloat shows v exactly, which one decimal cannot.
    ASSERT_EQ(lasload::Num(v), expected) << "bits of " << std::hexfloat << v;
  }
}

}  // namespace
