// The reading rule exactDigits through a whole load: data values on each of the reader's paths
// (the clean-line scan, sequentially and on threads, the sample record and the settings' parser)
// and a header value are the float nearest the decimal under standard and lenient, and the
// nine-digit value under the design's profile.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CException.h"
#include "reader/HuxReaderLAS.h"
#include "reader/ReadSettings.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekParam.h"
#include "wellmodel/HuxDekWell.h"

namespace {

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// 0.424941346606: nine digits give ...e9, the nearest float is ...ea. 3.297672152519226: its
// double is a halfway point, which narrows upward (...10); the nearest float is ...0f.
constexpr std::uint32_t kTwelveNine = 0x3ed991e9;
constexpr std::uint32_t kTwelveNearest = 0x3ed991ea;
constexpr std::uint32_t kHalfwayNearest = 0x40530d0f;
constexpr std::uint32_t kHalfwayThroughDouble = 0x40530d10;

std::string LasFile(const std::string& data) {
  return "~Version\nVERS. 2.0 :\nWRAP. NO :\n~Well\nSTRT.M 1000 :\nSTOP.M 1001 :\nSTEP.M 0.5 :\n"
         "NULL. -999.25 :\n~Parameter\nRHOF. 0.424941346606 :\n~Curve\nDEPT. :\nA. :\nB. :\n"
         "~A\n" +
         data;
}

struct Loaded {
  std::vector<std::uint32_t> a;
  std::vector<std::uint32_t> b;
  std::uint32_t rhof = 0;
};

Loaded Load(const std::string& text, const ReadSettings& settings) {
  TempFile file(text);
  RecordingHandler handler;
  HuxReaderLAS reader;
  reader.SetReadSettings(settings);
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  reader.Load(well);
  Loaded out;
  for (int k = 0; k < well.GetCurveAt(1)->GetNumSamples(); ++k) {
    out.a.push_back(Bits(well.GetCurveAt(1)->GetDataPointer()[k]));
    out.b.push_back(Bits(well.GetCurveAt(2)->GetDataPointer()[k]));
  }
  if (const HuxDekParam* rhof = well.GetParam("RHOF")) out.rhof = Bits(rhof->GetValue());
  return out;
}

TEST(ExactDigits, OnUnderStandardAndLenientOnly) {
  EXPECT_FALSE(ReadSettings::Design().exactDigits);
  EXPECT_TRUE(ReadSettings::Standard().exactDigits);
  EXPECT_TRUE(ReadSettings::Lenient().exactDigits);
  ReadSettings settings = ReadSettings::Standard();
  settings.exactDigits = false;  // a reading rule: without it, no profile
  EXPECT_STREQ(settings.ProfileName(), "custom");
  EXPECT_NE(settings, ReadSettings::Standard());
}

TEST(ExactDigits, CleanLinesAndTheHeader) {
  const std::string file = LasFile(
      "1000 0.424941346606 3.297672152519226\n1000.5 3.297672152519226 0.424941346606\n"
      "1001 0.424941346606 3.297672152519226\n");
  const std::vector<std::uint32_t> nineA{kTwelveNine, kHalfwayNearest, kTwelveNine};
  const std::vector<std::uint32_t> nineB{kHalfwayNearest, kTwelveNine, kHalfwayNearest};
  const std::vector<std::uint32_t> nearestA{kTwelveNearest, kHalfwayNearest, kTwelveNearest};
  const std::vector<std::uint32_t> nearestB{kHalfwayNearest, kTwelveNearest, kHalfwayNearest};

  const Loaded design = Load(file, ReadSettings::Design());
  EXPECT_EQ(design.a, nineA);
  EXPECT_EQ(design.b, nineB);
  EXPECT_EQ(design.rhof, kTwelveNine);
  for (const char* name : {"standard", "lenient"}) {
    for (const int threads : {1, 2}) {
      SCOPED_TRACE(std::string(name) + " on " + std::to_string(threads) + " threads");
      ReadSettings settings;
      ASSERT_TRUE(ReadSettings::FromName(name, settings));
      settings.threads = threads;
      settings.parallelBytes = 16;
      const Loaded loaded = Load(file, settings);
      EXPECT_EQ(loaded.a, nearestA);
      EXPECT_EQ(loaded.b, nearestB);
      EXPECT_EQ(loaded.rhof, kTwelveNearest);
    }
  }
}

// Lines the clean scan leaves to the sample record (too few values) and to the settings' parser
// (an exponent), under lenient, which reads both without asking.
TEST(ExactDigits, TheSequentialPathsUnderLenient) {
  const std::string file = LasFile(
      "1000 0.424941346606\n"
      "1000.5 0.3297672152519226e1 3.297672152519226\n"
      "1001 3.297672152519226 0.424941346606e0\n");
  ReadSettings settings = ReadSettings::Lenient();
  const Loaded nearest = Load(file, settings);
  constexpr std::uint32_t kNull = 0xc479d000;  // -999.25
  EXPECT_EQ(nearest.a,
            (std::vector<std::uint32_t>{kTwelveNearest, kHalfwayNearest, kHalfwayNearest}));
  EXPECT_EQ(nearest.b, (std::vector<std::uint32_t>{kNull, kHalfwayNearest, kTwelveNearest}));
  // The same rules without exactDigits: nine digits, and an exponent's value through a double.
  settings.exactDigits = false;
  const Loaded nine = Load(file, settings);
  EXPECT_EQ(nine.a,
            (std::vector<std::uint32_t>{kTwelveNine, kHalfwayThroughDouble, kHalfwayNearest}));
  EXPECT_EQ(nine.b, (std::vector<std::uint32_t>{kNull, kHalfwayNearest, kTwelveNearest}));
}

}  // namespace
