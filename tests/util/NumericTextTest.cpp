#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "util/NumericText.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kEps = 1.1920928955078125e-07;  // 2^-23

struct Accepted {
  std::string text;
  double expected;
};

// A value that keeps at most nine digits and is scaled by an exact power of ten is the correctly
// rounded double of its decimal, so plain literals are the exact expectations here.
TEST(ParseDouble, AcceptsPlainSignedDecimals) {
  const Accepted cases[] = {
      {" 12", 12.0},
      {"\t-3.5", -3.5},
      {"2.3456", 2.3456},
      {"-999.25", -999.25},
      {"1234.5678", 1234.5678},
      {"+0.5", 0.5},
      {"1.", 1.0},
      {".25", 0.25},
      // No digit at all reads as 0.
      {"-", 0.0},
      {"+", 0.0},
      {".", 0.0},
      {"-.", 0.0},
      // Leading zeros leave the accumulator at 0 and do not count as significant.
      {"007", 7.0},
      {"000000000000123", 123.0},
      {"0.00000000012", 1.2e-10},
      {"123456789", 123456789.0},
      // Nine significant digits, cut off rather than rounded.
      {"3.14159265358979", 3.14159265},
      {"0.1234567891", 0.123456789},
      {"-0.9999999999", -0.999999999},
      {"123456789.5", 123456789.0},
      // An integer part beyond nine digits goes to the standard conversion, fraction and all.
      {"12345678901", 12345678901.0},
      {"-12345678901", -12345678901.0},
      {"+12345678901", 12345678901.0},
      {"1234567890.5", 1234567890.5},
      {"99999999999999999999.25", 99999999999999999999.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    double value = 42.0;
    ASSERT_EQ(ParseDouble(value, c.text.c_str()), 1);
    EXPECT_EQ(value, c.expected);
  }
}

TEST(ParseDouble, NegativeZeroIsPositive) {
  for (const char* text : {"-0", "-0.000", "-.0", "-"}) {
    SCOPED_TRACE(text);
    double value = 42.0;
    ASSERT_EQ(ParseDouble(value, text), 1);
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(std::signbit(value));
  }
}

TEST(ParseDouble, FractionsBeyondTheExactPowersOfTen) {
  double value = 0.0;
  // Thirty zeros after the point: 5e-31, scaled by a power of ten that is no longer exact.
  ASSERT_EQ(ParseDouble(value, ("0." + std::string(30, '0') + "5").c_str()), 1);
  EXPECT_DOUBLE_EQ(value, 5e-31);
  // So many zeros that the value underflows: still a number, 0.
  ASSERT_EQ(ParseDouble(value, ("-0." + std::string(400, '0') + "7").c_str()), 1);
  EXPECT_EQ(value, 0.0);
}

TEST(ParseDouble, IntegerPartTooLongForADoubleIsInfinite) {
  double value = 0.0;
  ASSERT_EQ(ParseDouble(value, ("1" + std::string(400, '0')).c_str()), 1);
  EXPECT_EQ(value, HUGE_VAL);
  ASSERT_EQ(ParseDouble(value, ("-9" + std::string(400, '9') + ".5").c_str()), 1);
  EXPECT_EQ(value, -HUGE_VAL);
}

TEST(ParseDouble, RefusesAnythingButAPlainDecimalAndLeavesTheValue) {
  // clang-format off
  const char* const cases[] = {
      "", " ", "  \t ", "\t",
      "12 ", "12\t", "12\n", "12\r",
      "\r12", "\n12",  // only blanks and tabs are skipped
      "1e5", "1.5E+03", "1E", "1,5", "1.2.3", "..",
      "+-1", "--1", "-+1", "1-", "- 1", "1 2",
      "0x10", "abc", "12a", "nan", "inf",
  };
  // clang-format on
  for (const char* text : cases) {
    SCOPED_TRACE(std::string("text \"") + text + "\"");
    double value = 42.0;
    EXPECT_EQ(ParseDouble(value, text), 0);
    EXPECT_EQ(value, 42.0);
  }
}

TEST(ParseFloat, RoundsToTheNearestFloat) {
  struct Case {
    std::string text;
    float expected;
  };
  const Case cases[] = {
      {"2.3456", 2.3456f},
      {"-999.25", -999.25f},
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},  // 2^24 + 1 ties to even
      // The printed FLT_MAX is above the float's value but rounds to it, not to an infinity.
      {"340282350000000000000000000000000000000", FLT_MAX},
      {"-340282350000000000000000000000000000000", -FLT_MAX},
      // Exactly half a unit above FLT_MAX ties to the even neighbour, the infinity.
      {"340282356779733661637539395458142568448", kInf},
      {"1" + std::string(39, '0'), kInf},
      {"-1" + std::string(39, '0'), -kInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    float value = 42.0f;
    ASSERT_EQ(ParseFloat(value, c.text.c_str()), 1);
    EXPECT_EQ(value, c.expected);
  }
}

TEST(ParseFloat, RefusalLeavesTheValue) {
  for (const char* text : {"abc", "1e5", "", "1,5"}) {
    SCOPED_TRACE(text);
    float value = 7.5f;
    EXPECT_EQ(ParseFloat(value, text), 0);
    EXPECT_EQ(value, 7.5f);
  }
}

TEST(RoundFloat, HalfAwayFromZeroAtFloatPrecision) {
  struct Case {
    float x;
    int expected;
  };
  const Case cases[] = {
      {2.5f, 3},
      {-2.5f, -3},
      {2.4999f, 2},
      {0.0f, 0},
      {-0.0f, 0},
      // The sum is rounded to float before truncation.
      {0.49999997f, 1},
      {-0.49999997f, -1},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      // Outside the int range the result saturates; NaN gives INT_MIN.
      {2147483648.0f, INT_MAX},
      {3e9f, INT_MAX},
      {-2147483648.0f, INT_MIN},
      {-3e9f, INT_MIN},
      {kInf, INT_MAX},
      {-kInf, INT_MIN},
      {kNaNf, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundFloat(c.x), c.expected);
  }
}

TEST(CountSamples, RoundedQuotientPlusOne) {
  struct Case {
    float start, stop, step;
    int expected;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 0.1f, 101},
      {1000.0f, 1100.0f, 0.5f, 201},
      {1100.0f, 1000.0f, -0.5f, 201},
      {100.15f, 200.45f, 0.05f, 2007},  // float quotient 2005.9998 rounds to 2006
      {1000.0f, 1000.0f, 0.5f, 1},
      {1000.0f, 1100.0f, -0.5f, -199},  // the step disagrees with the range
      // A step of 0 and ranges whose count leaves the int range clamp to it; 0/0 gives INT_MIN.
      {1000.0f, 1100.0f, 0.0f, INT_MAX},
      {1100.0f, 1000.0f, 0.0f, INT_MIN},
      {1000.0f, 1000.0f, 0.0f, INT_MIN},
      {-3e38f, 3e38f, 1e-30f, INT_MAX},
      {3e38f, -3e38f, 1e-30f, INT_MIN},
      {0.0f, -4294967296.0f, 1.0f, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.stop << " by " << c.step);
    EXPECT_EQ(CountSamples(c.start, c.stop, c.step), c.expected);
  }
}

TEST(RoundDouble, HalfAwayFromZeroAndSaturates) {
  struct Case {
    double x;
    int expected;
  };
  const Case cases[] = {
      {2.5, 3},        {-2.5, -3},       {0.49999999999, 0},      {0.5, 1},
      {-0.5, -1},      {1e-8, 0},        {2147483647.4, INT_MAX}, {-2147483648.4, INT_MIN},
      {1e10, INT_MAX}, {-1e10, INT_MIN}, {kNaN, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundDouble(c.x), c.expected);
  }
}

TEST(IsWithinTolerance, ToleranceStepsWithTheReference) {
  struct Case {
    float reference, value;
    int expected;
  };
  const Case cases[] = {
      {5.0f, 0.001f, 1},
      // A negative small reference is ten times stricter.
      {-5.0f, 0.001f, 0},
      {-5.0f, 0.00009f, 1},
      {0.0f, 0.0009f, 1},
      // 9.9 itself is still a small reference.
      {9.9f, 0.0011f, 0},
      {9.95f, 0.0009f, 1},
      {9.95f, 0.0011f, 0},
      {50.0f, 0.009f, 1},
      {50.0f, 0.011f, 0},
      {150.0f, 0.2f, 0},
      {2000.0f, 0.9f, 1},
      // Magnitudes of both.
      {-2000.0f, -0.9f, 1},
      {99999.0f, 9.9f, 0},
      {100000.0f, 9.9f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reference << ", " << c.value);
    EXPECT_EQ(IsWithinTolerance(c.reference, c.value), c.expected);
  }
}

TEST(EpsilonComparisons, StrictOnBothSides) {
  struct Case {
    double a, b;
    int equals, differs;
  };
  const Case cases[] = {
      {1.0, 1.0, 1, 0},
      {1.0, 1.0 + kEps / 2, 1, 0},
      // Exactly eps apart: neither.
      {1.0, 1.0 + kEps, 0, 0},
      {1.0, 1.0 - kEps, 0, 0},
      {1.0, 1.0 + 2 * kEps, 0, 1},
      {kNaN, 1.0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(DoubleEquals(c.a, c.b), c.equals);
    EXPECT_EQ(DoubleDiffers(c.a, c.b), c.differs);
    EXPECT_EQ(FloatEquals(static_cast<float>(c.a), static_cast<float>(c.b)), c.equals);
    EXPECT_EQ(FloatDiffers(static_cast<float>(c.a), static_cast<float>(c.b)), c.differs);
  }
  EXPECT_EQ(FloatEquals(0.1f, 0.1000001f), 1);
  // Floats near 1000 are 6e-5 apart: distinct floats there always differ.
  EXPECT_EQ(FloatEquals(1000.0f, 1000.0001f), 0);
  EXPECT_EQ(FloatDiffers(1000.0f, 1000.0001f), 1);
}

}  // namespace
