// Faults the fuzz targets found, each with the smallest test that shows it. The inputs that
// found them are kept in fuzz/regressions/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekParam.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// A well whose numeric items do not begin NULL, STRT, STOP, STEP was saved with its first four
// items taken as those: the saved file read back with another depth range, or a parameter as a
// text item. (fuzz/regressions/roundtrip/params-before-well)
TEST(FuzzRegression, SaveFindsTheDepthItemsByNameWhenTheyAreNotFirst) {
  const std::string curves = "~C\nDEPT.M :\nGR.GAPI :\n";
  const std::string well = "~W\nSTRT.M 100:\nSTOP.M 101:\nSTEP.M 0.5:\n";
  const std::string params = "~P\nBHT.DEGC 35.5:BHT\n";
  const std::string data = "~A\n100 1\n100.5 2\n101 3\n";
  const struct {
    const char* what;
    std::string header;
  } cases[] = {
      {"~P before ~W", "~V\nVERS. 2.0:\n" + params + well + "NULL. -999.25:\n" + curves},
      {"no NULL line", "~V\nVERS. 2.0:\n" + well + curves + params},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHandler boxes;
    TempFile las(c.header + data);
    HuxDekWell loaded;
    HuxReaderLAS reader;
    reader.Open(las.c_str(), CFile::modeRead);
    reader.Load(loaded);

    TempFile saved("", ".bin");
    {
      HuxReaderPim writer;
      writer.Open(saved.c_str(), CFile::modeReadWrite);
      writer.Save(loaded);
    }
    HuxDekWell back;
    HuxReaderPim again;
    again.Open(saved.c_str(), CFile::modeRead);
    again.Load(back);

    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(back.GetNumSamples(), 3);
    ASSERT_EQ(back.GetNumCurves(), 2);
    EXPECT_EQ(ValuesOf(*back.GetCurveAt(1)), (std::vector<float>{1, 2, 3}));
    const HuxDekParam* bht = back.GetParam("BHT");
    ASSERT_NE(bht, nullptr);
    EXPECT_EQ(bht->GetValue(), 35.5f);
  }
}

}  // namespace
