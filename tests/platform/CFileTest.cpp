/*
 * Checks the file class on real temporary files: what the open flags do to the contents, where
 * seeks land, which cause a failed call reports and how an error is put into words. Failures
 * arrive by two routes, each with its helper: OpenFailure passes Open an exception object to fill
 * and expects false, while Thrown catches what the opening constructor, Read, Write or Seek
 * throws. What a CFile wrote is checked through the temporary file after the block around the
 * CFile has closed it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "platform/CException.h"
#include "platform/CFile.h"
#include "tests/support/OsErrors.h"
#include "tests/support/TempFile.h"

namespace {

// Rewinds first, so the caller's position does not matter, and leaves the position at the end of
// what was read. The string is sized from the file length and then cut to the count Read returns,
// so a short read leaves no trailing NULs. For an empty file, &out[0] is the string's terminator
// and zero bytes are requested.
std::string ReadAll(CFile& file) {
  file.SeekToBegin();
  std::string out(static_cast<std::size_t>(file.GetLength()), '\0');
  out.resize(file.Read(&out[0], out.size()));
  return out;
}

// What a failed Open reports, as (cause, OS error).
std::pair<int, long> OpenFailure(const std::string& path, unsigned int flags) {
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(path.c_str(), flags, &error)) << path;
  // A failed open must not leave the object half open.
  EXPECT_FALSE(file.IsOpen());
  return {error.m_cause, error.m_lOsError};
}

// The exception an action throws; a failure when it throws none.
CFileException Thrown(const std::function<void()>& action) {
  try {
    action();
  } catch (const CFileException& e) {
    return e;
  }
  // ADD_FAILURE records the failure but does not leave the function, so a value must still be
  // returned.
  ADD_FAILURE() << "no CFileException was thrown";
  return CFileException(CFileException::none);
}

}  // namespace

TEST(CFile, OpenModesCreateTruncateAndKeep) {
  // Not created without modeCreate, for reading or for writing.
  const std::string missing = ::testing::TempDir() + "lasload_cfile_missing";
  // A file left by an earlier run would let the opens below succeed. The result is ignored because
  // the file is normally absent.
  std::remove(missing.c_str());
  EXPECT_EQ(OpenFailure(missing, CFile::modeRead).first, CFileException::fileNotFound);
  EXPECT_EQ(OpenFailure(missing, CFile::modeWrite).first, CFileException::fileNotFound);
  {
    // The block closes the file before it is removed, since some systems refuse to delete an open
    // file.
    CFile created(missing.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(created.GetLength(), 0u);
    created.Write("abc", 3);
  }
  std::remove(missing.c_str());

  TempFile existing("0123456789");
  {
    // modeNoTruncate holds back the emptying that modeCreate does to an existing file, and the
    // file must be readable too because ReadAll runs before the write.
    CFile keep(existing.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(ReadAll(keep), "0123456789");
    // ReadAll left the position at the end; without this seek the two bytes would be appended.
    keep.SeekToBegin();
    keep.Write("AB", 2);  // overwrites in place, never shortens
  }
  EXPECT_EQ(existing.Read(), "AB23456789");
  {
    // Sharing and text/binary bits are accepted; the file is always read as bytes.
    CFile shared(existing.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
    EXPECT_EQ(shared.GetLength(), 10u);
  }
  {
    // Without modeNoTruncate the contents are gone as soon as the file opens, before any write.
    CFile empty(existing.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(empty.GetLength(), 0u);
  }
  EXPECT_EQ(existing.Read(), "");
}

TEST(CFile, RefusesASecondOpenAndAnUnknownAccess) {
  TempFile file("x");
  CFile f(file.c_str(), CFile::modeRead);
  CFileException error;
  EXPECT_FALSE(f.Open(file.c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::genericException);
  EXPECT_TRUE(f.IsOpen());  // the first open is untouched

  CFile g;
  EXPECT_FALSE(g.Open(file.c_str(), 3, &error));
  EXPECT_EQ(error.m_cause, CFileException::genericException);
  // The cause is the same as for the second open above, so the OS error is checked as well.
  EXPECT_EQ(error.m_lOsError, os_error::kBadArgument);
}

TEST(CFile, SeekReadAndPositions) {
  TempFile file("abcdefgh");
  CFile f(file.c_str(), CFile::modeRead);
  EXPECT_EQ(f.GetPosition(), 0u);
  // The three seeks go to 2, then 2 + 3 = 5, then 5 - 1 = 4, which leaves four of the eight bytes
  // for the read below.
  EXPECT_EQ(f.Seek(2, CFile::begin), 2u);
  EXPECT_EQ(f.Seek(3, CFile::current), 5u);
  EXPECT_EQ(f.Seek(-1, CFile::current), 4u);
  char buffer[16] = {};
  EXPECT_EQ(f.Read(buffer, sizeof buffer), 4u);  // short at the end
  EXPECT_EQ(std::string(buffer, 4), "efgh");
  // The end of the file is reported as a count of 0, not as an exception.
  EXPECT_EQ(f.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(f.Read(buffer, 0), 0u);

  EXPECT_EQ(f.Seek(100, CFile::begin), 100u);  // past the end is allowed and reads nothing
  EXPECT_EQ(f.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(f.GetLength(), 8u);
  // Counted from the file's length, 8 - 2 = 6, and not from the position 100 left by the earlier
  // seek.
  EXPECT_EQ(f.Seek(-2, CFile::end), 6u);
  EXPECT_EQ(f.SeekToEnd(), 8u);

  // A target before the first byte throws, unlike one past the end.
  EXPECT_EQ(Thrown([&] { f.Seek(-1, CFile::begin); }).m_cause, CFileException::badSeek);
}

TEST(CFile, TransfersAgainstTheAccessModeThrowAccessDenied) {
  TempFile file("data");
  CFile readOnly(file.c_str(), CFile::modeRead);
  const CFileException denied = Thrown([&] { readOnly.Write("x", 1); });
  EXPECT_EQ(denied.m_cause, CFileException::accessDenied);
  // The exception carries the name of the file, though the failing call was given only data.
  EXPECT_STREQ(denied.m_strFileName, file.c_str());
  EXPECT_EQ(file.Read(), "data");

  CFile writeOnly(file.c_str(), CFile::modeWrite);
  char c = 0;
  EXPECT_EQ(Thrown([&] { writeOnly.Read(&c, 1); }).m_cause, CFileException::accessDenied);

  CFile closed;
  // With no file open the cause is invalidFile, which keeps this case apart from a wrong access
  // mode.
  EXPECT_EQ(Thrown([&] { closed.Read(&c, 1); }).m_cause, CFileException::invalidFile);
}

TEST(CFile, MoveHandsOverTheOpenFile) {
  TempFile file("moved");
  CFile a(file.c_str(), CFile::modeRead);
  // Ownership passes to b and a is left closed, so one object alone closes the file.
  CFile b(std::move(a));
  EXPECT_FALSE(a.IsOpen());  // NOLINT: the moved-from state is part of the contract
  ASSERT_TRUE(b.IsOpen());
  EXPECT_EQ(ReadAll(b), "moved");
  CFile c;
  c = std::move(b);
  EXPECT_EQ(ReadAll(c), "moved");
  c.Close();
  EXPECT_FALSE(c.IsOpen());
}

TEST(CFileException, OpenFailuresMapTheOsErrorToACause) {
  // Used as if it were a folder in one row below, which makes the path itself bad and not just its
  // last name.
  TempFile regular("x");
  const std::string dir = ::testing::TempDir();
  struct Row {
    const char* what;
    std::string path;
    unsigned int flags;
    int cause;
    long osError;
  };
  // Tests may run as root, so permission bits cannot be used to deny access.
  const Row rows[] = {
      {"missing file", MissingPath(), CFile::modeRead, CFileException::fileNotFound,
       os_error::kMissingFolder},
      {"path through a regular file", regular.Path() + "/inner.las", CFile::modeRead,
       CFileException::badPath, os_error::kThroughAFile},
      {"directory, reading", dir, CFile::modeRead, CFileException::accessDenied,
       os_error::kIsAFolder},
      {"directory, writing", dir, CFile::modeWrite, CFileException::accessDenied,
       os_error::kIsAFolder},
  };
  for (const Row& r : rows) {
    const auto got = OpenFailure(r.path, r.flags);
    EXPECT_EQ(got.first, r.cause) << r.what;
    EXPECT_EQ(got.second, r.osError) << r.what;
  }

  // The constructor is given no exception object to fill, so the same missing path is reported by
  // a throw.
  const CFileException e = Thrown([&] { CFile thrown(rows[0].path.c_str(), CFile::modeRead); });
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(e.m_lOsError, os_error::kMissingFolder);
  EXPECT_STREQ(e.m_strFileName, rows[0].path.c_str());  // the opening constructor names the file
}

TEST(CFileException, ErrorMessageNamesCauseFileAndOsErrorWithinTheLimit) {
  // With -1 as the OS error and no file name, the message is the bare text of the cause, without a
  // prefix or parentheses.
  const CFileException plain(CFileException::fileNotFound, -1);
  char buffer[256];
  // Starts at 99 so that the check for 0 proves the call wrote to it.
  unsigned int help = 99;
  EXPECT_EQ(plain.GetErrorMessage(buffer, sizeof buffer, &help), 1);
  EXPECT_STREQ(buffer, "the file was not found");
  EXPECT_EQ(help, 0u);

  const CFileException named(CFileException::fileNotFound, os_error::kMissingFile, "well.las");
  named.GetErrorMessage(buffer, sizeof buffer);
  // The system's wording differs between platforms, so the expected text is put together from
  // OsErrorText.
  EXPECT_EQ(std::string(buffer), std::string("well.las: the file was not found (") +
                                     CFileException::OsErrorText(os_error::kMissingFile).c_str() +
                                     ")");
  EXPECT_STREQ(named.what(), buffer);

  // Five characters hold four letters and the terminator, so the message is cut to "well" and
  // still counts as a success. A size of 0 has no room even for the terminator, and the call
  // returns 0.
  char small[5];
  EXPECT_EQ(named.GetErrorMessage(small, sizeof small), 1);
  EXPECT_STREQ(small, "well");
  EXPECT_EQ(named.GetErrorMessage(small, 0), 0);
}
