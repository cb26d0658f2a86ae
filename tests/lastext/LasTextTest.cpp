// The document as read and written back, the null's edit in the data (loaded back with the same
// values), the rename of a curve, and the diff of a change.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/LoadFile.h"
#include "lastext/LasText.h"
#include "tests/lastext/LasTextFixtures.h"
#include "tests/support/TempFile.h"

namespace {

using lastext::Field;
using lastext::LasText;
using namespace lastext_test;

TEST(LasText, EveryByteComesBackUnedited) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string cases[] = {
      kLas20,
      kLas12,
      kLas30,
      kWrapped,
      bom + "~V\r\nVERS. 2.0 : V\r\n~W\r\nNULL. -999.25 :\r\n~A\n1 2",  // BOM, mixed ends, no last
      "~V\rVERS. 2.0 : CR only\r~W\rWELL. A\xE9 :\r~A\r1 2\r",          // CR ends, Latin-1
      std::string("~V\n# comment\n\n   \nVERS. 2.0 :\n~X unknown\nx\0y\n~A\n1\n", 48),
      "",
      "\n",
      "no sections at all",
  };
  for (const std::string& bytes : cases) {
    const LasText text = LasText::Parse(bytes);
    EXPECT_EQ(text.Text(), bytes);
    EXPECT_FALSE(text.Changed());
    EXPECT_EQ(text.UnifiedDiff("a", "b"), "");
  }
  // What the document reads of them.
  const LasText mixed = LasText::Parse(cases[4]);
  ASSERT_EQ(mixed.GetLines().size(), 6u);
  EXPECT_EQ(mixed.GetLines()[0].end, "\r\n");
  EXPECT_EQ(mixed.GetLines()[4].end, "\n");
  EXPECT_EQ(mixed.GetLines()[5].end, "");
  EXPECT_EQ(mixed.DataStartLine(), 5);
  EXPECT_EQ(LasText::Parse(cases[5]).GetLines()[3].end, "\r");
  EXPECT_EQ(LasText::Parse(kLas12).Version(), "1.2");
  EXPECT_TRUE(LasText::Parse(kLas30).IsLas3());
  EXPECT_FALSE(LasText::Parse(kLas20).IsLas3());
  EXPECT_EQ(LasText::Parse(kLas20).DataStartLine(), 16);
  EXPECT_EQ(LasText::Parse("~V\nVERS. 2.0 :\n").DataStartLine(), -1);
}

// Each sample of each curve: the old null where it was, the new one now, every other value kept.
void ExpectSameValuesWithNewNull(const std::string& before, const std::string& after, float oldNull,
                                 float newNull) {
  lasload::LoadOptions options;
  options.answers = lasload::AnswerPolicy::Yes;
  const TempFile a(before), b(after);
  const lasload::LoadOutcome x = lasload::LoadFile(a.Path(), options);
  const lasload::LoadOutcome y = lasload::LoadFile(b.Path(), options);
  ASSERT_TRUE(x.well && y.well);
  EXPECT_EQ(y.well->GetNull(), newNull);
  ASSERT_EQ(x.well->GetNumCurves(), y.well->GetNumCurves());
  int nulls = 0;
  for (int c = 0; c < x.well->GetNumCurves(); ++c) {
    const HuxDekCurve& p = *x.well->GetCurveAt(c);
    const HuxDekCurve& q = *y.well->GetCurveAt(c);
    ASSERT_EQ(p.GetNumSamples(), q.GetNumSamples());
    ASSERT_GT(p.GetNumSamples(), 0);
    for (int i = 0; i < p.GetNumSamples(); ++i) {
      const float v = p.GetDataPointer()[i];
      nulls += v == oldNull;
      EXPECT_EQ(q.GetDataPointer()[i], v == oldNull ? newNull : v) << p.GetMnem() << " " << i;
    }
  }
  EXPECT_GT(nulls, 0);
}

TEST(LasText, SetNullWithDataReplacesTheNullsInPlace) {
  LasText unwrapped = LasText::Parse(kLas20);
  ASSERT_EQ(unwrapped.SetNull("-9999", true), "");
  const std::vector<lastext::Line>& lines = unwrapped.GetLines();
  EXPECT_EQ(lines[8].text, " NULL.                   -9999 :   NULL VALUE");
  EXPECT_EQ(lines[17].text, "1200.500    -9999");
  EXPECT_EQ(lines[18].text, "1201.000   -9999");
  EXPECT_EQ(unwrapped.ChangedLineCount(), 3);
  ExpectSameValuesWithNewNull(kLas20, unwrapped.Text(), -999.25f, -9999.f);

  // Wrapped, tab-delimited in places; a wider null takes the blanks before it.
  LasText wrapped = LasText::Parse(kWrapped);
  ASSERT_EQ(wrapped.SetNull("-99999.000", true), "");
  EXPECT_EQ(wrapped.GetLines()[15].text, " -99999.000  1.5 -99999.000");
  EXPECT_EQ(wrapped.GetLines()[17].text, " 2.0 -99999.000  3.0");
  EXPECT_EQ(wrapped.GetLines()[19].text, " -99999.000\t-99999.000 4.0");
  ExpectSameValuesWithNewNull(kWrapped, wrapped.Text(), -999.25f, -99999.f);

  // LAS 3.0, comma-delimited: the data of its data sets, each line end kept.
  LasText las3 = LasText::Parse(kLas30);
  ASSERT_EQ(las3.SetNull("-1", true), "");
  EXPECT_EQ(las3.GetLines()[16].text, "1500.0,     -1");
  EXPECT_EQ(las3.GetLines()[18].text, "1501.0,      -1");
  EXPECT_EQ(las3.GetLines()[18].end, "\r\n");

  // Without data only the header's line changes; a null that is no number cannot be matched.
  LasText header = LasText::Parse(kLas20);
  ASSERT_EQ(header.SetNull("-9999", false), "");
  EXPECT_EQ(header.ChangedLineCount(), 1);
  LasText text = LasText::Parse("~V\nVERS. 2.0 :\n~W\nNULL. NONE :\n~C\nA. :\n~A\n1\n");
  EXPECT_NE(text.SetNull("-9999", true), "");
  EXPECT_NE(LasText::Parse(kLas20).SetNull("-9 99", true), "");
  EXPECT_FALSE(text.Changed());
}

// What the reader makes of a sample: null, a number, or a text (a text curve's).
std::string SampleOf(const HuxDekCurve& curve, int i) {
  if (const CurveText* text = curve.GetText()) {
    const std::string* word = text->At(i);
    return word ? "text " + *word : "null";
  }
  const float v = curve.GetDataPointer()[i];
  return std::isnan(v) || v == curve.GetWell().GetNull() || v == kDekNullValue ? "null"
                                                                               : std::to_string(v);
}

// Every curve of the well and of every LAS 3.0 data set, its kind and each sample, as text.
std::vector<std::string> SamplesOf(const lasload::LoadOutcome& outcome) {
  std::vector<std::string> out{lasload::StatusName(outcome.status)};
  const HuxDekWell& well = *outcome.well;
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    for (int i = 0; i < curve.GetNumSamples(); ++i)
      out.push_back(std::string(curve.GetMnem()) + " " + CurveKindName(curve.GetKind()) + " " +
                    SampleOf(curve, i));
  }
  if (!outcome.las3) return out;
  for (const las3::DataSet& set : outcome.las3->datasets) {
    for (const las3::Column& column : set.columns) {
      for (int row = 0; row < set.rows; ++row) {
        const std::string* word = column.TextAt(row);
        const double v = column.NumberAt(row);
        out.push_back(set.name + " " + column.mnemonic + " " +
                      (column.kind != CurveKind::Number ? (word ? "text " + *word : "null")
                       : std::isnan(v)                  ? "null"
                                                        : std::to_string(v)));
      }
    }
  }
  return out;
}

// A null stays a null of whatever kind: a text curve's, a quoted one in LAS 3.0, a column the
// reader takes as words. A 1.x or 2.0 text column keeps -999.25, that reader's text null; a word
// that looks like the null (in quotes with blanks, or unquoted in a comma-delimited file) stays.
TEST(LasText, SetNullWithDataKeepsEveryNullANull) {
  const std::string header20 =
      "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 1.0 :\nSTOP.M 3.0 :\nSTEP.M 1.0 :\n"
      "NULL. -999.25 :\n~C\nDEPT.M :\nZONE. : zone {S}\nLITH. {S} : words, no format\n"
      "GR.GAPI :\n~A\n";
  const std::string header30 =
      "~Version\nVERS. 3.0 :\nWRAP. NO :\nDLM . DELIM :\n~Well\nSTRT.M 1.0 :\nSTOP.M 3.0 :\n"
      "STEP.M 1.0 :\nNULL. -999.25 :\n~Log_Definition\nDEPT.M : depth {F}\n"
      "ZONE. : zone {S}\nGR.GAPI : gamma {F}\n~Log_Data | Log_Definition\n";
  const auto las3 = [&](const std::string& dlm, const std::string& data) {
    std::string h = header30;
    h.replace(h.find("DELIM"), 5, dlm);
    return h + data;
  };
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> data;  // the data lines after the edit
  } cases[] = {
      {"2.0, a {S} column and one of words",
       header20 + "1.0 SAND SS 10\n2.0 -999.25 -999.25 -999.25\n3.0 SHALE SH 30\n",
       {"1.0 SAND SS 10", "2.0 -999.25 -999.25   -9999", "3.0 SHALE SH 30"}},
      {"3.0, comma-delimited",
       las3("COMMA", "1.0,\"SAND\",10\n2.0,\"-999.25\",-999.25\n3.0,SAND -999.25 X,\"-999.25\"\n"),
       {"1.0,\"SAND\",10", "2.0,  \"-9999\",  -9999", "3.0,SAND -999.25 X,  \"-9999\""}},
      {"3.0, blank-delimited",
       las3("SPACE", "1.0 \"SAND -999.25\" 10\n2.0 -999.25 \"-999.25\"\n3.0 SHALE 30\n"),
       {"1.0 \"SAND -999.25\" 10", "2.0   -9999   \"-9999\"", "3.0 SHALE 30"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LasText text = LasText::Parse(c.file);
    ASSERT_EQ(text.SetNull("-9999", true), "");
    const int data = text.DataStartLine();
    ASSERT_EQ(text.GetLines().size(), data + c.data.size());
    for (std::size_t i = 0; i < c.data.size(); ++i)
      EXPECT_EQ(text.GetLines()[data + i].text, c.data[i]);
    for (const char* profile : {"lenient", "standard"}) {
      SCOPED_TRACE(profile);
      lasload::LoadOptions options;
      ASSERT_TRUE(ReadSettings::FromName(profile, options.settings));
      const TempFile a(c.file), b(text.Text());
      const lasload::LoadOutcome x = lasload::LoadFile(a.Path(), options);
      const lasload::LoadOutcome y = lasload::LoadFile(b.Path(), options);
      EXPECT_EQ(y.well->GetNull(), -9999.f);
      EXPECT_EQ(SamplesOf(x), SamplesOf(y));
    }
  }
}

TEST(LasText, RenameCurveKeepsTheColumnsAndTheData) {
  LasText text = LasText::Parse(kLas20);
  ASSERT_EQ(text.RenameCurve("gr", "GR_EDIT"), "");
  EXPECT_EQ(text.GetLines()[12].text, " GR_EDIT .GAPI                     :   2  GAMMA RAY");
  EXPECT_EQ(text.ChangedLineCount(), 1);
  EXPECT_NE(text.RenameCurve("GR_EDIT", "DEPT"), "");
  EXPECT_NE(text.RenameCurve("NONE", "X"), "");
  lasload::LoadOptions options;
  const TempFile a(kLas20), b(text.Text());
  const lasload::LoadOutcome x = lasload::LoadFile(a.Path(), options);
  const lasload::LoadOutcome y = lasload::LoadFile(b.Path(), options);
  ASSERT_TRUE(x.well && y.well && y.well->GetCurve("GR_EDIT"));
  const HuxDekCurve& p = *x.well->GetCurve("GR");
  const HuxDekCurve& q = *y.well->GetCurve("GR_EDIT");
  ASSERT_EQ(p.GetNumSamples(), q.GetNumSamples());
  for (int i = 0; i < p.GetNumSamples(); ++i)
    EXPECT_EQ(p.GetDataPointer()[i], q.GetDataPointer()[i]);

  // LAS 3.0: the log's definition.
  LasText las3 = LasText::Parse(kLas30);
  ASSERT_EQ(las3.RenameCurve("GR", "GRC"), "");
  EXPECT_EQ(las3.GetLines()[14].text, "GRC .GAPI           : GAMMA RAY {F}");
}

TEST(LasText, UnifiedDiffHasHunksOfThreeLinesOfContext) {
  std::string bytes;
  for (int i = 1; i <= 12; ++i) bytes += "line " + std::to_string(i) + "\n";
  LasText text = LasText::Parse(bytes);
  text.ReplaceLine(1, "LINE 2");
  text.ReplaceLine(10, "LINE 11");
  EXPECT_EQ(text.UnifiedDiff("a/x.las", "b/x.las"),
            "--- a/x.las\n+++ b/x.las\n"
            "@@ -1,5 +1,5 @@\n line 1\n-line 2\n+LINE 2\n line 3\n line 4\n line 5\n"
            "@@ -8,5 +8,5 @@\n line 8\n line 9\n line 10\n-line 11\n+LINE 11\n line 12\n");
  EXPECT_EQ(text.ChangedLineCount(), 2);
  // Changes 6 lines apart share a hunk; an added and a removed line count one each.
  text.ReplaceLine(10, "line 11");
  text.DeleteLine(4);
  text.InsertLine(6, "new");
  EXPECT_EQ(text.UnifiedDiff("a", "b"),
            "--- a\n+++ b\n@@ -1,10 +1,10 @@\n line 1\n-line 2\n+LINE 2\n line 3\n line 4\n"
            "-line 5\n line 6\n line 7\n+new\n line 8\n line 9\n line 10\n");
  EXPECT_EQ(text.ChangedLineCount(), 3);

  // A last line without a line end says so; an added line after it takes the file's end.
  LasText last = LasText::Parse("a\nb");
  last.InsertLine(2, "c");
  EXPECT_EQ(last.Text(), "a\nb\nc");
  EXPECT_EQ(last.UnifiedDiff("a", "b"),
            "--- a\n+++ b\n@@ -1,2 +1,3 @@\n a\n-b\n\\ No newline at end of file\n+b\n+c\n"
            "\\ No newline at end of file\n");
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> files;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 &&
          (name.substr(name.size() - 4) == ".las" || name.substr(name.size() - 4) == ".LAS"))
        files.push_back(dir + "/" + name);
    }
    closedir(d);
  }
  return files;
}

// Every corpus file, LAS 3.0 example and example of the project, parsed and written back byte
// for byte (the corpus when ../shared is there).
TEST(LasText, CorpusAndExamplesComeBackByteForByte) {
  std::string root = __FILE__;  // <root>/tests/lastext/LasTextTest.cpp
  for (int i = 0; i < 3; ++i) root = root.substr(0, root.find_last_of("/\\"));
  std::vector<std::string> files = FilesIn(root + "/examples");
  ASSERT_FALSE(files.empty());
  const std::vector<std::string> corpus = FilesIn(root + "/../shared/corpus");
  const std::vector<std::string> las3 = FilesIn(root + "/../shared/standards/examples-3.0");
  files.insert(files.end(), corpus.begin(), corpus.end());
  files.insert(files.end(), las3.begin(), las3.end());
  for (const std::string& path : files) {
    const std::string bytes = ReadAll(path);
    EXPECT_EQ(LasText::Parse(bytes).Text(), bytes) << path;
  }
  if (corpus.empty()) GTEST_SKIP() << "../shared/corpus is not there";
}

}  // namespace
