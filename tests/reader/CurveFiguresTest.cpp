// The figures of a curve's values: what counts as null, and the same figures however many
// threads share a long curve, down to which of two equal zeros is the min.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "reader/CurveFigures.h"

namespace {

constexpr float X = -999.25f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct Expected {
  int values;
  int nulls;
  float min;
  float max;
};

void ExpectFigures(const lasload::ValueFigures& got, const Expected& want) {
  EXPECT_EQ(got.values, want.values);
  EXPECT_EQ(got.nulls, want.nulls);
  EXPECT_EQ(got.min, want.min);
  EXPECT_EQ(got.max, want.max);
  EXPECT_EQ(std::signbit(got.min), std::signbit(want.min));
  EXPECT_EQ(std::signbit(got.max), std::signbit(want.max));
}

TEST(CurveFigures, NullsAndRanges) {
  const struct {
    const char* name;
    std::vector<float> values;
    float wellNull;
    Expected want;
  } cases[] = {
      {"none", {}, X, {0, 0, 0, 0}},
      {"all null", {X, kNaN, -1}, -1, {0, 3, 0, 0}},
      {"the well's null and the format's", {X, 5, -1, 2}, -1, {2, 2, 2, 5}},
      {"infinities are values", {kInf, 1, -kInf}, X, {3, 0, -kInf, kInf}},
      {"the first of equal zeros", {-0.0f, 0.0f, 0.0f, -0.0f}, X, {4, 0, -0.0f, -0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFigures(lasload::ComputeValueFigures(c.values.data(), static_cast<int>(c.values.size()),
                                               c.wellNull),
                  c.want);
  }
  ExpectFigures(lasload::ComputeValueFigures(nullptr, 5, X, 4), {0, 0, 0, 0});
}

TEST(CurveFigures, ThreadsGiveTheFiguresOfOnePass) {
  // Long enough for several parts; zeros of both signs at the ends of the range.
  std::vector<float> values(3 << 20);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = i % 11 == 0 ? X : (i % 2 ? 0.0f : -0.0f) + static_cast<float>(i % 5);
  values[values.size() / 3] = kNaN;
  const int n = static_cast<int>(values.size());
  // The first zero, i = 5, is the min: of either sign.
  for (const float firstZero : {0.0f, -0.0f}) {
    values[5] = firstZero;
    const lasload::ValueFigures one = lasload::ComputeValueFigures(values.data(), n, X, 1);
    ExpectFigures(one, {one.values, one.nulls, firstZero, 4});
    EXPECT_EQ(one.nulls, (n + 10) / 11 + 1);
    for (const int threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      ExpectFigures(lasload::ComputeValueFigures(values.data(), n, X, threads),
                    {one.values, one.nulls, one.min, one.max});
    }
  }
}

}  // namespace
