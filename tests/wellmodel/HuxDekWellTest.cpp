/*
 * Exercises a well as the container of parameters, info items and curves, with a depth range, null
 * value and sample count stored beside them. AddParameter puts numeric items in one list and text
 * items in another. Lists keep the order of insertion, which both indexed access and first-match
 * lookup rely on. The tests hand over items they have just allocated and do not delete them, as
 * the well takes ownership.
 */
#include <gtest/gtest.h>

#include <memory>

#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekParam.h"
#include "wellmodel/HuxDekWell.h"

TEST(HuxDekWell, NewWellHoldsNothingAndTheNullRange) {
  // An unset range reads as -999.25 rather than 0, so it cannot be mistaken for a real depth of 0.
  // Index 0 of an empty list gives null.
  const HuxDekWell well;
  EXPECT_EQ(well.GetNumSamples(), 0);
  EXPECT_EQ(well.GetStart(), -999.25f);
  EXPECT_EQ(well.GetStop(), -999.25f);
  EXPECT_EQ(well.GetStep(), -999.25f);
  EXPECT_EQ(well.GetNull(), -999.25f);
  EXPECT_EQ(well.GetNumParams(), 0);
  EXPECT_EQ(well.GetNumInfo(), 0);
  EXPECT_EQ(well.GetNumCurves(), 0);
  EXPECT_EQ(well.GetParamAt(0), nullptr);
  EXPECT_EQ(well.GetInfoAt(0), nullptr);
  EXPECT_EQ(well.GetCurveAt(0), nullptr);
}

TEST(HuxDekWell, ItemsAreRoutedByKindAndKeptInOrder) {
  HuxDekWell well;
  // Numbers and texts alternate, and so do the raw and unique_ptr overloads, to show that only the
  // kind of value picks the list. An index counts within one list: COMP is the fourth item added
  // but info item 1.
  well.AddParameter(new HuxDekParam("NULL", "", -999.25f, "NULL VALUE"));
  well.AddParameter(new HuxDekParam("WELL", "", "W-1", "WELL NAME"));
  well.AddParameter(std::make_unique<HuxDekParam>("STRT", "M", 100.0f, "START DEPTH"));
  well.AddParameter(std::make_unique<HuxDekParam>("COMP", "", "NORTH OIL", "COMPANY"));
  well.AddParameter(static_cast<HuxDekParam*>(nullptr));  // ignored

  ASSERT_EQ(well.GetNumParams(), 2);
  EXPECT_STREQ(well.GetParamAt(0)->GetMnem(), "NULL");
  EXPECT_STREQ(well.GetParamAt(1)->GetMnem(), "STRT");
  // An index equal to the count, or a negative one, gives null instead of reading outside the
  // list.
  EXPECT_EQ(well.GetParamAt(2), nullptr);
  EXPECT_EQ(well.GetParamAt(-1), nullptr);
  ASSERT_EQ(well.GetNumInfo(), 2);
  EXPECT_STREQ(well.GetInfoAt(0)->GetMnem(), "WELL");
  EXPECT_STREQ(well.GetInfoAt(1)->GetMnem(), "COMP");

  // Each lookup sees only its own kind.
  EXPECT_EQ(well.GetParam("WELL"), nullptr);
  EXPECT_EQ(well.GetInfo("STRT"), nullptr);
  ASSERT_NE(well.GetParam("STRT"), nullptr);
  EXPECT_EQ(well.GetParam("STRT")->GetValue(), 100.0f);
  ASSERT_NE(well.GetInfo("WELL"), nullptr);
  CString text;
  well.GetInfo("WELL")->GetValue(text);
  EXPECT_STREQ(text, "W-1");
  EXPECT_STREQ(well.GetInfo("WELL")->GetDesc(), "WELL NAME");
}

TEST(HuxDekWell, LookupsAreExactCaseSensitiveAndReturnTheFirstMatch) {
  HuxDekWell well;
  well.AddParameter(new HuxDekParam("GR", "GAPI", 1.0f, "first"));
  well.AddParameter(new HuxDekParam("GR", "GAPI", 2.0f, "second"));
  well.AddParameter(new HuxDekParam("LOC", "", "here", "first"));
  well.AddParameter(new HuxDekParam("LOC", "", "there", "second"));
  // The two curves differ in column but share a name, so the lookup by name must be settled by
  // insertion order.
  well.AddCurve(new HuxDekCurve(well, 1, 1, "DEPT", "M", "", "first"));
  well.AddCurve(new HuxDekCurve(well, 1, 2, "DEPT", "M", "", "second"));

  EXPECT_STREQ(well.GetParam("GR")->GetDesc(), "first");
  EXPECT_STREQ(well.GetInfo("LOC")->GetDesc(), "first");
  EXPECT_STREQ(well.GetCurve("DEPT")->GetDesc(), "first");
  // These cover wrong case, a blank on either side, a prefix, a longer name and the empty string;
  // a lookup that trimmed or matched partly would find GR for some of them.
  for (const char* miss : {"gr", "GR ", " GR", "G", "GRX", ""}) {
    EXPECT_EQ(well.GetParam(miss), nullptr) << '"' << miss << '"';
  }
  EXPECT_EQ(well.GetParam(nullptr), nullptr);
  EXPECT_EQ(well.GetInfo("loc"), nullptr);
  EXPECT_EQ(well.GetCurve("dept"), nullptr);
  EXPECT_EQ(well.GetCurve(nullptr), nullptr);
}

// The depth curve is the first of column 1, wherever it stands among the curves.
TEST(HuxDekWell, TheDepthCurveIsTheFirstOfColumnOne) {
  HuxDekWell well;
  EXPECT_EQ(well.GetDepthCurve(), nullptr);
  // The curve of column 2 goes in first, so taking the curve at index 0 would fail here. Names
  // play no part either: TIME is chosen over DEPT because it was the first added with column 1.
  well.AddCurve(new HuxDekCurve(well, 1, 2, "GR", "GAPI", "", ""));
  EXPECT_EQ(well.GetDepthCurve(), nullptr);
  well.AddCurve(new HuxDekCurve(well, 1, 1, "TIME", "S", "", "first"));
  well.AddCurve(new HuxDekCurve(well, 1, 1, "DEPT", "M", "", "second"));
  ASSERT_NE(well.GetDepthCurve(), nullptr);
  EXPECT_STREQ(well.GetDepthCurve()->GetDesc(), "first");
}

TEST(HuxDekWell, DepthRangeNullAndSampleCountAreStored) {
  HuxDekWell well;
  well.SetStart(500.0f);
  well.SetStop(1000.0f);
  well.SetStep(0.5f);
  well.SetNull(-9999.0f);
  // No curve is added, so the count read back is the one set here, which also fits the range:
  // (1000 - 500) / 0.5 + 1 = 1001.
  well.SetNumSamples(1001);
  EXPECT_EQ(well.GetStart(), 500.0f);
  EXPECT_EQ(well.GetStop(), 1000.0f);
  EXPECT_EQ(well.GetStep(), 0.5f);
  EXPECT_EQ(well.GetNull(), -9999.0f);
  EXPECT_EQ(well.GetNumSamples(), 1001);
}
