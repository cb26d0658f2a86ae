// The parallel parse of a data section against the sequential read of the same file: boxes,
// answers, status, counts and every value bit for bit, with the section cut into chunks of a few
// lines. Run under ThreadSanitizer by CI.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/LoadFile.h"
#include "tests/support/TempFile.h"

namespace {

using lasload::AnswerPolicy;
using lasload::LoadFile;
using lasload::LoadOptions;
using lasload::LoadOutcome;

// A three-curve file of `count` samples from depth 0, step 1 (STOP as given), whose lines are
// "i i.5 -i" but for those that `lines` replaces.
std::string File(int count, const std::vector<std::pair<int, std::string>>& lines,
                 const std::string& range = "", const std::string& eol = "\n") {
  std::string text = "~V" + eol + "VERS. 2.0 :" + eol + "WRAP. NO :" + eol + "~W" + eol +
                     (range.empty() ? "STRT.M 0 :" + eol + "STOP.M " + std::to_string(count - 1) +
                                          " :" + eol + "STEP.M 1 :" + eol
                                    : range) +
                     "NULL. -999.25 :" + eol + "~C" + eol + "DEPT.M :" + eol + "A. :" + eol +
                     "B. :" + eol + "~A" + eol;
  for (int i = 0; i < count; ++i) {
    std::string line = std::to_string(i) + " " + std::to_string(i) + ".5 -" + std::to_string(i);
    for (const auto& replaced : lines) {
      if (replaced.first == i) line = replaced.second;
    }
    text += line + eol;
  }
  return text;
}

void ExpectSameLoad(const LoadOutcome& a, const LoadOutcome& b) {
  ASSERT_EQ(a.boxes.size(), b.boxes.size());
  for (std::size_t i = 0; i < a.boxes.size(); ++i) {
    EXPECT_EQ(a.boxes[i].text, b.boxes[i].text);
    EXPECT_EQ(a.boxes[i].answer, b.boxes[i].answer);
  }
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.thrown, b.thrown);
  EXPECT_EQ(a.reader.samplesStored, b.reader.samplesStored);
  EXPECT_EQ(a.reader.numSamples, b.reader.numSamples);
  const HuxDekWell& x = *a.well;
  const HuxDekWell& y = *b.well;
  EXPECT_EQ(x.GetNumSamples(), y.GetNumSamples());
  EXPECT_EQ(x.GetStart(), y.GetStart());
  EXPECT_EQ(x.GetStop(), y.GetStop());
  EXPECT_EQ(x.GetStep(), y.GetStep());
  ASSERT_EQ(x.GetNumCurves(), y.GetNumCurves());
  for (int c = 0; c < x.GetNumCurves(); ++c) {
    const HuxDekCurve& p = *x.GetCurveAt(c);
    const HuxDekCurve& q = *y.GetCurveAt(c);
    ASSERT_EQ(p.GetNumSamples(), q.GetNumSamples()) << c;
    const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(p.GetNumSamples());
    if (bytes) {
      EXPECT_EQ(std::memcmp(p.GetDataPointer(), q.GetDataPointer(), bytes), 0) << c;
    }
  }
}

TEST(ParallelLoad, GivesTheSequentialLoad) {
  const std::string wide = "7 " + std::string(300, ' ') + "7.5 -7";
  struct Row {
    std::string name;
    std::string contents;
  };
  std::vector<Row> rows = {
      {"clean", File(40, {})},
      {"CR LF, last line without its line feed", File(40, {}, "", "\r\n") + "40 1 2"},
      {"too few values in a middle chunk", File(40, {{17, "17 1"}})},
      {"a non-number, and one in the last chunk", File(40, {{5, "5 x 1"}, {38, "38 1 y"}})},
      {"an empty line ends the data", File(40, {{21, ""}})},
      {"a NUL byte ends the data", File(40, {{23, std::string("23 1\0 2", 8)}})},
      // Parts past the NUL counted lines the read never reached as samples taken.
      // (fuzz/regressions/las/parallel-nul-first-counted-lines-past-it)
      {"a NUL byte first", File(40, {{0, std::string("\0", 1)}})},
      {"more lines than the header's count", File(40, {}, "STRT.M 0 :\nSTOP.M 30 :\nSTEP.M 1 :\n")},
      {"fewer lines than the header's count",
       File(40, {}, "STRT.M 0 :\nSTOP.M 50 :\nSTEP.M 1 :\n")},
      {"descending", File(40, {{9, "9 1"}}, "STRT.M 39 :\nSTOP.M 0 :\nSTEP.M -1 :\n")},
      {"a long line", File(40, {{7, wide}})},
      {"no step: the depths read", File(40, {{12, "12 q 1"}}, "STRT.M 0 :\nSTEP.M 0 :\n")},
      {"comments, blanks and exponents",
       File(40, {{3, "# note"}, {4, "   "}, {25, "25 1e2 3"}, {26, "26,1,2"}})},
  };
  // The box of an empty line names the depth of the sample before it when the step is 0: at
  // every place, so that some chunk begins with it.
  for (int at = 1; at < 12; ++at) {
    rows.push_back({"an empty line after irregular depths at " + std::to_string(at),
                    File(12, {{at, ""}}, "STRT.M 0 :\nSTOP.M 11 :\nSTEP.M 0 :\n")});
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempFile file(row.contents);
    for (const char* profile : {"design", "standard", "lenient"}) {
      for (const AnswerPolicy answers : {AnswerPolicy::No, AnswerPolicy::Yes}) {
        SCOPED_TRACE(std::string(profile) + (answers == AnswerPolicy::Yes ? " yes" : " no"));
        LoadOptions options;
        ASSERT_TRUE(ReadSettings::FromName(profile, options.settings));
        options.answers = answers;
        const LoadOutcome sequential = LoadFile(file.Path(), options);
        for (const int threads : {2, 3, 7}) {
          SCOPED_TRACE(threads);
          options.settings.threads = threads;
          options.settings.parallelBytes = 16;
          ExpectSameLoad(sequential, LoadFile(file.Path(), options));
        }
      }
    }
  }
}

}  // namespace
