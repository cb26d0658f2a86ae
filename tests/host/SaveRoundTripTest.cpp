// What any profile loaded saves, as LAS and as the binary form, as a file that every profile
// loads back whole with the same samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/LoadFile.h"
#include "host/SaveFile.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/TempFile.h"

namespace {

using lasload::LoadFile;
using lasload::LoadOptions;
using lasload::LoadOutcome;
using lasload::LoadStatus;
using lasload::SaveFormat;

LoadOutcome Load(const std::string& path, const char* profile) {
  LoadOptions options;
  EXPECT_TRUE(ReadSettings::FromName(profile, options.settings));
  return LoadFile(path, options);
}

std::vector<std::vector<float>> Samples(const HuxDekWell& well) {
  std::vector<std::vector<float>> curves;
  for (int i = 0; i < well.GetNumCurves(); ++i) curves.push_back(ValuesOf(*well.GetCurveAt(i)));
  return curves;
}

std::string Las(const std::string& range, const std::string& data) {
  return "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\n" + range +
         "NULL. -999.25 :\n~C\nDEPT.M :\nGR.GAPI :\n~A\n" + data;
}

// An irregular index over more curves than a 255-character line holds: saved wrapped, each
// sample over dozens of lines, which a count of lines times curves would take for far more values
// than the file holds.
std::string WideIrregular(int curves, int samples) {
  std::string text =
      "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 1000 :\nSTOP.M 2000 :\nSTEP.M 0 :\n"
      "NULL. -999.25 :\n~C\nDEPT.M :\n";
  for (int c = 1; c < curves; ++c) text += "C" + std::to_string(c) + ". :\n";
  text += "~A\n";
  double depth = 1000;
  for (int i = 0; i < samples; ++i) {
    depth += 0.25 * (1 + i % 3);
    text += std::to_string(depth);
    for (int c = 1; c < curves; ++c) text += " " + std::to_string(i * c % 997 / 10.0);
    text += "\n";
  }
  return text;
}

TEST(SaveRoundTrip, WhatAProfileLoadedEveryProfileReadsBack) {
  const struct {
    const char* name;
    std::string contents;
  } fixtures[] = {
      // STEP 0, spacing uneven, descending as the file lists it.
      {"irregular", Las("STRT.M 102 :\nSTOP.M 100 :\nSTEP.M 0 :\n", "102 1\n100.5 2\n100 3\n")},
      // STEP 0 over a single sample.
      {"irregular one", Las("STRT.M 7 :\nSTOP.M 7 :\nSTEP.M 0 :\n", "7 5\n")},
      // The header promises ten samples; the data holds three, counted under lenient.
      {"counted", Las("STRT.M 10 :\nSTOP.M 14.5 :\nSTEP.M 0.5 :\n", "10 1\n10.5 2\n11 3\n")},
      // Descending, regular, the count as the header gives it.
      {"descending", Las("STRT.M 3 :\nSTOP.M 1 :\nSTEP.M -1 :\n", "3 30\n2 20\n1 10\n")},
      // Counted from data whose depths leave the header's grid.
      {"off grid", Las("STRT.M 0 :\nSTOP.M 1 :\nSTEP.M 0.25 :\n", "0 1\n0.3 2\n0.7 3\n")},
      {"wide, wrapped when saved", WideIrregular(500, 1000)},
  };
  for (const auto& fixture : fixtures) {
    TempFile in(fixture.contents);
    for (const char* profile : {"design", "standard", "lenient"}) {
      const LoadOutcome first = Load(in.Path(), profile);
      if (!first.well || first.well->GetNumSamples() <= 0) continue;
      const std::vector<std::vector<float>> want = Samples(*first.well);
      for (const SaveFormat format : {SaveFormat::Las, SaveFormat::Binary}) {
        TempFile out("", format == SaveFormat::Las ? ".las" : ".bin");
        ASSERT_EQ(lasload::SaveFile(out.Path(), *first.well, format), first.well->GetNumSamples());
        for (const char* back : {"design", "standard", "lenient"}) {
          SCOPED_TRACE(std::string(fixture.name) + ", loaded " + profile + ", saved " +
                       (format == SaveFormat::Las ? "las" : "binary") + ", back under " + back);
          const LoadOutcome second = Load(out.Path(), back);
          EXPECT_EQ(second.status, LoadStatus::Loaded);
          ASSERT_TRUE(second.well);
          EXPECT_EQ(Samples(*second.well), want);
        }
      }
    }
  }
}

}  // namespace
