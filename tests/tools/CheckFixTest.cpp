// check --fix and convert --conform end to end: the lines with findings change, the others keep
// their bytes, and what is written passes the check.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/RunLasload.h"

using lasload_test::Lasload;
using lasload_test::Outcome;

namespace {

const std::string kHeader =
    "~VERSION\n VERS.  2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n WRAP.  NO : ONE LINE\n"
    "~WELL\n STRT.M    1000 : START\n STOP.M    1001 : STOP\n STEP.M    0.5  : STEP\n"
    " NULL.   -999.25 : NULL\n COMP.  C : COMPANY\n WELL.  W : WELL\n FLD.  F : FIELD\n"
    " LOC.  L : LOCATION\n PROV.  P : PROVINCE\n SRVC.  S : SERVICE\n DATE.  D : DATE\n"
    " UWI.  U : ID\n# a comment kept\n~CURVE\n DEPT.M : DEPTH\n GR.GAPI : GAMMA RAY\n~A\n";

TEST(CheckFix, RepairsTheLineWithTheFindingOnly) {
  const std::string good = kHeader + "1000   10.0\n1000.5 20.0\n1001   30.0\n";
  std::string bad = good;
  bad.replace(bad.find("1000.5 20.0"), 11, "1000.5 2E1");
  TempFile in(bad);
  TempFile out("", ".las");

  const Outcome fixed = Lasload({"check", "--fix", in.Path(), "-o", out.Path()});
  EXPECT_EQ(fixed.exit, 0) << fixed.err;
  EXPECT_NE(fixed.out.find(out.Path() + ": conforms to LAS 2.0"), std::string::npos) << fixed.out;
  std::string expect = good;
  expect.replace(expect.find("1000.5 20.0"), 11, "1000.5 20");
  EXPECT_EQ(out.Read(), expect);
  EXPECT_EQ(in.Read(), bad);  // the input is left as it was

  // Without -o the file goes to standard output, the report to standard error.
  const Outcome toStdout = Lasload({"check", "--fix", in.Path()});
  EXPECT_EQ(toStdout.exit, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out, expect);
  EXPECT_NE(toStdout.err.find("standard output: conforms to LAS 2.0"), std::string::npos)
      << toStdout.err;

  // convert --conform does the same repair; a conforming file comes out byte for byte.
  EXPECT_EQ(Lasload({"convert", in.Path(), out.Path(), "--conform"}).exit, 0);
  EXPECT_EQ(out.Read(), expect);
  TempFile conforming(good);
  EXPECT_EQ(Lasload({"convert", conforming.Path(), out.Path(), "--conform"}).exit, 0);
  EXPECT_EQ(out.Read(), good);
}

TEST(CheckFix, UsageAndTheWholeFileFallback) {
  TempFile in(kHeader + "1000 10\n1000.5 20\n1001 30\n");
  EXPECT_EQ(Lasload({"check", "--fix", in.Path(), in.Path()}).exit, 2);
  EXPECT_EQ(Lasload({"check", "--fix", "--json", in.Path()}).exit, 2);
  EXPECT_EQ(Lasload({"check", "-o", "x.las", in.Path()}).exit, 2);
  EXPECT_EQ(Lasload({"check", "--fix", MissingPath()}).exit, 3);

  // ~W before ~V is no line's fault: the file is written whole from the well, and said so.
  std::string text = kHeader + "1000 10\n1000.5 20\n1001 30\n";
  const std::size_t v = text.find("~VERSION"), w = text.find("~WELL");
  text = text.substr(w, text.find("# a comment") - w) + text.substr(v, w - v) +
         text.substr(text.find("# a comment"));
  TempFile swapped(text);
  const Outcome fixed = Lasload({"check", "--fix", swapped.Path()});
  EXPECT_EQ(fixed.exit, 0) << fixed.err;
  EXPECT_NE(fixed.err.find("is written whole from the well"), std::string::npos) << fixed.err;
  EXPECT_NE(fixed.err.find("section-order"), std::string::npos) << fixed.err;
  EXPECT_EQ(fixed.out.rfind("~V\r\n", 0), 0u) << fixed.out;
}

}  // namespace
