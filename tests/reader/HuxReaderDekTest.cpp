/*
 * Tests what the base reader does when a file is opened: the state before any open, the cause and
 * system error of a failed one, and the access mask, size and position after a successful one. A
 * minimal derived reader supplies the pure operations, so no header or data is read here. Open
 * either completes or throws and leaves the reader as it was, which is why the failure test
 * repeats the checks of a fresh reader.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/CException.h"
#include "reader/HuxReaderDek.h"
#include "tests/support/OsErrors.h"
#include "tests/support/TempFile.h"

namespace {

// The smallest concrete reader: the base's pure operations, doing nothing, and the marker a
// concrete reader's Open would set.
class ProbeReader : public HuxReaderDek {
 public:
  // Claims that all values asked for were read, without touching the curve.
  int ReadCurveValues(HuxDekCurve&, int, int count) override { return count; }
  int ReadIntoCRawCurve(HuxDekCurve&) override { return 0; }
  // Makes the protected setter reachable from the tests.
  void UseMarker(const char* marker) { SetEndOfHeader(marker); }

 protected:
  void CheckSizeOfFile(int) override {}
  void WriteDataBlock(HuxDekWell&) override {}
};

}  // namespace

// Start, stop and step begin at the null value -999.25, so an unread range is not mistaken for
// depth 0, while counts and size begin at 0.
TEST(HuxReaderDek, FreshReaderHoldsTheNullRangeAndNoFile) {
  ProbeReader r;
  EXPECT_EQ(r.GetDStart(), -999.25);
  EXPECT_EQ(r.GetDStop(), -999.25);
  EXPECT_EQ(r.GetDStep(), -999.25);
  EXPECT_EQ(r.GetNumSamples(), 0);
  EXPECT_EQ(r.GetSize(), 0u);
  // Asks for sixteen bits at once, so 0 means that no access bit is set.
  EXPECT_EQ(r.CheckMode(0xFFFF), 0);
  EXPECT_EQ(r.IsFlipped(), 0);
  EXPECT_EQ(r.IsWrapped(), 0);
  EXPECT_FALSE(r.IsVersion1());
  EXPECT_EQ(r.GetHeaderText(), nullptr);
  EXPECT_FALSE(r.IsWalkingHeader());
  EXPECT_EQ(r.GetDepthUnit().IsEmpty(), 1);
  EXPECT_EQ(r.GetEndOfHeader().IsEmpty(), 1);
  EXPECT_FALSE(r.GetOpenFile().IsOpen());
  r.UseMarker("~B");
  EXPECT_STREQ(r.GetEndOfHeader(), "~B");
}

// The rows cover a missing path, a regular file used as a folder, and a folder opened as a file.
// Each must give both the portable cause and the system's own error number.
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
    // Set before the failing open, so that the last check can show the marker survives it.
    r.UseMarker("~A");
    try {
      r.Open(row.path.c_str(), row.mode);
      // Reached only if Open returns; without it a silent success would skip the checks in the
      // handler.
      ADD_FAILURE() << "Open must throw";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, row.cause);
      EXPECT_EQ(e.m_lOsError, row.osError);
      EXPECT_EQ(e.m_strFileName.IsEmpty(), 1);  // the reader's exception names no file
    }
    EXPECT_EQ(r.GetSize(), 0u);
    EXPECT_EQ(r.CheckMode(HuxReaderDek::kModeReadable), 0);
    EXPECT_EQ(r.CheckMode(HuxReaderDek::kModeWritable), 0);
    EXPECT_FALSE(r.GetOpenFile().IsOpen());
    EXPECT_STREQ(r.GetEndOfHeader(), "~A");
  }
}

// Readable is bit 16 and writable is bit 1, so read and write together give 17. The mask depends
// on the access part of the mode alone.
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
    // A new file for each row. Its text is 3 + 4 = 7 bytes, and opening it for writing without
    // create mode must leave all 7 in place.
    TempFile file("~A\n1 2\n");
    ProbeReader r;
    r.Open(file.c_str(), row.mode);
    EXPECT_EQ(r.CheckMode(0xFF), row.mask);
    EXPECT_EQ(r.CheckMode(HuxReaderDek::kModeReadable) != 0, (row.mask & 16) != 0);
    EXPECT_EQ(r.CheckMode(HuxReaderDek::kModeWritable) != 0, (row.mask & 1) != 0);
    EXPECT_EQ(r.GetSize(), 7u);
    EXPECT_EQ(r.GetOpenFile().GetPosition(), 0u);  // the locator counts from here
  }
}

// The size is taken after the file is opened, so create mode reports 0 and not the 10 bytes that
// were there before.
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
