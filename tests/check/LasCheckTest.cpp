// The conformance check on one-fact fixtures: a conforming file, and one change to it per rule,
// each found with its rule and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/LasCheck.h"
#include "tests/check/CheckTesting.h"

namespace {

using check_testing::Check;
using check_testing::Describe;
using lasload::CheckFinding;
using lasload::CheckReport;
using lasload::CheckRule;
using lasload::CheckRules;
using lasload::CheckSeverity;
using lasload::LasChecker;

// Line n of the file is kLines[n - 1].
const std::vector<std::string> kLines = {
    "~V",
    "VERS. 2.0 :",
    "WRAP. NO :",
    "~W",
    "STRT.M 1000 :",
    "STOP.M 1001 :",
    "STEP.M 0.5 :",
    "NULL. -999.25 :",
    "COMP. C :",
    "WELL. W :",
    "FLD. F :",
    "LOC. L :",
    "PROV. P :",
    "SRVC. S :",
    "DATE. D :",
    "UWI. U :",
    "~C",
    "DEPT.M :",
    "GR.GAPI :",
    "~A",
    "1000 10",
    "1000.5 20",
    "1001 30",
};

// Every line gets CR LF, the last one too. PiecesAndLineEnds relies on this: once the CRs are
// gone, the final character is the LF that it pops.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct Edit {
  int line;  // 1-based
  enum { Replace, Insert, Remove } how;
  std::string text;  // for Replace and Insert (before the line)
};

// rule is the id that CheckRuleId gives. line counts in the edited file, not in kLines, and 0
// stands for a finding tied to no line, such as a missing section. A case that names neither
// severity nor rules expects an error under the version the file declares.
struct Case {
  const char* what;
  std::vector<Edit> edits;  // applied from the last line up, so that each names the base's lines
  const char* rule;
  long long line;
  CheckSeverity severity = CheckSeverity::Error;
  CheckRules rules = CheckRules::FromFile;
};

// The list is walked from its end, so edits that add or remove lines must be listed in ascending
// order to keep earlier numbers valid. Inserts at one line come out in list order: {I(1, "~O"),
// I(1, "note")} puts "note" above ~V first, then "~O" above "note".
std::string Apply(const std::vector<Edit>& edits) {
  std::vector<std::string> lines = kLines;
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    // The iterator is computed anew for each edit because an insert or erase on the vector
    // invalidates earlier ones. Just one of the branches below runs per edit, so it is not used
    // after that.
    const auto at = lines.begin() + (e->line - 1);
    if (e->how == Edit::Replace) *at = e->text;
    if (e->how == Edit::Insert) lines.insert(at, e->text);
    if (e->how == Edit::Remove) lines.erase(at);
  }
  return Join(lines);
}

// The other tests edit this fixture, so their findings can be put down to the edits only while it
// gives none itself.
TEST(LasCheck, TheBaseFixtureConforms) {
  const CheckReport report = Check(Join(kLines));
  EXPECT_TRUE(report.Conforms()) << Describe(report);
  // Stricter than Conforms(), which stays true when a report holds nothing but warnings.
  EXPECT_TRUE(report.findings.empty()) << Describe(report);
  EXPECT_EQ(report.version, "2.0");
}

TEST(LasCheck, EachRuleFoundAtItsLine) {
  const auto R = [](int line, const std::string& text) { return Edit{line, Edit::Replace, text}; };
  const auto I = [](int line, const std::string& text) { return Edit{line, Edit::Insert, text}; };
  const auto D = [](int line) { return Edit{line, Edit::Remove, ""}; };
  const std::string longLine(300, 'x');
  const std::vector<Case> cases = {
      {"a section after ~A", {I(24, "~O")}, "section-order", 24},
      {"~V not first", {I(1, "~O"), I(1, "note")}, "section-order", 1},
      {"no ~C", {D(17), D(18), D(19)}, "required-section", 0},
      {"two ~P", {I(20, "~P"), I(20, "~P")}, "section-repeated", 21},
      {"a blank line in ~W", {I(9, "")}, "blank-line", 9},
      {"a blank line in ~A", {I(22, "  ")}, "blank-line", 22},
      {"a tab", {R(10, "WELL. W\tX :")}, "characters", 10, CheckSeverity::Warning},
      {"a byte over 126", {R(10, "WELL. W\xe9 :")}, "characters", 10, CheckSeverity::Warning},
      {"no dot", {R(11, "FLD F :")}, "delimiters", 11},
      {"no colon", {R(12, "LOC. L")}, "delimiters", 12},
      {"no space before the colon", {R(19, "GR.GAPI:")}, "delimiters", 19},
      {"a space in a mnemonic", {R(19, "G R.GAPI :")}, "delimiters", 19},
      {"no SRVC", {D(14)}, "required-item", 4},
      {"neither UWI nor API", {D(16)}, "required-item", 4},
      {"no province", {D(13)}, "required-item", 4},
      {"no VERS", {D(2)}, "required-item", 1},
      {"an empty COMP", {R(9, "COMP. :")}, "required-value", 9, CheckSeverity::Warning},
      {"VERS 4.0 (3.x goes to the 3.0 rules)", {R(2, "VERS. 4.0 :")}, "version", 2},
      {"WRAP MAYBE", {R(3, "WRAP. MAYBE :")}, "wrap", 3},
      {"NULL is text", {R(8, "NULL. none :")}, "item-number", 8},
      {"the index named MD", {R(18, "MD.M :")}, "index", 18},
      {"STEP in feet", {R(7, "STEP.FT 0.5 :")}, "depth-unit", 7},
      {"the index in inches", {R(18, "DEPT.IN :")}, "depth-unit", 18},
      {"STRT not a multiple of STEP",
       {R(5, "STRT.M 1000.2 :"), R(6, "STOP.M 1001.2 :"), R(21, "1000.2 10"), R(22, "1000.7 20"),
        R(23, "1001.2 30")},
       "step-multiple",
       5},
      {"STOP past the data", {R(6, "STOP.M 1002 :")}, "range", 6},
      {"a step of 1", {R(23, "1001.5 30"), R(6, "STOP.M 1001.5 :")}, "step", 23},
      {"STEP 0 for a regular index", {R(7, "STEP.M 0 :")}, "step", 7},
      {"a null index", {R(22, "-999.25 20")}, "index-null", 22},
      {"a value too many", {R(22, "1000.5 20 5")}, "value-count", 22},
      {"an exponent", {R(22, "1000.5 2.0E1")}, "number", 22},
      {"text", {R(22, "1000.5 abc")}, "number", 22},
      {"a comment in the data", {I(22, "# note")}, "data-comment", 22},
      {"a curve twice",
       {R(19, "DEPT.M :"), R(21, "1000 1000"), R(22, "1000.5 1000.5"), R(23, "1001 1001")},
       "duplicate-curve",
       19,
       CheckSeverity::Warning},
      {"wrapped: the index not alone", {R(3, "WRAP. YES :")}, "wrap", 21},
      {"wrapped: a long line",
       {R(3, "WRAP. YES :"), R(21, "1000"), R(22, "10"), R(23, "1000.5"), I(24, "20"),
        I(24, "1001"), I(24, "30" + std::string(80, ' '))},
       "wrap",
       26},
      {"wrapped: a sample short",
       {R(3, "WRAP. YES :"), R(21, "1000"), R(22, "10"), R(23, "1001")},
       "value-count",
       23},
      {"version 1.2: a long line",
       {I(20, "~O"), I(20, longLine)},
       "line-length",
       21,
       CheckSeverity::Error,
       CheckRules::Las12},
      {"version 1.2: the index named MD",
       {R(2, "VERS. 1.2 :"), R(18, "MD.M :")},
       "index",
       18,
       CheckSeverity::Warning},
  };
  for (const Case& c : cases) {
    const CheckReport report = Check(Apply(c.edits), c.rules);
    // One finding has to match in rule, line and severity together. Further findings do not fail
    // this check, since a single edit can break more than one rule.
    bool found = false;
    for (const CheckFinding& f : report.findings)
      found = found || (CheckRuleId(f.rule) == std::string(c.rule) && f.line == c.line &&
                        f.severity == c.severity);
    EXPECT_TRUE(found) << c.what << ": no " << c.rule << " at line " << c.line << " in\n"
                       << Describe(report);
    // For a warning case this also proves that the edit caused no error anywhere in the file.
    EXPECT_EQ(report.Conforms(), c.severity == CheckSeverity::Warning) << c.what;
  }
}

// What the rules of 2.0 add are not those of 1.2, and the reverse.
TEST(LasCheck, VersionRulesFollowVersOrTheCaller) {
  std::vector<std::string> lines = kLines;
  lines[1] = "VERS. 1.2 :";
  lines[6] = "STEP.FT 0.5 :";  // a depth unit that differs is a 2.0 rule
  EXPECT_TRUE(Check(Join(lines)).Conforms()) << Describe(Check(Join(lines)));
  EXPECT_EQ(Check(Join(lines)).version, "1.2");
  // The caller's choice wins over the file: VERS still says 1.2, yet the report gives 2.0 and the
  // rules of 2.0 apply.
  const CheckReport as20 = Check(Join(lines), CheckRules::Las20);
  EXPECT_EQ(as20.version, "2.0");
  EXPECT_FALSE(as20.Conforms());
  lines.insert(lines.begin() + 19, "#" + std::string(300, '-'));  // a long comment in ~C
  // An equal count shows that the long line adds no finding under 2.0.
  EXPECT_EQ(Check(Join(lines), CheckRules::Las20).findings.size(), as20.findings.size());
  const CheckReport as12 = Check(Join(lines));
  // Exactly one finding means that the STEP unit is still accepted under 1.2. The assertion also
  // stops the test before findings[0] is read from an empty list.
  ASSERT_EQ(as12.findings.size(), 1u) << Describe(as12);
  EXPECT_EQ(as12.findings[0].rule, CheckRule::LineLength);
  EXPECT_EQ(as12.findings[0].line, 20);
}

// A file fed in pieces of any size gives the same report as one fed whole; a last line without
// its line end counts.
TEST(LasCheck, PiecesAndLineEnds) {
  std::string text = Apply({{22, Edit::Replace, "1000.5 2e1"}, {9, Edit::Insert, ""}});
  const CheckReport whole = Check(text);
  LasChecker bytes;
  // One byte per call splits each CR LF pair, and each number of several digits, across calls, so
  // the checker has to carry its state from one Feed to the next.
  for (const char c : text) bytes.Feed(&c, 1);
  EXPECT_EQ(Describe(bytes.Finish()), Describe(whole));
  // LF alone, and no end on the last line.
  std::string lf;
  for (const char c : text) {
    if (c != '\r') lf += c;
  }
  lf.pop_back();
  // Describe includes line numbers, so this also shows that lines are counted alike with LF and
  // with CR LF.
  EXPECT_EQ(Describe(Check(lf)), Describe(whole));
}

// What a finding is about, as data: the repair and the hosts read these, never the message.
TEST(LasCheck, FindingsSayWhatTheyAreAbout) {
  const auto R = [](int line, const std::string& text) { return Edit{line, Edit::Replace, text}; };
  const auto I = [](int line, const std::string& text) { return Edit{line, Edit::Insert, text}; };
  const auto D = [](int line) { return Edit{line, Edit::Remove, ""}; };
  // The two numbers that end some subjects are the value's column, counted from 1, and its width:
  // in "stop.M  1005 :" the value starts at column 9 and is 4 wide. Mnemonics are expected as the
  // file spells them ("stop"), while the section letter is upper case even for "~o".
  const struct {
    const char* what;
    std::vector<Edit> edits;
    check_testing::Subject about;
  } cases[] = {
      {"no UWI", {D(16)}, {CheckRule::RequiredItem, 4, "W", {"UWI", "API"}}},
      {"no place", {D(13)}, {CheckRule::RequiredItem, 4, "W", {"PROV", "CNTY", "CTRY", "STAT"}}},
      {"no VERS", {D(2)}, {CheckRule::RequiredItem, 1, "V", {"VERS"}}},
      {"no ~W",
       {D(4), D(5), D(6), D(7), D(8), D(9), D(10), D(11), D(12), D(13), D(14), D(15), D(16)},
       {CheckRule::RequiredSection, 0, "W", {}}},
      {"STOP not the last index",
       {R(6, "stop.M  1005 :")},
       {CheckRule::Range, 6, "W", {"stop"}, 9, 4}},
      {"WRAP neither", {R(3, "WRAP.   maybe  :")}, {CheckRule::Wrap, 3, "V", {"WRAP"}, 9, 5}},
      {"a value that is text", {R(22, "1000.5 abc")}, {CheckRule::Number, 22, "A", {}, 8, 3}},
      {"a control byte", {R(10, "WELL. W\x01 :")}, {CheckRule::Characters, 10, "W", {}, 8, 1}},
      {"a curve line without a colon",
       {R(19, "GR.GAPI")},
       {CheckRule::Delimiters, 19, "C", {"GR"}}},
      {"a comment in ~A", {I(22, "# note")}, {CheckRule::DataComment, 22, "A", {}}},
      {"a section after ~A", {I(24, "~o")}, {CheckRule::SectionOrder, 24, "O", {}}},
      {"a step off STEP", {R(22, "1000.7 20")}, {CheckRule::Step, 22, "A", {"STEP"}}},
  };
  for (const auto& c : cases) {
    // Names the case in failures raised inside ExpectSubject, which would otherwise not show which
    // row failed.
    SCOPED_TRACE(c.what);
    check_testing::ExpectSubject(Check(Apply(c.edits)), c.about);
  }
}

// A rule broken on many lines shows the first ones and counts the rest.
TEST(LasCheck, ManyFindingsOfOneRuleAreCounted) {
  std::vector<std::string> lines = kLines;
  // Keeps everything up to ~A and drops the three data rows.
  lines.resize(20);
  lines[6] = "STEP.M 1 :";
  // The 30 rows run from 1000 to 1029 in steps of 1. STEP and STOP are set to match, so that the
  // "x" in each row is the only error and the total is exactly 30.
  lines[5] = "STOP.M 1029 :";
  for (int i = 0; i < 30; ++i) lines.push_back(std::to_string(1000 + i) + " x");
  const CheckReport report = Check(Join(lines));
  EXPECT_EQ(report.errors, 30);
  ASSERT_EQ(report.findings.size(), static_cast<std::size_t>(LasChecker::kShownPerRule + 1));
  EXPECT_EQ(report.findings.back().line, 0);
  EXPECT_EQ(report.findings.back().rule, CheckRule::Number);
  EXPECT_NE(report.findings.back().message.find("10 more"), std::string::npos);
  EXPECT_EQ(report.findings.back().notShown, 10);

  // The counts of two rules come in the order of their ids.
  lines.resize(20);
  // A lone "x" breaks two rules at once: it is not a number, and it is one value for two curves.
  // Each rule gets 25 findings, so 5 of each are left to the summaries.
  for (int i = 0; i < 25; ++i) lines.push_back("x");
  const CheckReport two = Check(Join(lines));
  // Guards the size() - 2 below, which would wrap around to a huge index if there were fewer than
  // two findings.
  ASSERT_GE(two.findings.size(), 2u);
  EXPECT_STREQ(CheckRuleId(two.findings[two.findings.size() - 2].rule), "number");
  EXPECT_STREQ(CheckRuleId(two.findings.back().rule), "value-count");
  EXPECT_EQ(two.findings.back().notShown, 5);
}

// The texts of findings whose wording is easy to get backwards; a repeated curve names the line
// its mnemonic first had, for every repeat.
TEST(LasCheck, MessagesSayWhatIsWrong) {
  std::vector<std::string> lines = kLines;
  lines[4] = "STRT.M 1000.2 :";
  lines[5] = "STOP.M 1001.2 :";
  lines[20] = "1000.2 10";
  lines[21] = "1000.7 20";
  lines[22] = "1001.2 30";
  std::string multiple;
  for (const CheckFinding& f : Check(Join(lines)).findings) {
    // The line is tested too because STOP, at 1001.2, is no multiple of the step either. If
    // nothing matches, the string stays empty and the comparison fails.
    if (f.rule == CheckRule::StepMultiple && f.line == 5) multiple = f.message;
  }
  EXPECT_EQ(multiple, "STRT 1000.2 / STEP 0.5 is 2000.4: it is not a whole number");

  lines = kLines;
  lines.resize(20);
  lines.insert(lines.begin() + 19, {"X.GAPI :", "GR.GAPI :", "GR.GAPI :"});
  lines.push_back("1000 1 2 3 4");
  std::vector<std::string> repeats;
  for (const CheckFinding& f : Check(Join(lines)).findings) {
    if (f.rule == CheckRule::DuplicateCurve)
      repeats.push_back(std::to_string(f.line) + " " + f.message);
  }
  const std::vector<std::string> expected = {
      "21 curve GR again (first at line 19): each curve has a mnemonic of its own",
      "22 curve GR again (first at line 19): each curve has a mnemonic of its own"};
  EXPECT_EQ(repeats, expected);
}

// Lines far longer than the check keeps of a line: a data line's values are all counted and
// judged, a byte's column is counted across the whole line, in pieces of any size.
TEST(LasCheck, LongLinesAreJudgedWhole) {
  std::string values;
  // A good value takes 6 characters with its space. The bad one has 30000 good ones before it,
  // which makes its column easy to work out.
  for (int i = 0; i < 40000; ++i) values += i == 30000 ? " 1.5x" : " 12.25";
  std::vector<std::string> lines = kLines;
  lines[20] = "1000" + values;
  // "WELL. " takes 6 columns and the W's 100000, so the tab stands at column 100007.
  lines[9] = "WELL. " + std::string(100000, 'W') + "\t :";
  const std::string text = Join(lines);
  const std::string expected =
      "10: characters: a tab at column 100007: the characters allowed are CR, LF and ASCII 32 to "
      "126\n"
      "21: number: '1.5x' is not a number: values are plain decimals\n"
      "21: value-count: 40001 values for 2 curves: each sample has one value per curve\n";
  EXPECT_EQ(Describe(Check(text)), expected);
  // Pieces of 7 bytes cut through values, while the larger sizes put the cuts inside the two long
  // lines.
  for (const std::size_t piece : {std::size_t{7}, std::size_t{65536}, std::size_t{100000}}) {
    LasChecker checker;
    for (std::size_t at = 0; at < text.size(); at += piece)
      checker.Feed(text.data() + at, std::min(piece, text.size() - at));
    const CheckReport report = checker.Finish();
    EXPECT_EQ(Describe(report), expected) << piece;
    // The value's column is counted across the values already read and let go.
    ASSERT_EQ(report.findings.size(), 3u);
    // The index takes 4 characters and the good values 30000 * 6 = 180000; one more for the space
    // and one because columns start at 1 give 180006.
    EXPECT_EQ(report.findings[1].column, 4u + 30000 * 6 + 2) << piece;
    EXPECT_EQ(report.findings[1].width, 4u);
  }
}

}  // namespace
