#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/LasTextWriter.h"
#include "reader/ReadSettings.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekWell.h"

namespace {

std::string TextOf(float value) {
  std::string text;
  AppendLasValue(text, value);
  return text;
}

// Copies the bit pattern instead of converting the number: bits 1 gives the smallest denormal, not
// 1.0f. NaN and infinities can come out too, so callers filter with std::isfinite.
float FromBits(std::uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The text is a plain decimal that the strict parser reads back as exactly this float.
::testing::AssertionResult ReadsBackExactly(float value) {
  const std::string text = TextOf(value);
  // The allowed characters leave out 'e' and '+', so exponent forms fail here. Equal first and
  // last dot positions mean at most one dot; a whole number such as "100" passes because both
  // searches return npos.
  if (text.find_first_not_of("-0123456789.") != std::string::npos ||
      text.find('.') != text.rfind('.')) {
    return ::testing::AssertionFailure() << "not a plain decimal: " << text;
  }
  float back = 0.0f;
  if (!ParseFloat(back, text.c_str())) return ::testing::AssertionFailure() << "refused: " << text;
  // Written as a negated equality so that a NaN read back fails too. Since -0.0f == 0.0f, a
  // negative zero written as "0" still passes.
  if (!(back == value)) {
    return ::testing::AssertionFailure() << text << " reads back as " << back;
  }
  return ::testing::AssertionSuccess();
}

TEST(LasTextWriter, ValueTexts) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    std::string text;
  };
  const Case cases[] = {
      {-999.25f, "-999.25"},
      {0.0f, "0"},
      {-0.0f, "0"},  // the parser reads "-0" as a positive zero anyway
      {100.0f, "100"},
      {0.1f, "0.1"},
      {123.4567f, "123.4567"},  // no six-digit cut here
      {-2.5f, "-2.5"},
      {1e-7f, "0.0000001"},
      {1e10f, "10000000000"},
      {std::numeric_limits<float>::denorm_min(), "0." + std::string(44, '0') + "1"},
      {FLT_MIN, "0." + std::string(37, '0') + "11754944"},
      // The shortest digits 3.4028235e38 lie above the largest float, outside the float
      // range: the exact integer is written instead.
      {FLT_MAX, "340282346638528859811704183484516925440"},
      {-FLT_MAX, "-340282346638528859811704183484516925440"},
      // No plain decimal exists: the null value stands in.
      {nan, "-999.25"},
      {inf, "-999.25"},
      {-inf, "-999.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextOf(c.value), c.text);
  }
}

TEST(LasTextWriter, ValuesReadBackExactlyAcrossTheRange) {
  std::vector<float> values;
  // Every binade's edges and their neighbours, and the neighbours of every power of ten.
  for (int e = -149; e <= 127; ++e) {
    // The exponents run from the smallest denormal to the top binade, so p is exact. Float spacing
    // changes at a power of two: around 1 the neighbours are 1 - 2^-24 and 1 + 2^-23, which makes
    // these edges the hardest places for shortest digits.
    const float p = std::ldexp(1.0f, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, FLT_MAX)});
  }
  for (int e = -45; e <= 38; ++e) {
    // The power is taken in double and then rounded to float. 1e38 still lies below FLT_MAX, and
    // 1e-45 rounds to the smallest denormal, whose lower neighbour is 0.
    const float p = static_cast<float>(std::pow(10.0, e));
    values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, FLT_MAX)});
  }
  std::mt19937 random(20240611);
  for (int i = 0; i < 200000; ++i) values.push_back(FromBits(random()));

  for (const float v : values) {
    // NaN and infinities are written as the null value, so they can't read back as themselves.
    if (!std::isfinite(v)) continue;
    EXPECT_TRUE(ReadsBackExactly(v));
    EXPECT_TRUE(ReadsBackExactly(-v));
  }
}

// Every finite float (some minutes in a release build):
//   test_reader --gtest_also_run_disabled_tests --gtest_filter='*EveryFloat*'
TEST(LasTextWriter, DISABLED_EveryFloatReadsBackExactly) {
  // The counter is wider than the patterns it counts: a 32-bit one would wrap from 0xFFFFFFFF to 0
  // and the loop would never end.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; ++bits) {
    const float v = FromBits(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(v)) continue;
    ASSERT_TRUE(ReadsBackExactly(v)) << "bits " << bits;
  }
}

// Returns just the data lines. The file starts with a four-byte title line, which substr(4) takes
// off again after the writer has appended to it.
std::string WrittenData(const HuxDekWell& well, int numSamples) {
  TempFile file("~A\r\n");
  CFile out(file.c_str(), CFile::modeWrite);
  // Without this seek the data would overwrite the title line, and the cut below would drop the
  // first four bytes of data.
  out.SeekToEnd();
  WriteLasTextData(out, well, numSamples);
  return file.Read().substr(4);
}

TEST(LasTextWriter, OneLinePerSampleInTheWellsOrder) {
  HuxDekWell well;
  AddCurveOf(well, 1, "DEPT", {1000, 1000.5f, 1001});
  AddCurveOf(well, 2, "GR", {1.5f, std::numeric_limits<float>::quiet_NaN()});  // one short
  AddCurveOf(well, 3, "EMPTY", {});
  // The sample count passed in decides the number of lines, not the curves' lengths. GR has a NaN
  // at its second sample and nothing at its third, and both come out as -999.25, as does the whole
  // EMPTY column.
  EXPECT_EQ(WrittenData(well, 3),
            "1000 1.5 -999.25\r\n"
            "1000.5 -999.25 -999.25\r\n"
            "1001 -999.25 -999.25\r\n");
  // A count of zero or below writes nothing at all, not even a line end.
  EXPECT_EQ(WrittenData(well, 0), "");
  EXPECT_EQ(WrittenData(well, -1), "");
}

TEST(LasTextWriter, LargeWellSurvivesTheChunking) {
  constexpr int kSamples = 40000;  // well over one chunk
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1e6f, 1e6f);
  HuxDekWell well;
  std::vector<std::vector<float>> columns(3);
  for (int c = 0; c < 3; ++c) {
    for (int j = 0; j < kSamples; ++j) columns[c].push_back(spread(random));
    AddCurveOf(well, c + 1, "C", columns[c]);
  }

  std::istringstream lines(WrittenData(well, kSamples));
  std::string line;
  int j = 0;
  for (; std::getline(lines, line); ++j) {
    // Stops before a surplus line could index past the end of the columns.
    ASSERT_LT(j, kSamples);
    ASSERT_EQ(line.back(), '\r');
    // getline removes the '\n' but leaves the '\r', which is cut off before the values are split.
    std::istringstream tokens(line.substr(0, line.size() - 1));
    std::string token;
    for (int c = 0; c < 3; ++c) {
      ASSERT_TRUE(tokens >> token);
      float back = 0.0f;
      ASSERT_TRUE(ParseFloat(back, token.c_str())) << token;
      ASSERT_EQ(back, columns[c][j]) << "sample " << j << " curve " << c;
    }
    EXPECT_FALSE(tokens >> token);
  }
  // Catches output that ends early, which the loop alone would accept.
  EXPECT_EQ(j, kSamples);
}

// The depth items of a well of samples from start by step.
void AddRange(HuxDekWell& well, float start, float step, int samples) {
  well.AddParameter(std::make_unique<HuxDekParam>("NULL", "", -999.25f, ""));
  well.AddParameter(std::make_unique<HuxDekParam>("STRT", "M", start, ""));
  // STOP is the depth of the last sample, one step short of start + step * samples: 1000 by 0.25
  // with 600 samples gives 1149.75.
  well.AddParameter(std::make_unique<HuxDekParam>("STOP", "M", start + step * (samples - 1), ""));
  well.AddParameter(std::make_unique<HuxDekParam>("STEP", "M", step, ""));
}

void SaveAsLas(const TempFile& file, HuxDekWell& well) {
  HuxReaderLAS writer;
  writer.Open(file.c_str(), CFile::modeReadWrite);
  writer.Save(well);
}

// The file loads without a box and holds the well's curves, value for value.
void ExpectLoadsBackUnchanged(const TempFile& file, const HuxDekWell& well, int curves) {
  // Must exist before the load, so that it collects the boxes the load raises.
  RecordingHandler boxes;
  HuxReaderLAS reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell loaded;
  reader.Load(loaded);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
  // Fatal on a mismatch, because the loop below fetches curves by these indexes.
  ASSERT_EQ(loaded.GetNumCurves(), curves);
  for (int i = 0; i < curves; ++i) {
    SCOPED_TRACE(well.GetCurveAt(i)->GetMnem());
    // Compared as floats, so -0 and 0 count as equal, but a NaN would never match. Callers
    // therefore put only finite values into their wells.
    EXPECT_EQ(ValuesOf(*loaded.GetCurveAt(i)), ValuesOf(*well.GetCurveAt(i)));
  }
}

TEST(LasTextWriter, WellSavedAsLasLoadsBackUnchanged) {
  // Four curves of the longest texts still fit the 255 characters a data line may take.
  const std::vector<float> special = {-999.25f,         0,     -0.0f,   1e-45f,
                                      -1.17549435e-38f, 1e-7f, 0.1f,    -123.4567f,
                                      16777218.0f,      1e30f, FLT_MAX, -FLT_MAX};
  constexpr int kSamples = 600;
  std::mt19937 random(99);
  HuxDekWell well;
  AddRange(well, 1000.0f, 0.25f, kSamples);
  std::vector<float> depth;
  // A step of 0.25 is exact in binary, so the depths agree exactly with the STRT, STOP and STEP
  // items added above.
  for (int j = 0; j < kSamples; ++j) depth.push_back(1000.0f + 0.25f * j);
  AddCurveOf(well, 1, "DEPT", depth, "M");
  for (int c = 2; c <= 4; ++c) {
    std::vector<float> values;
    for (int j = 0; j < kSamples; ++j) {
      // The first twelve samples of each curve are the special values; the rest are random bit
      // patterns, with non-finite ones replaced by the null value.
      float v = j < static_cast<int>(special.size()) ? special[j] : FromBits(random());
      values.push_back(std::isfinite(v) ? v : -999.25f);
    }
    AddCurveOf(well, c, ("C" + std::to_string(c)).c_str(), values);
  }
  well.SetNumSamples(kSamples);
  TempFile file;
  SaveAsLas(file, well);
  ExpectLoadsBackUnchanged(file, well, 4);
}

// A line the reader would take in pieces is written wrapped, which it takes back whole.
TEST(LasTextWriter, WideWellIsSavedWrappedAndLoadsBackUnchanged) {
  constexpr int kCurves = 40, kSamples = 50;
  std::mt19937 random(5);
  HuxDekWell well;
  AddRange(well, 10.0f, 1.0f, kSamples);
  for (int c = 1; c <= kCurves; ++c) {
    std::vector<float> values;
    for (int j = 0; j < kSamples; ++j) {
      const float v = FromBits(random());
      // The first curve is the index and climbs from 10 to 59 in step with AddRange; the others
      // hold random finite values.
      values.push_back(c == 1 ? 10.0f + j : std::isfinite(v) ? v : 1.5f);
    }
    AddCurveOf(well, c, ("C" + std::to_string(c)).c_str(), values);
  }
  well.SetNumSamples(kSamples);
  // If the well were narrow enough for plain lines, the rest of the test would say nothing about
  // wrapping.
  ASSERT_TRUE(NeedsWrappedLasData(well, kSamples));
  TempFile file;
  SaveAsLas(file, well);
  const std::string text = file.Read();
  EXPECT_NE(text.find("WRAP.   YES:\r\n"), std::string::npos);
  std::istringstream lines(text.substr(text.find("~A\r\n") + 4));
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  // In wrapped form the index value stands alone on the first line of its sample. The lines after
  // it may hold 80 characters, 81 with the '\r' that getline leaves.
  EXPECT_EQ(line, "10\r");
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 81u) << line;
  ExpectLoadsBackUnchanged(file, well, kCurves);
}

// A text that needs quotes reads back in them, one too long for a line of its own in an unwrapped
// line (wrapped, it would be cut), one holding a comma under DLM SPACE (else a reader guessing
// the delimiter from the first line takes commas); one holding a double quote has no form the
// reader gives back (it takes every quote as the start or end of a quoted value): the save is
// refused before anything is written, naming the curve, the sample and the value.
TEST(LasTextWriter, TextsReadBackOrTheSaveIsRefusedNamingTheValue) {
  std::string longText;
  while (longText.size() < 300) longText += "WORD ";
  const struct {
    std::string text;
    bool refused;
  } cases[] = {
      {"DOLOMITE WI/VUGS", false}, {"LIME\tSTONE", false}, {"~SAND", false},      {"#SAND", false},
      {"SAND,SILT", false},        {longText, false},      {"9 5/8\" CSG", true}, {"7\"", true},
      {"\"SAND\"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    HuxDekWell well;
    AddRange(well, 1000.0f, 1.0f, 2);
    AddCurveOf(well, 1, "DEPT", {1000, 1001}, "M");
    HuxDekCurve& casing = AddCurveOf(well, 2, "CSG", {-999.25f, -999.25f});
    auto text = std::make_unique<CurveText>();
    text->Append(c.text);
    text->Append("SHOE");
    casing.SetText(std::move(text));
    AddCurveOf(well, 3, "RT", {12.5f, 13});
    well.SetNumSamples(2);
    TempFile file;
    if (c.refused) {
      try {
        SaveAsLas(file, well);
        ADD_FAILURE() << "saved";
      } catch (const CUnwritableText& e) {
        char message[512];
        e.GetErrorMessage(message, sizeof message);
        EXPECT_EQ(std::string(message), std::string("the text '") + c.text +
                                            "' of curve CSG, sample 1, holds a double quote, "
                                            "which a LAS data line cannot give back");
      }
      EXPECT_EQ(file.Read(), "");
      continue;
    }
    SaveAsLas(file, well);
    EXPECT_NE(file.Read().find("WRAP.   NO:"), std::string::npos);
    RecordingHandler boxes;
    HuxReaderLAS reader;
    reader.SetReadSettings(ReadSettings::Lenient());
    reader.Open(file.c_str(), CFile::modeRead);
    HuxDekWell loaded;
    reader.Load(loaded);
    ASSERT_EQ(loaded.GetNumCurves(), 3);
    const CurveText* back = loaded.GetCurveAt(1)->GetText();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->At(0), nullptr);
    EXPECT_EQ(*back->At(0), c.text);
    EXPECT_EQ(ValuesOf(*loaded.GetCurveAt(2)), (std::vector<float>{12.5f, 13}));
  }
}

}  // namespace
