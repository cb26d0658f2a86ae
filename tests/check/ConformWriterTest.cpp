// The conforming writer names the index curve only when it is one: another curve first keeps its
// name, and the check of what was written says so.
#include <gtest/gtest.h>

#include <string>

#include "check/ConformWriter.h"
#include "host/LoadFile.h"
#include "tests/support/TempFile.h"

namespace {

struct Written {
  std::string text;
  lasload::CheckReport report;
};

Written Conform(const std::string& firstCurve) {
  TempFile in(
      "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 100 :\nSTOP.M 101 :\nSTEP.M 1 :\n"
      "NULL. -999.25 :\n~C\n" +
      firstCurve + "\nGR.GAPI : Gamma Ray\n~A\n100 10\n101 20\n");
  const lasload::LoadOutcome loaded = lasload::LoadFile(in.Path(), lasload::LoadOptions());
  EXPECT_EQ(loaded.status, lasload::LoadStatus::Loaded);
  Written out;
  out.report = lasload::WriteConformingLas(
      *loaded.well, [&](const char* bytes, std::size_t n) { out.text.append(bytes, n); });
  return out;
}

bool HasIndexFinding(const lasload::CheckReport& report) {
  for (const lasload::CheckFinding& finding : report.findings) {
    if (finding.rule == lasload::CheckRule::Index) return true;
  }
  return false;
}

TEST(ConformWriter, OnlyAnIndexIsNamedAsOne) {
  const struct {
    const char* curve;    // the first ~C line
    const char* written;  // its line as written
    bool finding;         // the check says the first curve is no index
  } cases[] = {
      {"CASEOD.IN : Casing O.D.", "CASEOD.IN  :Casing O.D.\r\n", true},
      {"MD.M : Measured depth", "DEPT.M  :Measured depth\r\n", false},
      {"depth.M : Depth", "depth.M  :Depth\r\n", false},
      {"ETIM.S : Elapsed time", "TIME.S  :Elapsed time\r\n", false},
      {".M : no name", "DEPT.M  :no name\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curve);
    const Written out = Conform(c.curve);
    EXPECT_NE(out.text.find("~C\r\n" + std::string(c.written)), std::string::npos) << out.text;
    EXPECT_EQ(HasIndexFinding(out.report), c.finding);
  }
}

}  // namespace
