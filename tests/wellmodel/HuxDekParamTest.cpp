/*
 * Checks an item that holds either a float or a text, depending on the type of the third
 * constructor argument. The numeric tests turn floats into text and compare it with fixed strings
 * or read it back; the text test checks that the string is kept unchanged and that null arguments
 * are accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "wellmodel/HuxDekParam.h"

TEST(HuxDekParam, NumericTextIsTheShortestThatReadsBackToTheSameFloat) {
  struct Row {
    float value;
    const char* text;
  };
  // The shorter notation wins: 1e+08 takes 5 characters against 9 for 100000000, while 16777216
  // stays plain.
  const Row rows[] = {
      {-999.25f, "-999.25"},     {0.1f, "0.1"},           {100.0f, "100"},     {35.5f, "35.5"},
      {1e-07f, "1e-07"},         {1e8f, "1e+08"},         {0.0f, "0"},         {-0.0f, "-0"},
      {16777216.0f, "16777216"}, {123.4567f, "123.4567"}, {1000.5f, "1000.5"},
  };
  for (const Row& r : rows) {
    const HuxDekParam item("X", "", r.value, "");
    CString text;
    item.GetValue(text);
    EXPECT_STREQ(text, r.text) << r.value;
    EXPECT_EQ(item.IsNumeric(), 1);
  }

  // Whatever the value, the text reads back to it exactly.
  const float hard[] = {0.3f,
                        1.0f / 3.0f,
                        std::numeric_limits<float>::min(),
                        std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::max(),
                        -std::numeric_limits<float>::max(),
                        2005.9998f,
                        100.15f};
  // The comparison is exact, so a text with one digit too few fails here, down to the smallest
  // denormal.
  for (float f : hard) {
    CString text;
    HuxDekParam("X", "", f, "").GetValue(text);
    EXPECT_EQ(std::strtof(text, nullptr), f) << text.c_str();
  }

  // NaN never equals itself, so it could not go through the read-back loop above; its text is
  // compared instead.
  CString special;
  HuxDekParam("X", "", std::numeric_limits<float>::infinity(), "").GetValue(special);
  EXPECT_STREQ(special, "inf");
  HuxDekParam("X", "", std::nanf(""), "").GetValue(special);
  EXPECT_STREQ(special, "nan");
}

TEST(HuxDekParam, TextItemKeepsItsTextAndHasNoNumber) {
  const HuxDekParam item("WELL", "", "  W-1 ", "WELL NAME");
  EXPECT_EQ(item.IsNumeric(), 0);
  // A numeric item holding 0 returns the same value, so only IsNumeric tells the two apart.
  EXPECT_EQ(item.GetValue(), 0.0f);
  CString text;
  item.GetValue(text);
  EXPECT_STREQ(text, "  W-1 ");  // stored as given, not trimmed
  const HuxDekParam nulls(nullptr, nullptr, static_cast<const char*>(nullptr), nullptr);
  EXPECT_STREQ(nulls.GetMnem(), "");
  EXPECT_STREQ(nulls.GetDesc(), "");
}
