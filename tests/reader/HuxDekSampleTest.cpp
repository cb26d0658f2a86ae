/*
 * Checks the growing array and the depth sample built on it. A sample collects text tokens,
 * directly or from a splitter, then converts them to numbers in one pass that stops at the first
 * token that is not a number; its values and depth test mean something only after that pass.
 * Capacities are checked exactly because they show when storage grows, and by how much.
 */
#include <gtest/gtest.h>

#include <string>

#include "reader/HuxDekSample.h"
#include "reader/NArray.h"
#include "util/NManyTokenSplitter.h"

namespace {

// A full array grows by 250 over its present capacity: reserved at 2, the third element takes it
// to 252. Growth must carry over strings that own heap storage as well as short ones.
TEST(NArray, GrowsByItsStepAndCarriesTheElementsOver) {
  NArray<CString> a;
  EXPECT_EQ(a.GetCapacity(), 0);
  EXPECT_EQ(a.GetGrowBy(), 250);
  a.Reserve(2);
  a.Add("one");
  a.Add(CString(std::string(40, 'x')));  // past the short-string size: owns heap storage
  EXPECT_EQ(a.GetCapacity(), 2);
  a.Add("three");
  EXPECT_EQ(a.GetCapacity(), 252);
  EXPECT_EQ(a[0], "one");
  EXPECT_EQ(a[1], std::string(40, 'x').c_str());
  EXPECT_EQ(a[2], "three");

  // Emptying keeps the storage; reserving never drops elements in use.
  a.Empty();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetCapacity(), 252);
  a.Add("again");
  a.Reserve(0);
  // Reserve(0) shrinks the 252 places only down to the one element in use.
  EXPECT_EQ(a.GetCapacity(), 1);
  EXPECT_EQ(a[0], "again");

  NArray<CString> b;
  b.Reserve(3);
  b.Add("p");
  b.Add("q");
  b.CopyFrom(a);  // copies index 0 only; size stays
  EXPECT_EQ(b.GetSize(), 2);
  EXPECT_EQ(b[0], "again");
  EXPECT_EQ(b[1], "q");

  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.GetCapacity(), 0);
}

// Growth starts from the given capacity: 3 becomes 253 at the fourth token. From 0 it is 250 at
// the first token and 500 at the 251st.
TEST(HuxDekSample, TakesItsCapacityThenGrowsBy250) {
  HuxDekSample sample(3);
  EXPECT_EQ(sample.GetTokenCapacity(), 3);
  EXPECT_EQ(sample.GetValueCapacity(), 3);
  for (const char* t : {"1", "2", "3"}) sample.AddToken(t);
  EXPECT_EQ(sample.GetTokenCapacity(), 3);
  sample.AddToken("4");
  EXPECT_EQ(sample.GetTokenCapacity(), 253);
  EXPECT_EQ(sample.ConvertTokens(), 0);
  EXPECT_EQ(sample.GetNumValues(), 4);
  EXPECT_EQ(sample.GetValueAt(0), 1);
  EXPECT_EQ(sample.GetValueAt(3), 4);

  HuxDekSample none(0);
  for (int i = 0; i < 251; ++i) none.AddToken("7");
  EXPECT_EQ(none.GetTokenCapacity(), 500);
}

// The splitter yields 1000, 1.5, abc and 2.5, since tabs count as blanks and runs of them make no
// empty tokens. AddTokens takes a first index and a count: (1, 2) adds 1.5 and abc, (3, 5) adds
// just 2.5, and (0, 0) adds nothing.
TEST(HuxDekSample, TokensFromATokenizerAreCopiedInOrder) {
  NManyTokenSplitter splitter;
  splitter.SetText(" 1000\t\t1.5  abc 2.5 ");
  splitter.SetDelimiter(' ', 1);
  splitter.Split();
  HuxDekSample sample(2);
  sample.AddToken("first");
  sample.AddTokens(splitter, 1, 2);
  sample.AddTokens(splitter, 3, 5);  // clipped to the tokens there are
  sample.AddTokens(splitter, 0, 0);
  ASSERT_EQ(sample.GetNumTokens(), 4);
  EXPECT_STREQ(sample.GetTokenAt(0), "first");
  EXPECT_STREQ(sample.GetTokenAt(1), "1.5");
  EXPECT_STREQ(sample.GetTokenAt(2), "abc");
  EXPECT_STREQ(sample.GetTokenAt(3), "2.5");
  // One past the last token gives empty text, not a null pointer.
  EXPECT_STREQ(sample.GetTokenAt(4), "");
  EXPECT_EQ(sample.ConvertTokens(), -2);
  EXPECT_EQ(sample.GetBadToken(), "first");
}

// Values before the bad token stay readable, and 2.5 after it is never converted. Clear drops
// tokens, values and the bad token but keeps the capacity.
TEST(HuxDekSample, ConversionStopsAtTheFirstNonNumber) {
  HuxDekSample sample(3);
  for (const char* t : {"1.5", "abc", "2.5"}) sample.AddToken(t);
  EXPECT_EQ(sample.ConvertTokens(), -2);
  EXPECT_EQ(sample.GetNumValues(), 1);
  EXPECT_EQ(sample.GetValueAt(0), 1.5);
  EXPECT_EQ(sample.GetBadToken(), "abc");
  EXPECT_EQ(sample.GetValueAt(1), -999.25);  // outside the values converted

  sample.Clear();
  EXPECT_EQ(sample.GetNumValues(), 0);
  EXPECT_EQ(sample.GetNumTokens(), 0);
  EXPECT_EQ(sample.ConvertTokens(), 0);
  EXPECT_EQ(sample.GetBadToken(), "");
  EXPECT_EQ(sample.GetTokenCapacity(), 3);
}

// The depth looked for is start + index * step, here 100 + 2 * 0.5 = 101, and the tolerance is
// 0.01 * 0.5 = 0.005: 0.004 off matches, 0.006 does not. With the step of -0.5 from 102 the target
// is again 101, yet even an exact value gives 0.
TEST(HuxDekSample, IsAtDepthWithinAHundredthOfAStep) {
  struct Row {
    double value;
    double step;
    int expected;
  };
  const Row rows[] = {
      {101.004, 0.5, 1},
      {100.996, 0.5, 1},
      {101.006, 0.5, 0},
      {101.0, -0.5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    HuxDekSample sample(1);
    // std::to_string writes six decimals, enough to keep the thousandths that decide these rows.
    sample.AddToken(std::to_string(row.value).c_str());
    ASSERT_EQ(sample.ConvertTokens(), 0);
    EXPECT_EQ(sample.IsAtDepth(2, row.step < 0 ? 102 : 100, row.step), row.expected);
  }
  EXPECT_EQ(HuxDekSample(1).IsAtDepth(0, 0, 1), 0);  // no value yet
}

// A sample made without a capacity is not ready until SetCapacity is called. The class record
// names its base by address and has no create function, so the class cannot be made through its
// record.
TEST(HuxDekSample, StatesAndRecord) {
  HuxDekSample unsized;
  EXPECT_EQ(unsized.GetState(), NSafeObject::StateNotReady);
  EXPECT_EQ(unsized.IsValid(), 0);
  unsized.SetCapacity(2);
  EXPECT_EQ(unsized.IsValid(), 1);
  EXPECT_EQ(HuxDekSample(3).IsValid(), 1);

  const CRuntimeClass* record = unsized.GetRuntimeClass();
  EXPECT_STREQ(record->m_lpszClassName, "HuxDekSample");
  EXPECT_EQ(record->m_pBaseClass, &NSafeObject::classNSafeObject);
  EXPECT_EQ(record->m_wSchema, 0xFFFFu);
  EXPECT_EQ(record->m_pfnCreateObject, nullptr);
}

}  // namespace
