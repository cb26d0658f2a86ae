#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/CException.h"
#include "reader/HuxReaderDek.h"
#include "tests/support/OsErrors.h"
#include "tests/support/TempFile.h"

namespace {

// The smallest concrete reader: it opens files and shows the shared state.
class ProbeReader : public HuxReaderDek {
 public:
  int ReadCurveValues(HuxDekCurve&, int, int count) override { return count; }
  int ReadIntoCRawCurve(HuxDekCurve&) override { return 0; }

  using HuxReaderDek::CheckMode;
  using HuxReaderDek::GetDStart;
  using HuxReaderDek::GetDStep;
  using HuxReaderDek::GetDStop;
  using HuxReaderDek::GetFile;
  using HuxReaderDek::GetNumSamples;
  using HuxReaderDek::GetStart;
  using HuxReaderDek::GetStep;
  using HuxReaderDek::GetStop;
  using HuxReaderDek::IsFlipped;
  using HuxReaderDek::IsWrapped;
  using HuxReaderDek::m_bVersion1;
  using HuxReaderDek::m_pHeader;
  using HuxReaderDek::m_pStream;
  using HuxReaderDek::m_strDepthUnit;
  using HuxReaderDek::m_strEndOfHeader;
  using HuxReaderDek::SetEndOfHeader;

 protected:
  void CheckSizeOfFile(int) override {}
  void WriteDataBlock(HuxDekWell&) override {}
};

}  // namespace

TEST(HuxReaderDek, FreshReaderHoldsTheNullRangeAndNoFile) {
  ProbeReader r;
  EXPECT_EQ(r.GetStart(), -999.25f);
  EXPECT_EQ(r.GetStop(), -999.25f);
  EXPECT_EQ(r.GetStep(), -999.25f);
  EXPECT_EQ(r.GetDStart(), -999.25);
  EXPECT_EQ(r.GetDStop(), -999.25);
  EXPECT_EQ(r.GetDStep(), -999.25);
  EXPECT_EQ(r.GetNumSamples(), 0);
  EXPECT_EQ(r.GetSize(), 0u);
  EXPECT_EQ(r.CheckMode(0xFFFF), 0);
  EXPECT_EQ(r.IsFlipped(), 0);
  EXPECT_EQ(r.IsWrapped(), 0);
  EXPECT_EQ(r.m_bVersion1, 0);
  EXPECT_EQ(r.m_pHeader, nullptr);
  EXPECT_EQ(r.m_pStream, nullptr);
  EXPECT_EQ(r.m_strDepthUnit.IsEmpty(), 1);
  EXPECT_EQ(r.m_strEndOfHeader.IsEmpty(), 1);
  EXPECT_FALSE(r.GetFile()->IsOpen());
  r.SetEndOfHeader("~B");
  EXPECT_STREQ(r.m_strEndOfHeader, "~B");
}

TEST(HuxReaderDek, FailedOpenThrowsCauseAndOsErrorAndLeavesTheReaderAsItWas) {
  TempFile regular("x");
  struct Row {
    const char* what;
    std::string path;
    unsigned int mode;
    int cause;
    long osError;
  };
  const Row rows[] = {
      {"missing file", MissingPath(), CFile::modeRead, CFileException::fileNotFound,
       os_error::kMissingFolder},
      {"missing file, read and write", MissingPath(), CFile::modeReadWrite,
       CFileException::fileNotFound, os_error::kMissingFolder},
      {"path through a file", regular.Path() + "/x.las", CFile::modeRead, CFileException::badPath,
       os_error::kThroughAFile},
      {"directory", ::testing::TempDir(), CFile::modeRead, CFileException::accessDenied,
       os_error::kIsAFolder},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ProbeReader r;
    r.SetEndOfHeader("~A");
    try {
      r.Open(row.path.c_str(), row.mode);
      ADD_FAILURE() << "Open must throw";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, row.cause);
      EXPECT_EQ(e.m_lOsError, row.osError);
      EXPECT_EQ(e.m_strFileName.IsEmpty(), 1);  // the reader's exception names no file
    }
    EXPECT_EQ(r.GetSize(), 0u);
    EXPECT_EQ(r.CheckMode(16), 0);
    EXPECT_EQ(r.CheckMode(1), 0);
    EXPECT_FALSE(r.GetFile()->IsOpen());
    EXPECT_STREQ(r.m_strEndOfHeader, "~A");
  }
}

TEST(HuxReaderDek, OpenSetsTheCapabilityMaskSizeAndStartPosition) {
  struct Row {
    unsigned int mode;
    int mask;
  };
  const Row rows[] = {
      {CFile::modeRead, 16},
      {CFile::modeWrite, 1},
      {CFile::modeReadWrite, 17},
      // Bits above the access reach the file open and do not change the mask.
      {CFile::modeReadWrite | CFile::modeNoTruncate | CFile::shareDenyWrite | CFile::typeBinary,
       17},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    TempFile file("~A\n1 2\n");
    ProbeReader r;
    r.Open(file.c_str(), row.mode);
    EXPECT_EQ(r.CheckMode(0xFF), row.mask);
    EXPECT_EQ(r.CheckMode(16) != 0, (row.mask & 16) != 0);
    EXPECT_EQ(r.CheckMode(1) != 0, (row.mask & 1) != 0);
    EXPECT_EQ(r.GetSize(), 7u);
    EXPECT_EQ(r.GetFile()->GetPosition(), 0u);  // the locator counts from here
  }
}

TEST(HuxReaderDek, SizeComesFromTheFileAsOpened) {
  TempFile empty("");
  ProbeReader r;
  r.Open(empty.c_str(), CFile::modeRead);
  EXPECT_EQ(r.GetSize(), 0u);

  // A create-mode open empties the file first, and the size says so.
  TempFile full("0123456789");
  ProbeReader w;
  w.Open(full.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  EXPECT_EQ(w.GetSize(), 0u);
  EXPECT_EQ(w.CheckMode(17), 17);
}
