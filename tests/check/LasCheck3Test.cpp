// The LAS 3.0 check on one-fact fixtures: a conforming file, and one change to it per rule,
// each found with its rule at its line; and the committee's example files, when present.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/LasCheck.h"
#include "check/LasCheck3Line.h"
#include "tests/check/CheckTesting.h"

namespace {

using check_testing::Check;
using check_testing::Describe;
using lasload::CheckFinding;
using lasload::CheckReport;
using lasload::CheckRule;
using lasload::CheckRules;
using lasload::CheckSeverity;
using lasload::Las3LineReader;
using lasload::LasChecker;

// Line n of the file is kLines[n - 1].
const std::vector<std::string> kLines = {
    "~Version",                      // 1
    "VERS. 3.0 : version",           // 2
    "WRAP. NO : wrap",               // 3
    "DLM . COMMA : delimiter",       // 4
    "~Well",                         // 5
    "STRT.M 100.0 :",                // 6
    "STOP.M 101.0 :",                // 7
    "STEP.M 0.5 :",                  // 8
    "NULL. -999.25 :",               // 9
    "COMP. C :",                     // 10
    "WELL. W :",                     // 11
    "FLD. F :",                      // 12
    "LOC. L :",                      // 13
    "SRVC. S :",                     // 14
    "CTRY. :",                       // 15
    "DATE. 13/12/1986 :",            // 16
    "LATI.DEG 45.5 : {F}",           // 17
    "LONG.DEG 13.2 : {F}",           // 18
    "GDAT. NAD83 :",                 // 19
    "~Log_Parameter",                // 20
    "RUN[1]. 1 : run {I}",           // 21
    "RUN[2]. 2 : run {I}",           // 22
    "BS.MM 200.0 : bit | RUN[1]",    // 23
    "BS.MM 150.0 : bit | RUN[2]",    // 24
    "~Log_Definition",               // 25
    "DEPT.M : depth {F}",            // 26
    "GR.GAPI : gamma | BS",          // 27
    "NMR[1].ms : echo {AF;0ms}",     // 28
    "NMR[2].ms : echo {AF;5ms}",     // 29
    "LITH. : lithology {S}",         // 30
    "~Core_Definition",              // 31
    "TOP.M : top {F}",               // 32
    "DESC. : description {S}",       // 33
    "~Core_Data | Core_Definition",  // 34
    "545.5,\"hunk, broken\"",        // 35
    "~Log_Data | Log_Definition",    // 36
    "100.0,10.5,1.0,2.0,SAND",       // 37
    "100.5,,1.5,2.5,SHALE",          // 38
    "101.0,30.5,2.0,3.0,SAND",       // 39
};

// Ends every element with CRLF, the last one included, so index n - 1 becomes line n of the text.
// That holds only while no element contains a line break of its own.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// One change to kLines. Insert puts the text in front of the line named, so the new text takes
// that number and the lines from there on move down by one.
struct Edit {
  int line;  // 1-based
  enum { Replace, Insert } how;
  std::string text;
};

// A row of the rule table: the edits to the base, then what the report must show. The defaults fit
// the common row, a change that gives one error and nothing else.
struct Case {
  const char* what;
  std::vector<Edit> edits;  // applied from the last line up, so that each names the base's lines
  // The id as CheckRuleId returns it, compared as text.
  const char* rule;
  // 0 when the finding belongs to no line, as for log data whose ~Log_Parameter section is absent.
  long long line;    // the first finding's line
  int findings = 1;  // how many the change gives in all
  CheckSeverity severity = CheckSeverity::Error;
};

std::string Apply(const std::vector<Edit>& edits) {
  std::vector<std::string> lines = kLines;
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    const auto at = lines.begin() + std::min<std::size_t>(e->line - 1, lines.size());
    if (e->how == Edit::Replace) *at = e->text;
    if (e->how == Edit::Insert) lines.insert(at, e->text);
  }
  return Join(lines);
}

// The control for the tests that edit kLines: a finding they expect can be put down to the edit
// only while the unedited lines give none.
TEST(LasCheck3, TheBaseFixtureConforms) {
  const CheckReport report = Check(Join(kLines));
  EXPECT_TRUE(report.findings.empty()) << Describe(report);
  EXPECT_EQ(report.version, "3.0");
}

TEST(LasCheck3, EachRuleFoundAtItsLine) {
  const auto R = [](int line, const std::string& text) { return Edit{line, Edit::Replace, text}; };
  const auto I = [](int line, const std::string& text) { return Edit{line, Edit::Insert, text}; };
  const CheckSeverity W = CheckSeverity::Warning;
  const std::vector<Case> cases = {
      {"a line before ~Version", {I(1, "junk")}, "section-order", 1},
      {"VERS not 3.0", {R(2, "VERS. 3.1 :")}, "version", 2},
      {"WRAP YES", {R(3, "WRAP. YES :")}, "wrap", 3},
      {"DLM a character, not a word", {R(4, "DLM . , :")}, "dlm", 4, 8},
      {"WRAP before VERS", {R(2, "WRAP. NO :"), R(3, "VERS. 3.0 :")}, "item-order", 2},
      {"an association in ~Version", {R(3, "WRAP. NO : wrap | DLM")}, "association", 3},
      {"no coordinates", {R(19, "HZCS. H :")}, "required-item", 5},
      {"CTRY not a country code", {R(15, "CTRY. Canada :")}, "item-value", 15},
      {"CTRY CA without its lines", {R(15, "CTRY. CA :")}, "required-item", 5, 3},
      {"NULL not a number", {R(9, "NULL. none :")}, "item-number", 9},
      {"STEP not third", {R(8, "NULL. -999.25 :"), R(9, "STEP.M 0.5 :")}, "item-order", 8},
      {"an association on a defined ~Well line",
       {R(11, "WELL. W : well | COMP")},
       "association",
       11},
      {"DATE not DD/MM/YYYY", {R(16, "DATE. 1986-12-13 :")}, "value-format", 16},
      {"a parameter not of its format", {R(21, "RUN[1]. one : run {I}")}, "value-format", 21},
      {"no format", {R(26, "DEPT.M : depth {Q}")}, "format", 26},
      {"STRT not the first index", {R(6, "STRT.M 99.5 :")}, "range", 6},
      {"STEP not the data's", {R(8, "STEP.M 0.25 :")}, "step", 38, 2},
      {"STEP 0 for a regular index", {R(8, "STEP.M 0 :")}, "step", 8},
      {"~Other", {I(31, "~Other")}, "section-title", 31},
      {"a ~ alone", {I(31, "~")}, "section-title", 31},
      {"an association on a definition title",
       {R(25, "~Log_Definition | Curve")},
       "section-title",
       25},
      {"a reserved title in a user's own", {I(31, "~MyWell_Parameter")}, "reserved-word", 31},
      {"a repeated data title",
       {I(36, "~Core_Data | Core_Definition"), I(36, "1.0,x")},
       "section-repeated",
       36},
      {"a data title naming no definition", {R(34, "~Core_Data | Core_Def")}, "association", 31, 2},
      {"data before its definition",
       {R(31, "~Core_Data | Core_Definition"), R(32, "545.5,x"), R(33, "~Core_Definition"),
        R(34, "TOP.M : top {F}"), R(35, "DESC. : d {S}")},
       "section-order",
       31},
      {"parameters after the definition", {I(34, "~Core_Parameter")}, "section-order", 34},
      {"a section after the log data", {I(40, "~Notes_Parameter")}, "section-order", 40},
      {"log data without parameters", {R(20, "~Notes_Parameter")}, "required-section", 0},
      {"no dot", {I(25, "XX no dot")}, "delimiters", 25},
      {"a brace in a mnemonic", {I(25, "X{Y}. 1 : d")}, "delimiters", 25},
      {"a tab spacing a parameter line", {I(25, "TT.\t1 : t")}, "characters", 25, 1, W},
      {"a control character", {I(25, "# bell \x07")}, "characters", 25, 1, W},
      {"a repeated column", {R(30, "GR.GAPI : again {S}")}, "duplicate-mnemonic", 30},
      {"a repeated parameter, same association",
       {R(24, "BS.MM 150.0 : bit | RUN[1]")},
       "duplicate-mnemonic",
       24},
      {"array columns out of order",
       {R(28, "NMR[2].ms : echo {AF;5ms}"), R(29, "NMR[1].ms : echo {AF;0ms}")},
       "array",
       28},
      {"an array format without an index", {R(30, "LITH. : lithology {AS}")}, "array", 30},
      {"an index gap in parameters", {R(22, "RUN[3]. 2 : run {I}")}, "array", 21, 2},
      {"an association to nothing", {R(27, "GR.GAPI : gamma | XYZ")}, "association", 27},
      {"a circular association", {R(23, "BS.MM 200.0 : bit | GR")}, "association", 23},
      {"a value short", {R(37, "100.0,10.5,1.0,2.0")}, "value-count", 37},
      {"a value over", {R(37, "100.0,10.5,1.0,2.0,SAND,9.0")}, "value-count", 37},
      {"an empty index", {R(35, ",\"hunk\"")}, "index-null", 35},
      {"text in a float column", {R(38, "100.5,abc,1.5,2.5,SHALE")}, "value-format", 38},
      {"no decimal place", {R(38, "100.5,20,1.5,2.5,SHALE")}, "decimals", 38, 1, W},
      {"an index that turns back",
       {R(7, "STOP.M 100.2 :"), R(8, "STEP.M 0 :"), R(39, "100.2,30.5,2.0,3.0,SAND")},
       "index-order",
       39},
      {"a blank line between data lines", {I(38, "")}, "blank-line", 38},
      {"a comment between data lines", {I(38, "# note")}, "data-comment", 38},
      {"a quote not closed", {R(35, "545.5,\"hunk")}, "quotes", 35},
  };
  for (const Case& c : cases) {
    const CheckReport report = Check(Apply(c.edits));
    // Has to be an ASSERT: front() on an empty vector is undefined, so the test must stop here
    // when nothing was found.
    ASSERT_FALSE(report.findings.empty()) << c.what;
    // The row's rule, line and severity describe this finding alone. Further ones are checked by
    // number, so the order of the report matters here.
    const CheckFinding& f = report.findings.front();
    EXPECT_STREQ(CheckRuleId(f.rule), c.rule) << c.what << "\n" << Describe(report);
    EXPECT_EQ(f.line, c.line) << c.what << "\n" << Describe(report);
    EXPECT_EQ(f.severity, c.severity) << c.what;
    // Counts warnings as well as errors, so a change that starts to trigger a second rule fails
    // even when its first finding is still right.
    EXPECT_EQ(report.findings.size(), static_cast<std::size_t>(c.findings)) << c.what << "\n"
                                                                            << Describe(report);
    // Holds for the rows that damage the version section too: VERS 3.1 is reported as a version
    // finding, yet the file is still checked by the 3.0 rules.
    EXPECT_EQ(report.version, "3.0") << c.what;
  }
}

// Each section after the log data is a finding of its own, naming the line the log data starts.
TEST(LasCheck3, EverySectionAfterTheLogDataNamesItsLine) {
  std::vector<std::string> lines = kLines;
  lines.insert(lines.end(), {"~Notes_Parameter", "N. 1 : note", "~Notes_Definition", "N. : n {F}",
                             "~Notes_Data | Notes_Definition", "1.5"});
  std::string found;
  // The loop reads a member of a temporary report. Binding the range to that member keeps the
  // whole report alive until the loop ends; a function returning a reference into it would not.
  for (const CheckFinding& f : Check(Join(lines)).findings)
    if (f.rule == CheckRule::SectionOrder)
      found += std::to_string(f.line) + ": " + f.message + "\n";
  EXPECT_EQ(found,
            "40: ~NOTES_PARAMETER after the log data at line 36: log data sections are the last\n"
            "42: ~NOTES_DEFINITION after the log data at line 36: log data sections are the last\n"
            "44: ~NOTES_DATA after the log data at line 36: log data sections are the last\n");
}

TEST(LasCheck3, VersOrTheCallerChoosesTheRules) {
  // Rules named by the caller are those rules, whatever VERS says.
  EXPECT_EQ(Check(Join(kLines), CheckRules::Las20).version, "2.0");
  std::vector<std::string> lines = kLines;
  lines[1] = "VERS. 2.0 :";
  EXPECT_EQ(Check(Join(lines)).version, "2.0");
  // VERS decides however the bytes come: one at a time, with LF endings.
  std::string text = Join(kLines);
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  LasChecker bytes;
  // The pointer is to the loop's own variable, which is gone after each pass, so Feed has to take
  // the byte before it returns and may not keep the pointer.
  for (char c : lf) bytes.Feed(&c, 1);
  const CheckReport report = bytes.Finish();
  EXPECT_EQ(report.version, "3.0");
  EXPECT_TRUE(report.findings.empty()) << Describe(report);
}

// What a finding is about: its section's title (a title line's own), the items, the byte.
TEST(LasCheck3, FindingsSayWhatTheyAreAbout) {
  const auto R = [](int line, const std::string& text) { return Edit{line, Edit::Replace, text}; };
  // A row that leaves out column and width expects both to be 0, meaning the finding points at no
  // byte. In the title with a control byte, "~Core_Definition" fills columns 1 to 16 and the space
  // is 17, so the byte is at column 18 with width 1.
  const struct {
    const char* what;
    std::vector<Edit> edits;
    check_testing::Subject about;
  } cases[] = {
      {"no COMP", {R(10, "# none")}, {CheckRule::RequiredItem, 5, "WELL", {"COMP"}}},
      {"a column not of its format",
       {R(38, "100.5,,1.5,2.5x,SHALE")},
       {CheckRule::ValueFormat, 38, "LOG_DATA", {"NMR[2]"}}},
      {"a title's index",
       {R(31, "~Core_Definition[0]")},
       {CheckRule::SectionTitle, 31, "CORE_DEFINITION[0]", {}}},
      {"a control byte in a title",
       {R(31, "~Core_Definition \x02")},
       {CheckRule::Characters, 31, "CORE_DEFINITION", {}, 18, 1}},
      {"an association to nothing",
       {R(27, "GR.GAPI : gamma | BT")},
       {CheckRule::Association, 27, "LOG_DEFINITION", {"GR", "BT"}}},
      {"a step off STEP",
       {R(38, "100.7,,1.5,2.5,SHALE")},
       {CheckRule::Step, 38, "LOG_DATA", {"STEP"}}},
      {"STOP not the last index",
       {R(7, "STOP.M 105.0 :")},
       {CheckRule::Range, 7, "WELL", {"STOP"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Looks for the first finding with the row's rule and line and ignores the others, so a row
    // may cause more findings than the one it describes. The ASSERT inside returns from the helper
    // alone, and the remaining rows still run.
    check_testing::ExpectSubject(Check(Apply(c.edits)), c.about);
  }
}

std::string Repeat(const std::string& text, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i) all += text;
  return all;
}

// A line far longer than the reader holds gives the findings it gives whole, however its bytes
// come: the values past the columns are counted, a long value or title is read as the short one.
TEST(LasCheck3, LongLinesGiveTheirFindings) {
  // Adds 300000 values in 600000 bytes. After the five values of a data line that makes the 300005
  // in the expected message.
  const std::string kLong = Repeat(",7", 300000);
  const struct {
    const char* what;
    int line;
    std::string text;
    const char* findings;
  } cases[] = {
      {"a data line of many values", 38, "100.5,,1.5,2.5x,SHALE" + kLong,
       "38: value-count: 300005 values for 5 columns: each line has one value per definition\n"
       "38: value-format: NMR[2] '2.5x' is not a number: values are plain decimals (floating "
       "point)\n"},
      {"a CR inside a long data line", 38, "100.5" + Repeat(",1.5", 300000) + "\r,1.0",
       "38: characters: byte 0x0D at column 1200006: control characters other than tab are not "
       "allowed\n"
       "38: value-count: 300002 values for 5 columns: each line has one value per definition\n"},
      {"a long quoted value", 35, "545.5,\"" + Repeat("hunk, ", 40000) + "\"", ""},
      {"a quote never closed", 38, "100.5,,1.5,2.5,\"" + Repeat("x", 200000),
       "38: quotes: a quote that is not closed: a quoted item ends at its own quote\n"},
      {"a long description before a format and an association", 23,
       "BS.MM 200.0x : " + Repeat("bit ", 300000) + "{F} | RUN[9]",
       "23: value-format: BS '200.0x' is not a number: values are plain decimals (floating "
       "point)\n"
       "23: association: BS names RUN[9], which no parameter or definition line defines\n"},
      {"a tab deep in a long description", 23,
       "BS.MM 200.0 : " + Repeat("bit ", 100000) + "\t" + Repeat("bit ", 100000) + "| RUN[1]",
       "23: characters: a tab on a parameter line: spaces align the fields, tabs only delimit "
       "values when DLM is TAB\n"},
      {"a long title", 34, "~Core_Data" + Repeat(" ", 200000) + "| Core_Definition", ""},
      {"a long comment between data lines", 38, "#" + Repeat("c", 200000),
       "38: data-comment: a comment line between data lines of ~LOG_DATA: they come before the "
       "first data line or after the last\n"
       "39: step: STEP 0.5 does not match the data at line 39: the index goes from 1e+02 to 101\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = kLines;
    lines[c.line - 1] = c.text;
    const std::string text = Join(lines);
    EXPECT_EQ(Describe(Check(text)), c.findings);
    LasChecker pieces;
    // Feeds the same text in pieces of 997 bytes, so a long line is spread over hundreds of calls
    // and the cuts fall wherever they happen to. The report must equal the one from a single call.
    // The last piece is shortened to what is left of the text.
    for (std::size_t at = 0; at < text.size(); at += 997)
      pieces.Feed(text.data() + at, std::min<std::size_t>(997, text.size() - at));
    EXPECT_EQ(Describe(pieces.Finish()), c.findings);
  }
  // A long header line and a long data line in one file: the findings of each, in line order.
  std::vector<std::string> lines = kLines;
  lines[22] = cases[4].text;
  lines[37] = cases[0].text;
  EXPECT_EQ(Describe(Check(Join(lines))), std::string(cases[4].findings) + cases[0].findings);
}

// Whatever a line's length and however its bytes come, the reader holds at most 3 kKept bytes: a
// data line's values go on as each ends, a value too long keeps its first bytes, any other line its
// first and last bytes with the last colon and bar of those between.
TEST(Las3LineReader, HoldsABoundedPartOfAnyLine) {
  const std::size_t kBound = 3 * Las3LineReader::kKept + 1;
  std::vector<std::string> values;
  // Values arrive through this callback as the reader finishes them. They are stored outside the
  // reader, so what piles up here does not count towards Held().
  Las3LineReader reader([&](std::string&& value) { values.push_back(std::move(value)); });
  // Feeds a piece repeatedly and checks Held() after every call, because a look at the end alone
  // would miss a peak in the middle of the line. A failed ASSERT leaves the lambda, not the test.
  const auto take = [&](const std::string& piece, std::size_t times) {
    for (std::size_t i = 0; i < times; ++i) {
      reader.Take(piece.data(), piece.size());
      ASSERT_LE(reader.Held(), kBound);
    }
  };
  // The mode and the delimiter are set before the first byte of a line. This line is split into
  // values; the next one, after End(), is read by the same reader as plain text.
  reader.ReadValues(true, ',');
  take(Repeat("1.5,", 1024), 1024);  // 4 MB
  take("\"", 1);
  // 1 MB inside an open quote: no delimiter ends the value, so the reader must drop bytes to stay
  // within the bound.
  take(Repeat("x", 4096), 256);
  take("\",9\r", 1);
  // The last value has no delimiter after it, so the values are counted only once the line is
  // ended.
  Las3LineReader::Line line = reader.End();
  EXPECT_TRUE(line.values);
  // 1024 * 1024 values of 1.5, then the quoted one and the 9.
  ASSERT_EQ(values.size(), 1024u * 1024 + 2);
  EXPECT_EQ(values[0], "1.5");
  // The long quoted value, next to last, still arrives as one value but cut short. The 9 after it
  // shows that the closing quote and the comma were recognised although the bytes before them were
  // dropped.
  EXPECT_EQ(values[values.size() - 2].size(), Las3LineReader::kKept - 1);
  EXPECT_EQ(values.back(), "9");

  reader.ReadValues(false, ',');
  take("BS.MM 200.0 : ", 1);
  // 256 KB of filler pushes the bar and colon of the next piece out of the first bytes kept, and
  // the 5 MB after them keeps them out of the last bytes. They can then survive only as the marks
  // kept from between.
  take(Repeat("bit ", 1024), 64);
  take("a | b : c", 1);
  take(Repeat("bit ", 1024), 1024);
  take(Repeat("bit ", 256 * 1024), 1);  // 1 MB at once
  take("{F} | RUN[1]", 1);
  line = reader.End();
  EXPECT_FALSE(line.values);
  EXPECT_LE(line.text.size(), kBound);
  EXPECT_EQ(line.text.substr(0, 18), "BS.MM 200.0 : bit ");
  // Right after the first kKept bytes come the marks from the dropped part, in the order they had
  // in the line: "a | b : c" has its bar before its colon. The colon after 200.0 is in the first
  // part and the bar before RUN[1] in the last, so neither appears here.
  EXPECT_EQ(line.text.substr(Las3LineReader::kKept, 2), "|:");
  EXPECT_EQ(line.text.substr(line.text.size() - 16), "bit {F} | RUN[1]");
}

// The examples break rules of their own: each finding here was checked against the standard.
TEST(LasCheck3, TheExamplesBreakOnlyWhatTheyBreak) {
  // Three levels up from tests/check is the directory that holds the project root, so shared is
  // expected beside the root. Where it is absent the test is skipped, not failed.
  const std::filesystem::path dir =
      std::filesystem::path(__FILE__).parent_path() / "../../../shared/standards/examples-3.0";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no " << dir;
  // Text in a column without a format (which means floating point), and a column twice.
  const std::set<std::pair<long long, std::string>> common = {{196, "value-format"},
                                                              {197, "value-format"},
                                                              {198, "value-format"},
                                                              {215, "duplicate-mnemonic"}};
  // Starts from the shared findings, since the tab-delimited example is expected to give the same
  // four and six more.
  std::set<std::pair<long long, std::string>> tab = common;
  // Zone values split by commas where DLM is TAB.
  for (long long line : {40, 41, 42, 43, 53, 85}) tab.insert({line, "value-format"});
  const std::vector<std::pair<const char*, std::set<std::pair<long long, std::string>>>> files = {
      {"sample_3.0.las", common}, {"sample_3.0_tab_dlm.las", tab}};
  for (const auto& file : files) {
    CheckReport report;
    std::string error;
    ASSERT_TRUE(
        lasload::CheckLasFile((dir / file.first).string(), CheckRules::FromFile, report, error))
        << error;
    EXPECT_EQ(report.version, "3.0");
    // A set of line and rule: several errors of one rule on one line count once, and warnings are
    // left out. The comparison is exact both ways, so an error that disappears fails the test just
    // as a new one does.
    std::set<std::pair<long long, std::string>> errors;
    for (const CheckFinding& f : report.findings)
      if (f.severity == CheckSeverity::Error) errors.insert({f.line, CheckRuleId(f.rule)});
    EXPECT_EQ(errors, file.second) << file.first << "\n" << Describe(report);
  }
  // The draft example's older forms (~Core[1], ~OTHER, {DEG}) are findings, never a crash.
  CheckReport report;
  std::string error;
  ASSERT_TRUE(lasload::CheckLasFile((dir / "sample_las3.0_spec.las").string(), CheckRules::FromFile,
                                    report, error));
  EXPECT_EQ(report.version, "3.0");
  // Asks for at least one error without fixing which, so a change to the rules that alters this
  // file's list does not break the test.
  EXPECT_GT(report.errors, 0);
}

}  // namespace
