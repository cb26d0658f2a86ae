// The reading profiles, each rule on a small file of its own, through the host load: what the
// design does with it, and what the profile that takes the rule does instead.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/LoadFile.h"
#include "reader/HuxReaderLAS.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/TempFile.h"

namespace {

using lasload::LoadFile;
using lasload::LoadOptions;
using lasload::LoadOutcome;
using lasload::LoadStatus;

constexpr float X = kDekNullValue;

// A two-curve file: the ~V lines, then the ~W lines, the curves DEPT and GR, and the data.
std::string File(const std::string& version, const std::string& well, const std::string& data) {
  return "~V\nVERS. 2.0 :\nWRAP. NO :\n" + version + "~W\n" + well +
         "NULL. -999.25 :\n~C\nDEPT.M :\nGR.GAPI :\n~A\n" + data;
}
// Gives (102 - 100) / 1 + 1 = 3 samples, the count that rows with more or fewer data lines are set
// against.
const std::string kRange = "STRT.M 100 :\nSTOP.M 102 :\nSTEP.M 1 :\n";

// threads above 1: a data section of more than 16 bytes is read in parts on them.
LoadOutcome Load(const std::string& contents, const char* profile, int threads = 1) {
  // The temporary file lasts until this function returns, and the outcome is used without it.
  // `answers` stays at its default, under which a question ends the load, so a rule that a profile
  // lacks can show as Stopped.
  TempFile file(contents);
  LoadOptions options;
  EXPECT_TRUE(ReadSettings::FromName(profile, options.settings));
  options.settings.threads = threads;
  options.settings.parallelBytes = 16;
  return LoadFile(file.Path(), options);
}

std::vector<float> Gr(const LoadOutcome& outcome) {
  const HuxDekCurve* curve = outcome.well->GetCurve("GR");
  // A well without GR gives an empty vector, so the comparison fails instead of a null pointer
  // being followed.
  return curve ? ValuesOf(*curve) : std::vector<float>{};
}

std::vector<std::string> Notices(const LoadOutcome& outcome) {
  std::vector<std::string> texts;
  for (const auto& box : outcome.boxes) {
    // The style picks out the notices. Questions and error boxes are dropped here, so a test that
    // must rule them out has to look at the status or the box kinds as well.
    if (box.style == (MB_OK | MB_ICONINFORMATION)) texts.push_back(box.text);
  }
  return texts;
}

// The design is judged by its status alone. `gr` and `notices` are what the named profile must
// give, the notices in the order they were raised, and under that profile the load must end as
// Loaded.
struct Row {
  const char* rule;
  std::string contents;
  const char* profile;    // the first profile that takes the rule
  LoadStatus design;      // how the design's load ends
  std::vector<float> gr;  // under the profile
  std::vector<std::string> notices;
};

TEST(Profiles, EachRuleAgainstTheDesign) {
  // 3 + 300 + 1 = 304 characters before the line feed, past the 255 that the notice names.
  const std::string wide = "101" + std::string(300, ' ') + "2\n";
  // In the stray-line row the depths 100, 101, 102, 5 step up twice and down once, so the order
  // stays ascending, and the lone 5 becomes a fourth sample with a null GR. In the decimal comma
  // row `-2,25` reads as -2.25, but `1,2,3` has two commas and is no number, so it is null and
  // counted as text. In the row of mixed faults `abc` and the missing value become null, while the
  // 4 beyond the two curves is dropped and 3 is kept.
  const Row rows[] = {
      {"lines of any length",
       File("", kRange, "100 1\n" + wide + "102 3\n"),
       "standard",
       LoadStatus::Stopped,
       {1, 2, 3},
       {"1 lines longer than 255 characters were read whole."}},
      {"a STEP of 0 is an irregular index",
       File("", "STRT.M 100 :\nSTOP.M 102 :\nSTEP.M 0 :\n", "100 1\n100.5 2\n102 3\n"),
       "standard",
       LoadStatus::Incomplete,
       {1, 2, 3},
       {"STEP is 0, an irregular index: the 3 samples the data section holds were read."}},
      {"the count is what the section holds",
       File("", kRange, "100 1\n101 2\n"),
       "lenient",
       LoadStatus::Incomplete,
       {1, 2},
       {"The data section holds 2 samples where STRT, STOP and STEP give 3; the samples it holds "
        "were read."}},
      {"no usable range",
       File("", "STRT.M x :\n", "100 1\n101 2\n"),
       "lenient",
       LoadStatus::LoadedWithErrors,
       {1, 2},
       {"STRT, STOP and STEP give no usable sample count; the 2 samples the data section holds "
        "were read."}},
      {"comment lines in the data",
       File("", kRange, "100 1\n# gap\n101 2\n102 3\n"),
       "lenient",
       LoadStatus::Stopped,
       {1, 2, 3},
       {"1 comment lines in the data section were skipped."}},
      {"empty lines",
       File("", kRange, "100 1\n\n101 2\n   \n102 3\n"),
       "lenient",
       LoadStatus::Incomplete,
       {1, 2, 3},
       {"2 empty lines were skipped."}},
      {"exponents",
       File("", kRange, "100 1.5E+03\n101 -2e-1\n102 3\n"),
       "lenient",
       LoadStatus::Stopped,
       {1500, -0.2f, 3},
       {"2 numbers with an exponent were read."}},
      {"comma delimiter",
       File("DLM. COMMA :\n", kRange, "100, 1\n101 ,2\n102,3\n"),
       "lenient",
       LoadStatus::Stopped,
       {1, 2, 3},
       {}},
      {"commas without a DLM item",
       File("", kRange, "# DEPT GR\n100,1\n101,2\n102,3\n"),
       "lenient",
       LoadStatus::Stopped,
       {1, 2, 3},
       {"The data values are separated by commas, though ~V gives no DLM; they were read as such.",
        "1 comment lines in the data section were skipped."}},
      {"values that are not numbers, too few, too many",
       File("", kRange, "100 abc\n101\n102 3 4\n"),
       "lenient",
       LoadStatus::Stopped,
       {X, X, 3},
       {"1 data lines held text where numbers were expected; those values are null (the first "
        "at depth 100.000000).",
        "1 data lines held fewer values than there are curves; the missing values are null.",
        "1 data lines held more values than there are curves; the extra values were dropped."}},
      {"a new section ends the counted data",
       File("", kRange, "100 1\n101 2\n102 3\n ~V\nVERS. 2.0 :\n~A\n7 8\n"),
       "lenient",
       LoadStatus::Loaded,
       {1, 2, 3},
       {"A new section starts at line 16; the data section ends there, and what follows was not "
        "read."}},
      {"a new section ends an irregular index",
       File("", "STRT.M 100 :\nSTOP.M 102 :\nSTEP.M 0 :\n", "100 1\n101 2\n~Other\nX. 1 :\n"),
       "standard",
       LoadStatus::Incomplete,
       {1, 2},
       {"STEP is 0, an irregular index: the 2 samples the data section holds were read.",
        "A new section starts at line 15; the data section ends there, and what follows was not "
        "read."}},
      {"counted samples run the way their depths run, whatever the sign of STEP",
       File("", "STRT.M 102 :\nSTOP.M 100 :\nSTEP.M -1 :\n", "100 1\n101 2\n102 3\n"),
       "lenient",
       LoadStatus::Loaded,
       {1, 2, 3},
       {}},
      {"a descending index still turns over",
       File("", "STRT.M 102 :\nSTOP.M 100 :\nSTEP.M -1 :\n", "102 3\n101 2\n100 1\n"),
       "lenient",
       LoadStatus::Loaded,
       {1, 2, 3},
       {}},
      {"a stray last line does not turn an ascending index over",
       File("", kRange, "100 1\n101 2\n102 3\n5\n"),
       "lenient",
       LoadStatus::LoadedWithErrors,
       {1, 2, 3, X},
       {"The data section holds 4 samples where STRT, STOP and STEP give 3; the samples it holds "
        "were read.",
        "1 data lines held fewer values than there are curves; the missing values are null."}},
      {"WRAP YES over lines that each hold a sample",
       "~V\nVERS. 2.0 :\nWRAP. YES :\n~W\n" + kRange +
           "NULL. -999.25 :\n~C\nDEPT.M :\nGR.GAPI :\n~A\n100 1\n101 2\n102 3\n",
       "lenient",
       LoadStatus::Stopped,
       {1, 2, 3},
       {"~V says WRAP YES, but the data lines each hold a whole sample; they were read "
        "unwrapped."}},
      {"decimal commas",
       File("", kRange, "100 1\n101 -2,25\n102 1,2,3\n"),
       "lenient",
       LoadStatus::Stopped,
       {1, -2.25f, X},
       {"1 data lines held text where numbers were expected; those values are null (the first "
        "at depth 102.000000).",
        "1 values written with a decimal comma were read as numbers."}},
      {"a UTF-8 byte-order mark",
       "\xEF\xBB\xBF" + File("", kRange, "100 1\n101 2\n102 3\n"),
       "lenient",
       LoadStatus::Loaded,
       {1, 2, 3},
       {"The file begins with a UTF-8 byte-order mark; it was skipped."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    EXPECT_EQ(Load(row.contents, "design").status, row.design);
    const LoadOutcome outcome = Load(row.contents, row.profile);
    EXPECT_EQ(outcome.status, LoadStatus::Loaded);
    EXPECT_EQ(Gr(outcome), row.gr);
    EXPECT_EQ(Notices(outcome), row.notices);
    // A prompt would mean that the profile left the decision to the answer policy. The rules
    // tested here settle the matter themselves and report it in a notice at most.
    for (const auto& box : outcome.boxes) EXPECT_NE(box.kind, lasload::BoxKind::Prompt);
    // Read in parts on threads, the same.
    const LoadOutcome parallel = Load(row.contents, row.profile, 4);
    EXPECT_EQ(Gr(parallel), row.gr);
    EXPECT_EQ(Notices(parallel), row.notices);
  }
}

// Over thousands of samples, the direction is taken block by block: blocks whose depths are all
// depths, and blocks holding null or unreadable depths, whose steps skip those.
TEST(Profiles, ALongCountedIndexRunsTheWayMostOfItsDepthsRun) {
  for (const bool descending : {true, false}) {
    SCOPED_TRACE(descending ? "descending" : "ascending");
    std::string data;
    for (int i = 0; i < 3000; ++i) {
      // Descending gives 3000 down to 1, ascending 1 up to 3000. GR repeats the depth on each
      // line, so the final order can be read from GR even where the depth itself is spoiled.
      const int depth = descending ? 3000 - i : 1 + i;
      // The multiples of 7 from 1505 to 1596 are spoiled, 14 lines in all, by turns with the null
      // value and with text: 1505 is odd and gets -999.25, 1512 is even and gets x.
      const bool odd = i >= 1500 && i < 1600 && i % 7 == 0;
      data += (odd ? (i % 2 ? "-999.25" : "x") : std::to_string(depth)) + " " +
              std::to_string(depth) + "\n";
    }
    data += "5000 5000\n";  // a stray last line against the run
    const LoadOutcome outcome =
        Load(File("", "STRT.M 3000 :\nSTOP.M 1 :\nSTEP.M -1 :\n", data), "lenient");
    const std::vector<float> gr = Gr(outcome);
    // The 3000 lines and the stray one. The size is asserted because the checks below index up to
    // 3000.
    ASSERT_EQ(gr.size(), 3001u);
    // Ascending in the well either way; the stray line stays at the end it was read at.
    EXPECT_EQ(descending ? gr[1] : gr[0], 1);
    EXPECT_EQ(descending ? gr[3000] : gr[2999], 3000);
    EXPECT_EQ(descending ? gr[0] : gr[3000], 5000);
  }
}

TEST(Profiles, IrregularIndexKeepsStepZeroAndNamesTheDepthRead) {
  // The third line has three values for two curves. Unlike lenient, which drops the extra value
  // with a notice, standard raises a box and the load stops there.
  const std::string text =
      File("", "STRT.M 100 :\nSTOP.M 102 :\nSTEP.M 0 :\n", "102 1\n100.5 2\n100 3 9\n");
  LoadOutcome outcome = Load(text, "standard");
  EXPECT_EQ(outcome.status, LoadStatus::Stopped);
  ASSERT_FALSE(outcome.boxes.empty());
  EXPECT_NE(outcome.boxes[0].text.find("at depth 100.000000"), std::string::npos)
      << outcome.boxes[0].text;
  // Read through, a descending irregular index loads ascending with its step of 0.
  outcome = Load(File("", "STRT.M 102 :\nSTOP.M 100 :\nSTEP.M 0 :\n", "102 1\n100.5 2\n100 3\n"),
                 "standard");
  EXPECT_EQ(outcome.status, LoadStatus::Loaded);
  EXPECT_EQ(Gr(outcome), (std::vector<float>{3, 2, 1}));
  EXPECT_EQ(outcome.well->GetStep(), 0);
  EXPECT_EQ(outcome.well->GetStart(), 100);
  EXPECT_EQ(outcome.well->GetStop(), 102);
  EXPECT_EQ(outcome.well->GetNumSamples(), 3);
}

TEST(Profiles, HeaderRules) {
  // The description after the last colon.
  const std::string times =
      File("", kRange + "TIME.  13:45:00 : START TIME\n", "100 1\n101 2\n102 3\n");
  LoadOutcome outcome = Load(times, "design");
  CString value;
  ASSERT_NE(outcome.well->GetInfo("TIME"), nullptr);
  outcome.well->GetInfo("TIME")->GetValue(value);
  EXPECT_STREQ(value, "13");
  outcome = Load(times, "standard");
  outcome.well->GetInfo("TIME")->GetValue(value);
  EXPECT_STREQ(value, "13:45:00");
  EXPECT_STREQ(outcome.well->GetInfo("TIME")->GetDesc(), "START TIME");

  // An empty line in the header ends it in the design, not under the lenient profile.
  const std::string gap = "~V\nVERS. 2.0 :\n\n~W\n" + kRange +
                          "BHT.DEGC 1.5e2 :\n~C\nDEPT.M :\nGR. :\n~A\n100 1\n101 2\n102 3\n";
  outcome = Load(gap, "design");
  EXPECT_EQ(outcome.well->GetNumCurves(), 0);
  outcome = Load(gap, "lenient");
  EXPECT_EQ(outcome.status, LoadStatus::Loaded);
  EXPECT_EQ(Gr(outcome), (std::vector<float>{1, 2, 3}));

  // A header without a data section is still loaded, without samples.
  outcome = Load("~V\nVERS. 2.0 :\n~W\n" + kRange + "WELL. W :\n~C\nDEPT.M :\nGR. :\n", "lenient");
  EXPECT_EQ(outcome.status, LoadStatus::NoDataSection);
  EXPECT_EQ(outcome.well->GetNumCurves(), 2);
  // The range promises three samples, but with no data the well reports 0 and not the header's
  // count.
  EXPECT_EQ(outcome.well->GetNumSamples(), 0);
  EXPECT_NE(outcome.well->GetInfo("WELL"), nullptr);
}

TEST(Profiles, Utf16FilesAreReadAsTheirText) {
  const std::string text = File("", kRange + "WELL. Öl :\n", "100 1\n101 2\n102 3\n");
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    // The text is UTF-8: its one two-byte character becomes one UTF-16 unit.
    for (std::size_t i = 0; i < text.size(); ++i) {
      unsigned unit = static_cast<unsigned char>(text[i]);
      // A byte from 0xC0 up opens a two-byte character, and its low five bits join the low six of
      // the next byte. For Ö, 0xC3 0x96 gives (3 << 6) | 0x16 = 0xD6. Sequences of three bytes are
      // not handled, so the text must not hold characters above U+07FF.
      if (unit >= 0xC0) {
        unit = ((unit & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
        ++i;
      }
      const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
      // The braces build the string from a list of characters, which keeps the zero byte that an
      // ASCII character has as its high half: `~` becomes 7E 00 or 00 7E.
      bytes += big ? std::string{hi, lo} : std::string{lo, hi};
    }
    // In the raw bytes a zero stands between `~` and `A`, and the design, which does not convert
    // the text, finds no data section.
    EXPECT_EQ(Load(bytes, "design").status, LoadStatus::NoDataSection);
    const LoadOutcome outcome = Load(bytes, "lenient");
    EXPECT_EQ(outcome.status, LoadStatus::Loaded);
    EXPECT_EQ(Gr(outcome), (std::vector<float>{1, 2, 3}));
    CString well;
    ASSERT_NE(outcome.well->GetInfo("WELL"), nullptr);
    outcome.well->GetInfo("WELL")->GetValue(well);
    EXPECT_STREQ(well, "Öl");
  }
}

TEST(Profiles, WrappedSampleThatCannotBeReadStillStops) {
  // With three curves no line here holds a whole sample, so WRAP YES stands. The first sample is
  // 100 and then 1 2; the second opens with `101 5`, a depth line with a value too many. Where
  // lenient makes up for a faulty unwrapped line with nulls, here it still stops.
  const std::string wrapped = "~V\nVERS. 2.0 :\nWRAP. YES :\n~W\n" + kRange +
                              "~C\nDEPT.M :\nGR. :\nRT. :\n~A\n100\n1 2\n101 5\n3 4\n";
  const LoadOutcome outcome = Load(wrapped, "lenient");
  EXPECT_EQ(outcome.status, LoadStatus::Stopped);
  EXPECT_EQ(outcome.thrown, HuxReaderLAS::kStatusStopped);
}

// The samples of a stopped load that are kept run the way their depths run, as a full load's.
TEST(Profiles, SamplesKeptAfterAStopRunTheWayTheirDepthsRun) {
  const std::string wrapped =
      "~V\nVERS. 2.0 :\nWRAP. YES :\n~W\nSTRT.M 102 :\nSTOP.M 100 :\n"
      "STEP.M -1 :\n~C\nDEPT.M :\nGR. :\nRT. :\n~A\n";
  // Both files stop at their third depth line, which has a second value, and keep two samples with
  // GR 1 and 3. The header says STEP -1 for both, yet just the first, whose depths fall from 102
  // to 101, is turned over to 3, 1. The first pair spells out its type, from which that of the
  // list is deduced.
  for (const auto& [data, gr] :
       {std::pair<std::string, std::vector<float>>{"102\n1 2\n101\n3 4\n100 5\n6 7\n", {3, 1}},
        {"100\n1 2\n101\n3 4\n102 5\n6 7\n", {1, 3}}}) {
    SCOPED_TRACE(data);
    TempFile file(wrapped + data);
    LoadOptions options;
    options.settings = ReadSettings::Lenient();
    options.keepSamplesRead = true;
    const LoadOutcome outcome = LoadFile(file.Path(), options);
    EXPECT_EQ(outcome.status, LoadStatus::Stopped);
    EXPECT_EQ(Gr(outcome), gr);
  }
}

// Counted from the section, as when the header gives the count, no more values than the file
// could fill are taken: thousands of curves over short lines would otherwise take gigabytes.
TEST(Profiles, CountFromTheSectionIsGuarded) {
  std::string curves;
  for (int c = 0; c < 3000; ++c) curves += "C" + std::to_string(c) + ". :\n";
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "1\n";
  // The section is 3000 lines of `1`, 6000 bytes, against 3000 curves: one sample per line would
  // mean some nine million values, far more than so short a text can spell out. The load is
  // refused before samples are taken, with the count shown as -1.
  const std::string text = "~V\nVERS. 2.0 :\n~W\n" + kRange + "~C\n" + curves + "~A\n" + lines;
  const LoadOutcome outcome = Load(text, "lenient");
  EXPECT_EQ(outcome.status, LoadStatus::Incomplete);
  EXPECT_EQ(outcome.reader.numSamples, -1);
  EXPECT_EQ(outcome.well->GetNumSamples(), 0);
  ASSERT_FALSE(outcome.boxes.empty());
  EXPECT_EQ(outcome.boxes[0].text,
            "The 3001 lines of the data section would give more values than this file could hold "
            "for 3000 curves. No samples were read.");
}

// DEPT listed last in ~C, the ~A title line naming it first: the design takes the columns in
// the order of ~C, standard in the title's, and says why.
TEST(Profiles, TitleLineGivesTheColumnsTheirCurves) {
  const std::string text = "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\n" + kRange +
                           "NULL. -999.25 :\n~C\nCASEOD.IN : Casing\nGR.GAPI :\nDEPT.M : Depth\n"
                           "~A Depth CASEOD GR\n100 4.5 10\n101 4.5 20\n102 4.5 30\n";
  const LoadOutcome design = Load(text, "design");
  ASSERT_EQ(design.status, LoadStatus::Loaded);
  EXPECT_STREQ(design.well->GetCurveAt(0)->GetMnem(), "CASEOD");
  // By the order of ~C, CASEOD is given the first column, so it holds the depths, and no notice
  // tells of it.
  EXPECT_EQ(ValuesOf(*design.well->GetCurve("CASEOD")), (std::vector<float>{100, 101, 102}));
  EXPECT_TRUE(Notices(design).empty());

  const LoadOutcome standard = Load(text, "standard");
  ASSERT_EQ(standard.status, LoadStatus::Loaded);
  const HuxDekWell& well = *standard.well;
  ASSERT_EQ(well.GetNumCurves(), 3);
  // The curves are moved, not renamed: DEPT brings its unit M to the front and becomes the depth
  // curve, and CASEOD gets the 4.5 column. The notice counts curves from one, so curve 3 is DEPT's
  // place in ~C.
  EXPECT_STREQ(well.GetCurveAt(0)->GetMnem(), "DEPT");
  EXPECT_STREQ(well.GetCurveAt(0)->GetUnit(), "M");
  EXPECT_EQ(well.GetDepthCurve(), well.GetCurveAt(0));
  EXPECT_EQ(ValuesOf(*well.GetCurve("DEPT")), (std::vector<float>{100, 101, 102}));
  EXPECT_EQ(ValuesOf(*well.GetCurve("CASEOD")), (std::vector<float>{4.5f, 4.5f, 4.5f}));
  EXPECT_EQ(Gr(standard), (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(Notices(standard),
            (std::vector<std::string>{
                "The first curve, CASEOD, is not an index, but DEPT (curve 3) is; the ~A line "
                "names the columns in another order, which the curves were given: the first "
                "column is DEPT."}));
}

TEST(Profiles, NamesAndPresets) {
  ReadSettings settings;
  EXPECT_STREQ(settings.ProfileName(), "design");
  for (const char* name : {"design", "standard", "lenient"}) {
    ASSERT_TRUE(ReadSettings::FromName(name, settings));
    EXPECT_STREQ(settings.ProfileName(), name);
  }
  EXPECT_FALSE(ReadSettings::FromName("strict", settings));
  // Starts again from a preset, so that the name depends on the one rule changed next. The design
  // does not read exponents; with that rule on, the settings match no preset and the name becomes
  // custom.
  settings = ReadSettings::Design();
  settings.exponents = true;
  EXPECT_STREQ(settings.ProfileName(), "custom");
}

}  // namespace
