// The minimal repair changes the lines with findings and nothing else: one fault, one line (or
// the one line added or removed), and the result passes the check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "check/MinimalRepair.h"
#include "host/LoadFile.h"
#include "tests/support/TempFile.h"

namespace {

const std::vector<std::string> kGood = {
    "~VERSION INFORMATION",
    " VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
    " WRAP.   NO  : One line per depth step",
    "~WELL INFORMATION",
    " STRT.M  100.0 : START DEPTH",  // 4
    " STOP.M  102.0 : STOP DEPTH",
    " STEP.M  1.0   : STEP",
    " NULL.   -999.25 : NULL VALUE",
    " COMP.   ACME  : COMPANY",
    " WELL.   W-1   : WELL",
    " FLD.    F     : FIELD",  // 10
    " LOC.    L     : LOCATION",
    " PROV.   AB    : PROVINCE",
    " SRVC.   S     : SERVICE COMPANY",
    " DATE.   2020-01-01 : LOG DATE",
    " UWI.    100   : UNIQUE WELL ID",
    "~CURVE INFORMATION",
    " DEPT.M        : DEPTH",  // 17
    " GR.GAPI       : GAMMA RAY",
    "~PARAMETER INFORMATION",
    " BHT.DEGC  50.0 : BOTTOM HOLE TEMPERATURE",  // 20
    "~A",
    "100.0 10.5",
    "101.0 11.5",  // 23
    "102.0 12.5",
};

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = end + 1;
  }
  return lines;
}

lasload::RepairResult Repair(const std::string& text) {
  TempFile in(text);
  lasload::LoadOptions options;
  EXPECT_TRUE(ReadSettings::FromName("lenient", options.settings));
  const lasload::LoadOutcome loaded = lasload::LoadFile(in.Path(), options);
  EXPECT_TRUE(loaded.well);
  return lasload::RepairLas(text, *loaded.well);
}

// The lines of after that differ from before: the common head and tail aside, how many of before
// went and how many came in their place, from which line.
struct Change {
  std::size_t at = 0, removed = 0, added = 0;
};

Change Diff(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  Change change;
  while (change.at < before.size() && change.at < after.size() &&
         before[change.at] == after[change.at])
    ++change.at;
  std::size_t tail = 0;
  while (tail < before.size() - change.at && tail < after.size() - change.at &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  change.removed = before.size() - change.at - tail;
  change.added = after.size() - change.at - tail;
  return change;
}

TEST(MinimalRepair, AConformingFileComesOutByteForByte) {
  std::string crlf;  // CR LF line ends, and none after the last line
  for (const std::string& line : kGood) crlf += (crlf.empty() ? "" : "\r\n") + line;
  for (const std::string& text : {Join(kGood), crlf}) {
    ASSERT_TRUE(lasload::CheckLasText(text).Conforms());
    const lasload::RepairResult result = Repair(text);
    EXPECT_FALSE(result.whole);
    EXPECT_EQ(result.text, text);
  }
}

TEST(MinimalRepair, OneFaultChangesItsLineOnly) {
  const struct {
    const char* what;
    int line;                    // the line replaced (or, with insert, the line put before)
    const char* text;            // its text; nullptr removes the line
    bool insert;                 // text goes in before line
    std::size_t at;              // where the repair's change starts
    std::size_t removed, added;  // lines of the faulty file that go, and lines that come
    const char* expect;          // a text the changed line holds
  } cases[] = {
      {"STOP not the last index", 5, " STOP.M  105.0 : STOP DEPTH", false, 5, 1, 1, "102 "},
      {"STEP not the data's", 6, " STEP.M  2.0   : STEP", false, 6, 1, 1, "1"},
      {"NULL with an exponent", 7, " NULL.   -9.9925E2 : NULL VALUE", false, 7, 1, 1, "-999.25"},
      {"VERS no version", 1, " VERS.   2.5 : CWLS LOG ASCII STANDARD", false, 1, 1, 1, "2.0"},
      {"WRAP neither", 2, " WRAP.   MAYBE : One line per depth step", false, 2, 1, 1, "NO"},
      {"STRT in another unit", 4, " STRT.FT 100.0 : START DEPTH", false, 4, 1, 1, "STRT.M"},
      {"index named MD", 17, " MD.M          : DEPTH", false, 17, 1, 1, "DEPT"},
      {"item without delimiters", 20, " BHT DEGC 50.0", false, 20, 1, 1, "BHT"},
      {"value with an exponent", 23, "101.0 1.15E1", false, 23, 1, 1, "101.0 11.5"},
      {"value that is text", 23, "101.0 abc", false, 23, 1, 1, "101.0 -999.25"},
      {"short data line", 23, "101.0", false, 23, 1, 1, "101.0 -999.25"},
      {"long data line", 23, "101.0 11.5 7", false, 23, 1, 1, "101.0 11.5"},
      {"blank line in ~W", 5, "", true, 5, 1, 0, ""},
      {"comment in ~A", 23, "# a note", true, 23, 1, 0, ""},
      {"no DATE", 14, nullptr, false, 15, 0, 1, "DATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = kGood;
    if (!c.text)
      lines.erase(lines.begin() + c.line);
    else if (c.insert)
      lines.insert(lines.begin() + c.line, c.text);
    else
      lines[static_cast<std::size_t>(c.line)] = c.text;
    const std::string faulty = Join(lines);
    ASSERT_FALSE(lasload::CheckLasText(faulty).Conforms());
    const lasload::RepairResult result = Repair(faulty);
    EXPECT_FALSE(result.whole) << result.why;
    EXPECT_TRUE(result.report.Conforms()) << result.text;
    EXPECT_TRUE(lasload::CheckLasText(result.text).Conforms());
    const std::vector<std::string> after = Split(result.text);
    const Change change = Diff(lines, after);
    EXPECT_EQ(change.at, c.at) << result.text;
    EXPECT_EQ(change.removed, c.removed) << result.text;
    EXPECT_EQ(change.added, c.added) << result.text;
    if (change.added > 0 && change.at < after.size()) {
      EXPECT_NE(after[change.at].find(c.expect), std::string::npos) << after[change.at];
    }
  }
}

// The repair reads the findings' rules, sections, mnemonics and lines, never their messages: with
// every message reworded it repairs each file alike. The files: faults whose repair needs what a
// finding is about (which item is missing, which section), the examples and fixtures of the
// project, and the corpus when ../shared is there.
TEST(MinimalRepair, RewordedMessagesRepairAlike) {
  std::string root = __FILE__;  // <root>/tests/check/MinimalRepairTest.cpp
  for (int i = 0; i < 3; ++i) root = root.substr(0, root.find_last_of("/\\"));
  const auto lasIn = [](const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      std::string ext = entry.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (entry.is_regular_file() && ext == ".las") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto without = [](std::size_t from, std::size_t to) {  // kGood less lines [from, to)
    std::vector<std::string> lines = kGood;
    lines.erase(lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(to));
    return Join(lines);
  };
  std::vector<std::pair<std::string, std::string>> texts = {
      {"no UWI", without(15, 16)},       {"no PROV", without(12, 13)},
      {"no VERS", without(1, 2)},        {"no WRAP", without(2, 3)},
      {"no DATE", without(14, 15)},      {"no ~V section", without(0, 3)},
      {"no ~W section", without(3, 16)}, {"no ~C section", without(16, 19)},
  };
  std::vector<std::string> files = lasIn(root + "/examples");
  ASSERT_FALSE(files.empty());
  for (const std::string& f : lasIn(root + "/tests/web/fixtures")) files.push_back(f);
  const std::vector<std::string> corpus = lasIn(root + "/../shared/corpus");
  for (const std::string& f : corpus) files.push_back(f);
  for (const std::string& path : files) {
    std::ifstream in(path, std::ios::binary);
    texts.emplace_back(path, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  for (const auto& [name, text] : texts) {
    SCOPED_TRACE(name);
    TempFile in(text);
    lasload::LoadOptions options;
    ASSERT_TRUE(ReadSettings::FromName("lenient", options.settings));
    const lasload::LoadOutcome loaded = lasload::LoadFile(in.Path(), options);
    if (!loaded.well) continue;  // nothing to repair from
    const lasload::RepairResult plain = lasload::RepairLas(text, *loaded.well);
    // Every message says nothing at all.
    const lasload::RepairResult reworded =
        lasload::RepairLas(text, *loaded.well, [](const std::string& bytes) {
          lasload::CheckReport report = lasload::CheckLasText(bytes);
          for (lasload::CheckFinding& f : report.findings) f.message = "-";
          return report;
        });
    EXPECT_EQ(reworded.whole, plain.whole);
    EXPECT_EQ(reworded.why, plain.why);
    EXPECT_TRUE(reworded.text == plain.text);
    EXPECT_EQ(reworded.report.errors, plain.report.errors);
  }
  if (corpus.empty()) GTEST_SKIP() << "../shared/corpus is not there: its files were not repaired";
}

// A wrapped line past 80 characters takes the data section with it, unwrapped, and the WRAP
// line; the header's other lines stay.
TEST(MinimalRepair, WrappedDataIsRewrittenAsItsScope) {
  std::vector<std::string> lines = kGood;
  lines[2] = " WRAP.   YES : Wrapped";
  lines[18] = " GR.GAPI       : GAMMA RAY";
  lines.resize(22);
  lines.push_back("100.0");
  lines.push_back("10.5" + std::string(90, ' '));
  lines.push_back("101.0");
  lines.push_back("11.5");
  lines.push_back("102.0");
  lines.push_back("12.5");
  const lasload::RepairResult result = Repair(Join(lines));
  EXPECT_FALSE(result.whole) << result.why;
  EXPECT_TRUE(result.report.Conforms()) << result.text;
  const std::vector<std::string> after = Split(result.text);
  ASSERT_EQ(after.size(), 25u) << result.text;
  for (std::size_t i = 0; i < 22; ++i) {
    if (i != 2) {
      EXPECT_EQ(after[i], lines[i]);
    }
  }
  EXPECT_NE(after[2].find("NO"), std::string::npos);
  EXPECT_EQ(after[23].rfind("101", 0), 0u) << after[23];
}

// Sections out of order are no line's fault: the file is written whole, and says why.
TEST(MinimalRepair, SectionsOutOfOrderFallBackToTheWholeFile) {
  std::vector<std::string> lines = kGood;
  std::rotate(lines.begin(), lines.begin() + 3, lines.begin() + 16);  // ~W before ~V
  const lasload::RepairResult result = Repair(Join(lines));
  EXPECT_TRUE(result.whole);
  EXPECT_NE(result.why.find("section-order"), std::string::npos);
  EXPECT_EQ(result.text.rfind("~V\r\n", 0), 0u);
}

}  // namespace
