#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CException.h"
#include "platform/CFile.h"
#include "reader/HuxReaderPim.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekWell.h"

namespace {

constexpr float N = -999.25f;

// A header without curves, ascending or (a negative step) flipped: the load locates the block
// and reads nothing, and the test then asks for the curves it makes by hand.
std::string Header(int flipped) {
  return flipped ? "~V\r\nVERS. 2.00: Ver 2.00\r\n~W\r\nSTRT.M 4:\r\nSTOP.M 1:\r\nSTEP.M -1:\r\n"
                   "~C\r\n~B\r\n"
                 : "~V\r\nVERS. 2.00: Ver 2.00\r\n~B\r\n";
}

struct OpenedPim {
  explicit OpenedPim(const std::string& block, int flipped = 0) : file(Header(flipped) + block) {
    reader.Open(file.c_str(), CFile::modeRead);
    HuxDekWell none;
    reader.Load(none);
  }
  TempFile file;
  HuxReaderPim reader;
};

TEST(HuxReaderPim, GivesEachCurveItsOwnRunInAnyOrder) {
  // Three curves of four samples: runs at data start + 0, 16 and 32, 48 bytes in all; the bytes
  // after the block are not read.
  OpenedPim pim(LittleEndianFloats({1, 2, 3, 4, 10, 20, 30, 40, 100, 200, 300, 400}) + "tail");
  HuxDekWell well;
  HuxDekCurve& third = AddCurveOf(well, 3, "C", {N, N, N, N});
  HuxDekCurve& first = AddCurveOf(well, 1, "DEPT", {N, N, N, N});
  HuxDekCurve& second = AddCurveOf(well, 2, "B", {N, N, N, N});

  EXPECT_EQ(pim.reader.ReadIntoCRawCurve(third), 4);
  EXPECT_EQ(pim.reader.ReadIntoCRawCurve(first), 4);
  EXPECT_EQ(pim.reader.ReadIntoCRawCurve(second), 4);
  EXPECT_EQ(ValuesOf(first), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(ValuesOf(second), (std::vector<float>{10, 20, 30, 40}));
  EXPECT_EQ(ValuesOf(third), (std::vector<float>{100, 200, 300, 400}));
}

TEST(HuxReaderPim, ReadsTheRequestedRangeInDepthOrder) {
  struct Case {
    const char* what;
    int flipped;
    int samples;
    int first;
    int count;
    std::vector<float> expected;
    int read;
  };
  // The run on disk is 1, 2, 3, 4 (a, b, c, d); the curve starts as all null.
  const Case cases[] = {
      {"whole curve", 0, 4, 0, 4, {1, 2, 3, 4}, 4},
      {"middle", 0, 4, 1, 2, {N, 2, 3, N}, 2},
      {"flipped whole curve", 1, 4, 0, 4, {4, 3, 2, 1}, 4},
      // skips 4 - 1 - 2 values, reads b and c, stores them reversed
      {"flipped middle", 1, 4, 1, 2, {N, 3, 2, N}, 2},
      {"flipped last element is the run's first value", 1, 4, 3, 1, {N, N, N, 1}, 1},
      {"count 0", 1, 4, 1, 0, {N, N, N, N}, 0},
      {"negative first", 0, 4, -1, 2, {N, N, N, N}, 0},
      {"range past the array", 0, 4, 3, 2, {N, N, N, N}, 0},
      {"negative count", 1, 4, 0, -1, {N, N, N, N}, 0},
      {"curve without samples", 0, 0, 0, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenedPim pim(LittleEndianFloats({1, 2, 3, 4}), c.flipped);
    HuxDekWell well;
    HuxDekCurve& curve = AddCurveOf(well, 1, "DEPT", std::vector<float>(c.samples, N));
    EXPECT_EQ(pim.reader.ReadCurveValues(curve, c.first, c.count), c.read);
    EXPECT_EQ(ValuesOf(curve), c.expected);
  }
}

TEST(HuxReaderPim, ShortBlockGivesShortReadsWithoutTornValues) {
  // The block ends two and a half values into the run of the third curve.
  std::string block = LittleEndianFloats({1, 2, 3, 4, 10, 20, 30, 40, 100, 200, 300});
  block.resize(block.size() - 2);
  for (const int flipped : {0, 1}) {
    SCOPED_TRACE(flipped ? "flipped" : "ascending");
    OpenedPim pim(block, flipped);
    HuxDekWell well;
    HuxDekCurve& cut = AddCurveOf(well, 3, "C", {N, N, N, N});
    HuxDekCurve& beyond = AddCurveOf(well, 4, "D", {N, N, N, N});

    EXPECT_EQ(pim.reader.ReadIntoCRawCurve(cut), 2);
    // The values read keep their depths; the rest keep what they held (the third value is
    // not half overwritten).
    EXPECT_EQ(ValuesOf(cut), flipped ? (std::vector<float>{N, N, 200, 100})
                                     : (std::vector<float>{100, 200, N, N}));
    EXPECT_EQ(pim.reader.ReadIntoCRawCurve(beyond), 0);  // a seek past the end is no error
    EXPECT_EQ(ValuesOf(beyond), (std::vector<float>{N, N, N, N}));
  }
}

TEST(HuxReaderPim, LoadsAFileEndToEnd) {
  struct Case {
    const char* what;
    const char* header;
    std::vector<float> dept;
    std::vector<float> gr;
  };
  // On disk the runs are 1, 2, 3, 4 and 10, 20, 30, 40, in the header's depth order.
  const Case cases[] = {
      // Bare line feeds, the marker line included; WRAP and VERS do not change the block.
      {"ascending",
       "~V\nVERS. 1.2:\nWRAP. YES:\n~W\nSTRT.M 1000:\nSTOP.M 1001.5:\nSTEP.M 0.5:\n"
       "~C\nDEPT.M :\nGR.GAPI :\n~B\n",
       {1, 2, 3, 4},
       {10, 20, 30, 40}},
      {"descending",
       "~V\r\nVERS. 2.0:\r\n~W\r\nSTRT.M 1001.5:\r\nSTOP.M 1000:\r\nSTEP.M -0.5:\r\n"
       "~C\r\nDEPT.M :\r\nGR.GAPI :\r\n~P\r\n~B\r\n",
       {4, 3, 2, 1},
       {40, 30, 20, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.header + LittleEndianFloats({1, 2, 3, 4, 10, 20, 30, 40}));
    HuxReaderPim reader;
    reader.Open(file.c_str(), CFile::modeRead);
    HuxDekWell well;
    reader.Load(well);
    ASSERT_EQ(well.GetNumCurves(), 2);
    EXPECT_EQ(ValuesOf(*well.GetCurve("DEPT")), c.dept);
    EXPECT_EQ(ValuesOf(*well.GetCurve("GR")), c.gr);
    EXPECT_EQ(well.GetStart(), 1000.0f);
    EXPECT_EQ(well.GetStop(), 1001.5f);
  }
}

TEST(HuxReaderPim, RunBeyondFourGibibytes) {
  // The run of a curve of index k starts (k - 1) * samples * 4 bytes into the block: two samples
  // and an index of 5 * 2^27 + 1 put it 5 GiB in.
  const int index = 5 * (1 << 27) + 1;
  const std::uint64_t runStart = std::uint64_t{5} << 30;
  TempFile file(Header(0));
  const std::uint64_t dataStart = Header(0).size();
  try {
    CFile out(file.c_str(), CFile::modeWrite);
    out.Seek(static_cast<std::int64_t>(dataStart + runStart), CFile::begin);
    const std::string block = LittleEndianFloats({7.5f, -8});
    out.Write(block.data(), block.size());
  } catch (const CFileException&) {
    GTEST_SKIP() << "no room for a sparse file of 5 GiB here";
  }
  HuxReaderPim reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell none;
  reader.Load(none);
  ASSERT_EQ(reader.GetDataStart(), dataStart);
  HuxDekWell well;
  HuxDekCurve& far = AddCurveOf(well, index, "B", {N, N});
  EXPECT_EQ(reader.ReadIntoCRawCurve(far), 2);
  EXPECT_EQ(ValuesOf(far), (std::vector<float>{7.5f, -8}));
}

TEST(HuxReaderPim, FileFailuresThrow) {
  HuxReaderPim reader;
  EXPECT_THROW(reader.Open(MissingPath().c_str(), CFile::modeRead), CFileException);
  EXPECT_EQ(reader.GetEndOfHeader(), "~B");  // set before the open is tried

  HuxDekWell well;
  HuxDekCurve& curve = AddCurveOf(well, 1, "DEPT", {N});
  EXPECT_THROW(reader.ReadIntoCRawCurve(curve), CFileException);  // no file open
}

}  // namespace
