// ParseDoubleExact and ParseDoubleWithExponentExact: the value narrows to the float nearest the
// decimal, rounded once. The expected bits were worked out with exact rational arithmetic, apart
// from the parsers under test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "util/DecimalScan.h"
#include "util/NumericText.h"

namespace {

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

struct Case {
  std::string text;
  std::uint32_t nearest;     // the float nearest the decimal
  std::uint32_t nineDigits;  // what ParseDouble gives, narrowed: the design's value
};

const std::string kHalfBelowSmallest =  // 2^-150, halfway between 0 and the smallest float
    "0." + std::string(45, '0') +
    "700649232162408535461864791644958065640130970938257885878534141944895541342930300743319094"
    "181060791015625";

// clang-format off
const Case kPlainCases[] = {
    // Twelve digits: the nine-digit cut gives a float below the nearest one.
    {"0.424941346606", 0x3ed991ea, 0x3ed991e9},
    {"+.424941346606", 0x3ed991ea, 0x3ed991e9},
    {"-0000.424941346606", 0xbed991ea, 0xbed991e9},
    {"0.00007315816401387565", 0x38996c7e, 0x38996c7d},
    // The nearest double is the halfway point between two floats; the decimal lies below it, so
    // double then float rounds the wrong way (to even, upward).
    {"3.297672152519226", 0x40530d0f, 0x40530d0f},
    {"0.05856923572719097", 0x3d6fe64b, 0x3d6fe64b},
    // Just above 1 + 2^-24 (halfway), so close that the double is the halfway point; on it exactly
    // the tie goes to even; just below it, down.
    {"1.0000000596046447753906250001", 0x3f800001, 0x3f800000},
    {"1.000000059604644775390625", 0x3f800000, 0x3f800000},
    {"1.0000000596046447753906249999", 0x3f800000, 0x3f800000},
    // 2^24 + 1 is halfway too: on it to even, just above it up.
    {"16777217", 0x4b800000, 0x4b800000},
    {"16777217.0000000001", 0x4b800001, 0x4b800000},
    {"9007199254740993", 0x5a000000, 0x5a000000},
    // Subnormals: half the smallest float ties to zero, a hair above it is the smallest float.
    {kHalfBelowSmallest, 0x00000000, 0x00000000},
    {kHalfBelowSmallest + "1", 0x00000001, 0x00000000},
    {"0." + std::string(44, '0') + "1401298464324817", 0x00000001, 0x00000001},
    // Just below the point halfway between FLT_MAX and 2^128 is FLT_MAX; on it, an infinity.
    {"340282356779733661637539395458142568447.9", 0x7f7fffff, 0x7f800000},
    {"-340282356779733661637539395458142568447.9", 0xff7fffff, 0xff800000},
    {"340282356779733661637539395458142568448", 0x7f800000, 0x7f800000},
    {"1" + std::string(400, '0'), 0x7f800000, 0x7f800000},
    // Odd forms keep their values: no digit, or only zeros, is a positive zero.
    {"-", 0x00000000, 0x00000000},
    {".", 0x00000000, 0x00000000},
    {"-0.0000", 0x00000000, 0x00000000},
    // A negative one too small for any float is a negative zero.
    {"-0." + std::string(400, '0') + "7", 0x80000000, 0x80000000},
    {"-" + kHalfBelowSmallest, 0x80000000, 0x80000000},
    {"5.", 0x40a00000, 0x40a00000},
    {"-999.25", 0xc479d000, 0xc479d000},
};
// clang-format on

TEST(ParseDoubleExact, NarrowsToTheNearestFloatWhereNineDigitsDoNot) {
  for (const auto& c : kPlainCases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    double exact = 42.0;
    double nine = 42.0;
    ASSERT_EQ(ParseDoubleExact(exact, c.text.c_str()), 1);
    ASSERT_EQ(ParseDouble(nine, c.text.c_str()), 1);
    EXPECT_EQ(Bits(NarrowToFloat(exact)), c.nearest);
    EXPECT_EQ(Bits(NarrowToFloat(nine)), c.nineDigits);
    // The data path narrows with a plain conversion: the same float, inside the float range.
    if (std::fabs(exact) < 3.4e38) {
      EXPECT_EQ(Bits(static_cast<float>(exact)), c.nearest);
    }
  }
}

TEST(ParseDoubleExact, StaysWithinAUnitOfTheNearestDouble) {
  // Moved off the halfway point toward the decimal, by one unit in the last place only.
  double value = 0.0;
  ASSERT_EQ(ParseDoubleExact(value, "1.0000000596046447753906250001"), 1);
  EXPECT_EQ(value, std::nextafter(1.000000059604644775390625, 2.0));
  ASSERT_EQ(ParseDoubleExact(value, "3.297672152519226"), 1);
  EXPECT_EQ(value, std::nextafter(3.297672152519226, 0.0));
  // Elsewhere the nearest double itself, every digit counted.
  ASSERT_EQ(ParseDoubleExact(value, "0.424941346606"), 1);
  EXPECT_EQ(value, 0.424941346606);
  ASSERT_EQ(ParseDoubleExact(value, "1234567.123456789012345"), 1);
  EXPECT_EQ(value, 1234567.123456789012345);
}

TEST(ParseDoubleExact, AcceptsAndEndsWhereTheNineDigitScanDoes) {
  // clang-format off
  const char* const texts[] = {
      "", " ", "\t", "12 ", "12\r", "\r12", "1e5", "1.5E+03", "1,5", "1.2.3", "..", "+-1", "--1",
      "1-", "- 1", "0x10", "abc", "12a", "nan", "inf", " -.5", "\t+7.", "0.4249413466061x",
  };
  // clang-format on
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("text \"") + text + "\"");
    double a = 42.0;
    double b = 42.0;
    EXPECT_EQ(ParseDoubleExact(a, text), ParseDouble(b, text));
    if (*text != ' ' && *text != '\t' && *text != '\0') {
      double ignored;
      EXPECT_EQ(ScanDecimalExact(ignored, text), ScanDecimal(ignored, text));
    }
  }
  double value = 42.0;
  EXPECT_EQ(ParseDoubleExact(value, "1e5"), 0);
  EXPECT_EQ(value, 42.0);  // a refusal leaves the output
}

TEST(ParseDoubleWithExponentExact, RoundsOnceWithAnExponentToo) {
  struct ExponentCase {
    const char* text;
    int kind;
    std::uint32_t nearest;
    std::uint32_t throughDouble;  // ParseDoubleWithExponent, narrowed
  };
  const ExponentCase cases[] = {
      {"1.0000000596046447753906250001e0", 2, 0x3f800001, 0x3f800000},
      {"3.4028235677973366e38", 2, 0x7f7fffff, 0x7f800000},
      {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
       "094181060791015625001e-46",
       2, 0x00000001, 0x00000000},
      {"-4.24941346606E-1", 2, 0xbed991ea, 0xbed991ea},
      {"1e-50", 2, 0x00000000, 0x00000000},
      {"-1e-400", 2, 0x00000000, 0x00000000},
      {"1E+39", 2, 0x7f800000, 0x7f800000},
      {"0.424941346606", 1, 0x3ed991ea, 0x3ed991e9},  // plain: every digit counts here as well
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double exact = 42.0;
    double through = 42.0;
    ASSERT_EQ(ParseDoubleWithExponentExact(exact, c.text), c.kind);
    ASSERT_EQ(ParseDoubleWithExponent(through, c.text), c.kind);
    EXPECT_EQ(Bits(NarrowToFloat(exact)), c.nearest);
    EXPECT_EQ(Bits(NarrowToFloat(through)), c.throughDouble);
  }
  for (const char* text : {"1e", "e5", ".e5", "1e+", "1.5e3x", "1e5 "}) {
    SCOPED_TRACE(text);
    double value = 42.0;
    EXPECT_EQ(ParseDoubleWithExponentExact(value, text), 0);
    EXPECT_EQ(value, 42.0);
  }
}

}  // namespace
