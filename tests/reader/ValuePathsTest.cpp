// What a data value is does not depend on the path that reads its line: the clean-line scan (a
// line with its line feed, sequentially or on threads) and the sample record (the last line of a
// file without one) give the same value, text and messages under every profile, and a column's
// kind does not change when the well is read in the other order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/CException.h"
#include "reader/HuxReaderLAS.h"
#include "reader/ReadSettings.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

constexpr float kNull = -999.25f;
// In a case's expectations: a value the profile's read is not checked for (it asks).
constexpr float kAsks = 12345.f;

struct Loaded {
  int status = 0;
  std::vector<float> values;      // curve X's
  std::vector<std::string> text;  // curve X's per sample ("-" for none), empty for numbers
  std::vector<std::string> boxes;
};

Loaded Load(const std::string& file, const ReadSettings& settings) {
  TempFile temp(file);
  RecordingHandler handler;
  HuxReaderLAS reader;
  reader.SetReadSettings(settings);
  reader.Open(temp.c_str(), CFile::modeRead);
  HuxDekWell well;
  Loaded out;
  try {
    reader.Load(well);
  } catch (int status) {
    out.status = status;
    reader.KeepSamplesRead(well);
  }
  out.boxes = handler.Texts();
  if (well.GetNumCurves() < 2) return out;
  const HuxDekCurve& x = *well.GetCurveAt(1);
  out.values.assign(x.GetDataPointer(), x.GetDataPointer() + x.GetNumSamples());
  if (const CurveText* text = x.GetText()) {
    for (int i = 0; i < text->GetNumSamples(); ++i)
      out.text.push_back(text->At(i) ? *text->At(i) : "-");
  }
  return out;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

std::string File(const std::string& format, const std::string& data, int n) {
  // Blanks delimit: a comma in the first line would make commas the delimiter under lenient.
  return "~Version\nVERS. 2.0 :\nWRAP. NO :\nDLM. SPACE :\n~Well\nSTRT.M 1 :\nSTOP.M " +
         std::to_string(n) + " :\nSTEP.M 1 :\nNULL. -999.25 :\n~Curve\nDEPT.M :\nX. : x " + format +
         "\n~A\n" + data;
}

struct Case {
  const char* format;  // curve X's format on its ~C line
  const char* token;
  float standard;  // X's value under each profile that reads the line without asking
  float lenient;
};

const float kHuge = std::numeric_limits<float>::infinity();

// Numbers that only some profiles take (exponents, decimal commas), quoted numbers, and numbers
// beyond the float range, in columns declared text and in columns of numbers. The first is the
// fuzz input fuzz/regressions/roundtrip/date-format-index-with-an-exponent.
const Case kCases[] = {
    {"{D}", "8E1", kNull, 80},
    {"{S}", "8e1", kNull, 80},
    {"", "8E1", kAsks, 80},
    {"{S}", "1000,5", kNull, 1000.5f},
    {"", "1000,5", kAsks, 1000.5f},
    {"{S}", "12", 12, 12},
    {"{S}", "\"8.5\"", 8.5f, 8.5f},
    {"{S}", "\"E\"", kNull, kNull},
    {"{S}", "91E88804630", kNull, kNull},
    {"", "91E88804630", kAsks, kNull},
    {"", "-4e-88804630", kAsks, 0},
    {"", "1000000000000000000000000000000000000000", kHuge, kNull},
    {"{S}", "1000000000000000000000000000000000000000", kHuge, kNull},
};

TEST(ValuePaths, ALineGivesTheSameOnTheCleanScanAndTheSampleRecord) {
  for (const Case& c : kCases) {
    for (const ReadSettings& settings :
         {ReadSettings::Design(), ReadSettings::Standard(), ReadSettings::Lenient()}) {
      SCOPED_TRACE(std::string(c.format) + " " + c.token + " " + settings.ProfileName());
      const std::string line = std::string("1 ") + c.token;
      const Loaded fast = Load(File(c.format, line + "\n", 1), settings);
      const Loaded slow = Load(File(c.format, line, 1), settings);
      EXPECT_EQ(fast.status, slow.status);
      EXPECT_TRUE(SameBits(fast.values, slow.values))
          << (fast.values.empty() ? 0 : fast.values[0]) << " "
          << (slow.values.empty() ? 0 : slow.values[0]);
      EXPECT_EQ(fast.text, slow.text);
      EXPECT_EQ(fast.boxes, slow.boxes);
      // On threads, each of a thousand lines so.
      std::string many;
      for (int i = 1; i <= 1000; ++i) many += std::to_string(i) + " " + c.token + "\n";
      ReadSettings threads = settings;
      threads.threads = 4;
      threads.parallelBytes = 256;
      const Loaded parallel = Load(File(c.format, many, 1000), threads);
      EXPECT_EQ(parallel.status, slow.status);
      if (slow.status == 0) {
        ASSERT_EQ(parallel.values.size(), 1000u);
        EXPECT_TRUE(SameBits(std::vector<float>(1000, slow.values[0]), parallel.values));
      }
      if (settings == ReadSettings::Design()) continue;
      const float want = settings == ReadSettings::Lenient() ? c.lenient : c.standard;
      if (want == kAsks) continue;
      EXPECT_EQ(slow.status, 0);
      ASSERT_EQ(slow.values.size(), 1u);
      EXPECT_EQ(slow.values[0], want);
      // A declared column keeps the token as the file gives it.
      if (*c.format) {
        std::string text = c.token;
        if (text[0] == '"') text = text.substr(1, text.size() - 2);
        EXPECT_EQ(slow.text, std::vector<std::string>{text});
      }
    }
  }
}

TEST(ValuePaths, ANumberBeyondTheFloatsIsANullTold) {
  const Loaded l = Load(File("", "1 91E88804630\n", 1), ReadSettings::Lenient());
  EXPECT_EQ(l.boxes, (std::vector<std::string>{
                         "1 numbers with an exponent were read.",
                         "1 data lines held text where numbers were expected; those values are "
                         "null (the first at depth 1.000000)."}));
}

// Read in either order, a column of two words and two numbers only some profiles take is one of
// numbers: the words are strays, whichever line comes first.
// (fuzz/regressions/roundtrip/decimal-comma-after-a-word-when-turned-over)
TEST(ValuePaths, AColumnsKindDoesNotDependOnTheOrderOfItsLines) {
  for (const char* token : {"1000,5", "8E1"}) {
    SCOPED_TRACE(token);
    const std::string down = std::string("4 WELLA\n3 WELLB\n2 ") + token + "\n1 1\n";
    const std::string up = std::string("1 1\n2 ") + token + "\n3 WELLB\n4 WELLA\n";
    const auto file = [](const std::string& range, const std::string& data) {
      return "~Version\nVERS. 2.0 :\nWRAP. NO :\n~Well\n" + range +
             "NULL. -999.25 :\n~Curve\nDEPT.M :\nX. :\n~A\n" + data;
    };
    const Loaded a =
        Load(file("STRT.M 4 :\nSTOP.M 1 :\nSTEP.M -1 :\n", down), ReadSettings::Lenient());
    const Loaded b =
        Load(file("STRT.M 1 :\nSTOP.M 4 :\nSTEP.M 1 :\n", up), ReadSettings::Lenient());
    EXPECT_TRUE(a.text.empty());
    EXPECT_TRUE(b.text.empty());
    EXPECT_TRUE(SameBits(a.values, b.values));
    ASSERT_EQ(b.values.size(), 4u);
    EXPECT_EQ(b.values[0], 1);
    EXPECT_EQ(b.values[2], kNull);
    EXPECT_EQ(a.boxes.size(), b.boxes.size());
  }
}

}  // namespace
