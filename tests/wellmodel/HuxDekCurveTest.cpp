/*
 * Follows a curve's sample array from construction on: filled with -999.25, absent when no samples
 * are asked for, put off until the first read, or replaced by an array handed in from outside.
 * Each test builds its HuxDekWell first, because the curve refers back to that very object.
 */
#include <gtest/gtest.h>

#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

TEST(HuxDekCurve, ValueArrayStartsNullAndIsAbsentForNoSamples) {
  HuxDekWell well;
  HuxDekCurve curve(well, 3, 2, "GR", "GAPI", "45 310 01 00", "GAMMA RAY");
  EXPECT_EQ(curve.GetNumSamples(), 3);
  EXPECT_EQ(curve.GetIndex(), 2);
  EXPECT_EQ(&curve.GetWell(), &well);
  EXPECT_STREQ(curve.GetName(), "GR");
  EXPECT_STREQ(curve.GetUnit(), "GAPI");
  EXPECT_STREQ(curve.GetDesc(), "GAMMA RAY");
  CString value;
  curve.GetValue(value);
  EXPECT_STREQ(value, "45 310 01 00");
  ASSERT_NE(curve.GetDataPointer(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(curve.GetDataPointer()[i], -999.25f) << i;
  curve.GetDataPointer()[2] = 7.5f;
  EXPECT_EQ(static_cast<const HuxDekCurve&>(curve).GetDataPointer()[2], 7.5f);

  // Zero and negative counts both end as 0 samples with a null pointer, so callers must check one
  // of them before reading.
  for (int count : {0, -1, -1000}) {
    const HuxDekCurve empty(well, count, 1, "DEPT", "M", "", "");
    EXPECT_EQ(empty.GetNumSamples(), 0) << count;
    EXPECT_EQ(empty.GetDataPointer(), nullptr) << count;
  }
  EXPECT_EQ(HuxDekCurve::nSizeofValue, 4);
}

TEST(HuxDekCurve, DeferredValuesReadAsNullUntilAnArrayIsAdopted) {
  HuxDekWell well;
  HuxDekCurve curve(well, 2, 1, "DEPT", "M", "", "");
  curve.DeferValues(3);
  EXPECT_TRUE(curve.HasDeferredValues());
  EXPECT_EQ(curve.GetNumSamples(), 3);
  // Reading through a const reference is enough to create the array and end the deferral, so
  // HasDeferredValues has to be checked before this.
  const HuxDekCurve& view = curve;
  ASSERT_NE(view.GetDataPointer(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view.GetDataPointer()[i], -999.25f) << i;
  EXPECT_FALSE(curve.HasDeferredValues());

  std::shared_ptr<float[]> values(new float[4]{1, 2, 3, 4});
  // Deferring again shows that adoption clears that state too. The count comes from the argument:
  // 3 samples, though the array holds 4 floats.
  curve.DeferValues(3);
  curve.AdoptValues(values, 3);
  EXPECT_FALSE(curve.HasDeferredValues());
  EXPECT_EQ(curve.GetNumSamples(), 3);
  EXPECT_EQ(curve.GetDataPointer(), values.get());  // taken, not copied
  curve.AdoptValues(nullptr, 3);
  EXPECT_EQ(curve.GetNumSamples(), 0);
  EXPECT_EQ(curve.GetDataPointer(), nullptr);
}
