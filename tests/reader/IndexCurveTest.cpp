// The ~C lines put in the order the ~A title line names the columns, and the notice of a first
// curve that is not the index.
#include <gtest/gtest.h>

#include <string>

#include "reader/IndexCurve.h"

namespace {

// A header whose ~C section lists caseod (lower case), a comment, GR and DEPT, then ~P.
std::string Header(const char* lastCurve = "DEPT.FT 0 00 : Depth below floor") {
  return std::string("~V\nVERS. 2.0 :\n~W\nSTRT.FT 1 :\n~C\ncaseod.IN : Casing O.D.\n") +
         "# the tool's own order\nGR .GAPI : Gamma Ray\n" + lastCurve + "\n~P\nBHT. 35 :\n";
}

TEST(IndexCurve, IndexMnemonicsInAnyCase) {
  for (const char* name : {"DEPT", "depth", "Md", "TVD", "TIME", "etim", "INDEX"})
    EXPECT_TRUE(IsIndexMnemonic(name)) << name;
  for (const char* name : {"", "CASEOD", "DEPT_1", "GR", "TIMES"})
    EXPECT_FALSE(IsIndexMnemonic(name)) << name;
}

TEST(IndexCurve, TitleThatNamesTheColumnsOrdersTheCurveLines) {
  // Lines move between the item lines' places; the comment and every other section stay.
  const std::string ordered =
      "~V\nVERS. 2.0 :\n~W\nSTRT.FT 1 :\n~C\nDEPT.FT 0 00 : Depth below "
      "floor\n# the tool's own order\ncaseod.IN : Casing O.D.\nGR "
      ".GAPI : Gamma Ray\n~P\nBHT. 35 :\n";
  // By a description's first word or by mnemonic, in any case, blanks anywhere.
  for (const char* title : {"  Depth CASEOD  GR", "\tdept\tCaseod gr \r"}) {
    SCOPED_TRACE(title);
    const TitleOrder order = OrderCurvesByTitle(Header().c_str(), title);
    EXPECT_EQ(order.header, ordered);
    EXPECT_EQ(order.notice,
              "The first curve, caseod, is not an index, but DEPT (curve 3) is; the ~A line names "
              "the columns in another order, which the curves were given: the first column is "
              "DEPT.");
  }
}

TEST(IndexCurve, OtherTitlesAreNotFollowed) {
  const char* const kNotFollowed =
      "The first curve, caseod, is not an index, but DEPT (curve 3) is: the first column was "
      "read as the index; the curves may not match the data's columns.";
  const struct {
    const char* what;
    std::string header;
    const char* title;
    const char* notice;
  } cases[] = {
      {"a word too few", Header(), "Depth CASEOD", kNotFollowed},
      {"a word too many", Header(), "Depth CASEOD GR SP", kNotFollowed},
      {"a word no curve has", Header(), "Depth CASEOD SP", kNotFollowed},
      {"a curve named twice", Header(), "Depth DEPT GR", kNotFollowed},
      {"the order of ~C", Header(), "CASEOD GR DEPT", kNotFollowed},
      {"no title", Header(), "", kNotFollowed},
      {"no index at all", Header("SP.MV : Self potential"), "SP CASEOD GR", ""},
      {"the index first", "~C\nMD.M :\nGR.GAPI :\nDEPT.M :\n", "DEPT MD GR", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TitleOrder order = OrderCurvesByTitle(c.header.c_str(), c.title);
    EXPECT_EQ(order.header, "");
    EXPECT_EQ(order.notice, c.notice);
  }
}

}  // namespace

TEST(IndexCurve, AHeaderWithoutCurvesTakesThemFromTheTitle) {
  std::string notice;
  EXPECT_EQ(CurvesFromTitle("~W\nSTRT.M 1 :", "  DEPTH  dt\tRHOB", "1670 123.45 2550", notice),
            "~W\nSTRT.M 1 :\n~C\nDEPTH. :\ndt. :\nRHOB. :\n");
  EXPECT_EQ(notice, "The file has no ~C section; its 3 curves were named by the ~A line.");
  EXPECT_EQ(CurvesFromTitle("", "SCII DEPT GR", "1,2", notice), "~C\nDEPT. :\nGR. :\n");
  struct Case {
    const char* header;
    const char* title;
    const char* firstLine;
  };
  // A ~C section of its own; words that do not count the values; a title of numbers or of
  // items; no title at all.
  for (const Case& c :
       {Case{"~C\n", " DEPT GR", "1 2"}, Case{"", " DEPT GR", "1 2 3"}, Case{"", " 1000 10", "1 2"},
        Case{"", " DEPT.M GR", "1 2"}, Case{"", "", "1 2"}, Case{"", "SCII", "1"}}) {
    SCOPED_TRACE(std::string(c.header) + "|" + c.title + "|" + c.firstLine);
    EXPECT_EQ(CurvesFromTitle(c.header, c.title, c.firstLine, notice), "");
  }
}
