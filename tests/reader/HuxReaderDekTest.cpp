#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The copy's guarantees rest on POSIX: a file that loses its name while open, limits, fork.
#ifndef _WIN32
namespace {

// Points TMPDIR at a fresh folder of its own while it lives.
class OwnTemporaryFolder {
 public:
  OwnTemporaryFolder()
      : m_folder(std::filesystem::temp_directory_path() /
                 ("lasload-utf16-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_folder);
    const char* old = std::getenv("TMPDIR");
    if (old) m_old = old;
    m_had = old != nullptr;
    ::setenv("TMPDIR", m_folder.c_str(), 1);
  }
  ~OwnTemporaryFolder() {
    if (m_had) {
      ::setenv("TMPDIR", m_old.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path m_folder;
  std::string m_old;
  bool m_had = false;
};

// Holds the process's file-size limit at the bytes given while it lives; a write past it fails
// with EFBIG, as one on a full disk fails with ENOSPC.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_signal);
  }

 private:
  rlimit m_old{};
  void (*m_signal)(int) = nullptr;
};

}  // namespace

// A UTF-16 file is read through a copy of its text in the temporary folder. The copy has no name
// there from the moment it is made, so that nothing is left behind however the read ends (a full
// disk, an interrupt), and every message names the file given, never the copy.
TEST(HuxReaderDek, Utf16TextIsReadThroughACopyThatLeavesNothingBehind) {
  std::string text = "~V\nVERS. 2.0 :\n~A\n";
  while (text.size() < 200000) text += "1000.5 1 2 3\n";
  std::string bytes = "\xFF\xFE";
  for (const char c : text) bytes += std::string{c, '\0'};
  TempFile file(bytes);
  OwnTemporaryFolder scratch;
  ReadSettings settings;
  settings.byteOrderMarks = true;
  {
    ProbeReader r;
    r.SetReadSettings(settings);
    r.Open(file.c_str(), CFile::modeRead);
    EXPECT_EQ(r.GetSize(), text.size());
    EXPECT_STREQ(r.GetOpenFile().GetFilePath(), file.c_str());
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{});
  }
  {
    ProbeReader r;
    r.SetReadSettings(settings);
    const FileSizeLimit limit(64 * 1024);
    try {
      r.Open(file.c_str(), CFile::modeRead);
      ADD_FAILURE() << "the copy was written past the limit";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, CFileException::diskFull);
      EXPECT_STREQ(e.m_strFileName, file.c_str());
    }
  }
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{});

  // Killed while the copy is written (the limit's own signal ends the process there).
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const FileSizeLimit limit(64 * 1024);
    std::signal(SIGXFSZ, SIG_DFL);
    ProbeReader r;
    r.SetReadSettings(settings);
    try {
      r.Open(file.c_str(), CFile::modeRead);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{});
}
#endif
