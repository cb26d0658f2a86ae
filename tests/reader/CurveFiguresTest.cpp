// The figures of a curve's values: what counts as null, and the same figures however many
// threads share a long curve, down to which of two equal zeros is the min.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "reader/CurveFigures.h"
#include "wellmodel/HuxDekWell.h"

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

// On any number of threads: the same values made NaN, and the same values kept aside in the
// order of the samples, from parts on both sides of every cut.
TEST(NullsToNan, ThreadsGiveTheValuesOfOnePass) {
  const float wellNull = -9999;
  const int n = 3 << 18;
  auto filled = [&] {
    auto well = std::make_unique<HuxDekWell>();
    well->SetNull(wellNull);
    for (int c = 0; c < 2; ++c) {
      auto curve = std::make_unique<HuxDekCurve>(*well, n, c + 1, c ? "GR" : "DEPT", "", "", "");
      float* data = curve->GetDataPointer();
      for (int i = 0; i < n; ++i) {
        const int k = i + c;
        data[i] = k % 7 == 0 ? wellNull : k % 13 == 0 ? X : k % 101 == 0 ? kNaN : k * 0.5f;
      }
      well->AddCurve(std::move(curve));
    }
    return well;
  };
  const auto one = filled();
  const std::vector<std::vector<lasload::KeptValue>> kept = lasload::NullsToNan(*one, 1);
  ASSERT_EQ(kept.size(), 2u);
  // The fill under another null, and the file's NaNs: NaN now, their values kept.
  for (int c = 0; c < 2; ++c) {
    const std::vector<lasload::KeptValue>& curve = kept[static_cast<std::size_t>(c)];
    EXPECT_GT(curve.size(), static_cast<std::size_t>(n / 20));
    for (const lasload::KeptValue& value : curve) {
      EXPECT_TRUE(value.value == X || std::isnan(value.value));
      EXPECT_TRUE(std::isnan(one->GetCurveAt(c)->GetDataPointer()[value.index]));
    }
  }
  for (const int threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    const auto many = filled();
    const std::vector<std::vector<lasload::KeptValue>> got = lasload::NullsToNan(*many, threads);
    for (int c = 0; c < 2; ++c) {
      const float* a = one->GetCurveAt(c)->GetDataPointer();
      const float* b = many->GetCurveAt(c)->GetDataPointer();
      int differ = 0;
      for (int i = 0; i < n; ++i)
        differ += !(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])));
      EXPECT_EQ(differ, 0);
      const auto& want = kept[static_cast<std::size_t>(c)];
      const auto& have = got[static_cast<std::size_t>(c)];
      ASSERT_EQ(have.size(), want.size());
      for (std::size_t j = 0; j < want.size(); ++j) {
        EXPECT_EQ(have[j].index, want[j].index);
        EXPECT_EQ(std::isnan(have[j].value), std::isnan(want[j].value));
      }
    }
  }
}

}  // namespace
