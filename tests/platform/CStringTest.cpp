/*
 * Pins down CString's edge behaviour: which bytes trimming strips, how out-of-range positions and
 * counts are clamped or ignored, how long formatted text may grow, and how strings compare. The
 * tests build their own strings and share nothing except the string resource table, which lives
 * outside the strings. The test that fills that table clears it first, so entries left from
 * earlier cannot satisfy a lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/CString.h"

TEST(CString, TrimRemovesOnlyTheSixWhiteSpaceBytes) {
  CString both(" \t\n\v\f\rA B\r\f\v\n\t ");
  both.Trim();
  EXPECT_STREQ(both, "A B");

  // A no-break space (0xA0) and other bytes are content, whatever the locale says.
  CString other("\xA0x\xA0");
  other.Trim();
  EXPECT_STREQ(other, "\xA0x\xA0");

  CString left("  a  ");
  left.TrimLeft();
  EXPECT_STREQ(left, "a  ");
  CString right("  a  ");
  right.TrimRight();
  EXPECT_STREQ(right, "  a");

  CString blank(" \t\r\n");
  blank.Trim();
  EXPECT_EQ(blank.IsEmpty(), 1);
}

TEST(CString, FindAndExtractClampOutOfRangeArguments) {
  const CString s("abcab");
  struct Row {
    const char* what;
    CString got;
    const char* want;
  };
  // A negative start is raised to 0 without shortening the count: Mid(-1, 2) gives "ab", not "a".
  // A negative count reads as 0.
  const Row rows[] = {
      {"Left(0)", s.Left(0), ""},         {"Left(-1)", s.Left(-1), ""},
      {"Left(99)", s.Left(99), "abcab"},  {"Mid(-3)", s.Mid(-3), "abcab"},
      {"Mid(5)", s.Mid(5), ""},           {"Mid(99)", s.Mid(99), ""},
      {"Mid(3, 99)", s.Mid(3, 99), "ab"}, {"Mid(-1, 2)", s.Mid(-1, 2), "ab"},
      {"Mid(1, 0)", s.Mid(1, 0), ""},     {"Mid(1, -4)", s.Mid(1, -4), ""},
      {"Right(2)", s.Right(2), "ab"},     {"Right(99)", s.Right(99), "abcab"},
      {"Right(-1)", s.Right(-1), ""},
  };
  for (const Row& r : rows) EXPECT_STREQ(r.got, r.want) << r.what;

  EXPECT_EQ(s.Find('b'), 1);
  // The result counts from the start of the string, not from the search start: in "abcab" the
  // search skips the b at 1 and reports 4.
  EXPECT_EQ(s.Find('b', 2), 4);
  EXPECT_EQ(s.Find('b', -7), 1);
  EXPECT_EQ(s.Find('b', 5), -1);
  EXPECT_EQ(s.Find('b', 99), -1);
  EXPECT_EQ(s.Find('z'), -1);
  EXPECT_EQ(s.Find("ab", 1), 3);
  EXPECT_EQ(s.Find("ab", 99), -1);
  EXPECT_EQ(s.Find("abx"), -1);
  EXPECT_EQ(s.ReverseFind('a'), 3);
  EXPECT_EQ(s.ReverseFind('z'), -1);
  EXPECT_EQ(s.FindOneOf("xc"), 2);
  EXPECT_EQ(s.FindOneOf("xyz"), -1);

  // Index 5 equals the length, so it is the first one past the text.
  EXPECT_EQ(s.GetAt(-1), '\0');
  EXPECT_EQ(s.GetAt(5), '\0');
  CString t(s);
  t.SetAt(9, 'z');  // ignored, not undefined
  EXPECT_STREQ(t, "abcab");
}

TEST(CString, FormatProducesTextOfAnyLength) {
  // The fixed parts of the format add five characters, so the results are 5, 6, 259, 260, 261 and
  // 5005 long.
  for (std::size_t len : {0u, 1u, 254u, 255u, 256u, 5000u}) {
    const std::string payload(len, 'x');
    CString s("old");
    s.Format("<%s|%d>", payload.c_str(), 42);
    EXPECT_EQ(s.str(), "<" + payload + "|42>") << len;
  }
  // Formatting a string from its own text must not read storage it is replacing.
  CString self(std::string(300, 'y'));
  self.Format("%s%s", self.c_str(), "!");
  EXPECT_EQ(self.str(), std::string(300, 'y') + "!");
}

TEST(CString, LoadStringSearchesTheResourceTable) {
  ClearStringResources();
  SetStringResource(7, "Expected %d samples");
  CString s("untouched");
  // A miss returns 0 and must leave the old text in place.
  EXPECT_EQ(s.LoadString(8), 0);
  EXPECT_STREQ(s, "untouched");
  EXPECT_EQ(s.LoadString(7), 1);
  // Loading does not format: the %d comes back as it was stored.
  EXPECT_STREQ(s, "Expected %d samples");
  SetStringResource(7, "replaced");
  EXPECT_EQ(s.LoadString(7), 1);
  EXPECT_STREQ(s, "replaced");
  ClearStringResources();
  EXPECT_EQ(s.LoadString(7), 0);
  EXPECT_STREQ(s, "replaced");
}

TEST(CString, CompareIsUnsignedByteOrder) {
  EXPECT_LT(CString("B").Compare("a"), 0);     // upper case sorts before lower case
  // As a signed char 0xE9 would be negative and sort before z; read as unsigned it is 233 against
  // 122.
  EXPECT_GT(CString("\xE9").Compare("z"), 0);  // a high byte sorts after ASCII
  EXPECT_EQ(CString("abc").Compare("abc"), 0);
  EXPECT_LT(CString("ab").Compare("abc"), 0);
  EXPECT_GT(CString("a").Compare(nullptr), 0);  // null reads as empty
  EXPECT_TRUE(CString("Z") < CString("a"));
  EXPECT_TRUE(CString("a") < CString("\x80"));
  EXPECT_EQ(CString("STRT").CompareNoCase("strt"), 0);
  // By plain bytes a (0x61) is above A (0x41), which would give a positive result; with case
  // ignored, c against D decides.
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_TRUE(CString("GR") != "gr");
}

TEST(CString, ConstructionFromNullAndCounts) {
  EXPECT_STREQ(CString(static_cast<const char*>(nullptr)), "");
  EXPECT_STREQ(CString("abcdef", 3), "abc");
  EXPECT_STREQ(CString("abc", -2), "");
  EXPECT_STREQ(CString('-', 3), "---");
  EXPECT_STREQ(CString('-', -1), "");
  CString s("x");
  s = static_cast<const char*>(nullptr);
  EXPECT_EQ(s.IsEmpty(), 1);
}
