#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/ExtraNulls.h"
#include "host/LoadFile.h"
#include "tests/support/TempFile.h"

namespace {

// The exporter's -9999 beside the NULL item's -999.25, in the index too, and a text curve whose
// words include one that reads as -9999.
const char* const kFile =
    "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 1 :\nSTOP.M 4 :\nSTEP.M 1 :\nNULL. -999.25 :\n"
    "~C\nDEPT.M :\nGR.GAPI :\nZONE. :{S}\n"
    "~A\n1 -9999 A\n2 -999.0 -9999\n3 5.5 B\n4 -9999.0001 C\n";

std::vector<float> Values(const HuxDekWell& well, int c) {
  const HuxDekCurve& curve = *well.GetCurveAt(c);
  return std::vector<float>(curve.GetDataPointer(), curve.GetDataPointer() + curve.GetNumSamples());
}

TEST(ExtraNulls, MatchingValuesOfNumberCurvesBecomeTheNull) {
  const TempFile file(kFile);
  lasload::LoadOptions options;
  ReadSettings::FromName("lenient", options.settings);
  lasload::LoadOutcome outcome = lasload::LoadFile(file.Path(), options);
  ASSERT_EQ(outcome.status, lasload::LoadStatus::Loaded);
  HuxDekWell& well = *outcome.well;
  ASSERT_EQ(well.GetNumCurves(), 3);
  ASSERT_NE(well.GetCurveAt(2)->GetText(), nullptr);
  const std::string zone = well.GetCurveAt(2)->GetText()->GetWords().at(1);

  // NaN and infinity match nothing; the well's own null is no change.
  EXPECT_EQ(lasload::ApplyExtraNulls(well, {-9999, -999, NAN, INFINITY, -999.25}), 3u);
  const float null = well.GetNull();
  // -9999.0001 is -9999 as a float: the comparison is the well's own.
  EXPECT_EQ(Values(well, 1), (std::vector<float>{null, null, 5.5f, null}));
  EXPECT_EQ(Values(well, 0), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(well.GetCurveAt(2)->GetText()->GetWords().at(1), zone);
  EXPECT_EQ(lasload::ApplyExtraNulls(well, {}), 0u);
}

}  // namespace
