// What the platform layer must do the same way on POSIX and on Windows: the file class with its
// bytes untranslated, 64-bit offsets and one cause per kind of failure whatever the system's own
// error number; formatting with the C99 conversions.
#include "platform/CFile.h"
#include "platform/CString.h"
#include "tests/support/OsErrors.h"
#include "tests/support/TempFile.h"

#ifdef _WIN32
#include "platform/WinApi.h"
#endif

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace os_error;

TEST(CFilePortable, AMissingFileIsNotFoundAndReportedOnOneLine) {
  TempFile existing;
  const std::string path = existing.Path() + ".missing";
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_lOsError, kMissingFile);
  // The system's own text must not bring its line end (or full stop) into the one-line report.
  char message[512];
  ASSERT_EQ(error.GetErrorMessage(message, sizeof message), 1);
  const std::string text(message);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.back(), ')') << text;
  EXPECT_NE(text[text.size() - 2], '.') << text;
}

TEST(CFilePortable, FailuresOfAnOpenFileThrowWithTheSameCauses) {
  TempFile existing("abc");
  CFile file(existing.c_str(), CFile::modeRead);
  try {
    file.Seek(-1, CFile::begin);
    ADD_FAILURE() << "a seek before the start succeeded";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::badSeek);
    EXPECT_EQ(e.m_lOsError, kNegativeSeek);
  }
  try {
    file.Write("x", 1);
    ADD_FAILURE() << "a write to a file opened for reading succeeded";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_EQ(e.m_lOsError, kReadOnlyWrite);
  }
  EXPECT_NO_THROW(file.Flush()) << "nothing to flush on a file opened for reading";
}

TEST(CFilePortable, BytesGoThroughUntranslatedWhateverTheTypeFlag) {
  // CR LF, a lone LF, a lone CR and ^Z: a text-mode file would change or stop at each of them.
  const std::string bytes(
      "~A\r\n1.0 2.0\n3.0\r4.0\x1a"
      "5.0\r\n",
      22);
  for (unsigned int type : {0u, unsigned{CFile::typeText}, unsigned{CFile::typeBinary}}) {
    SCOPED_TRACE(type);
    TempFile temp;
    {
      CFile out(temp.c_str(), CFile::modeCreate | CFile::modeWrite | type);
      out.Write(bytes.data(), bytes.size());
    }
    EXPECT_EQ(temp.Read(), bytes);
    CFile in(temp.c_str(), CFile::modeRead | type);
    EXPECT_EQ(in.GetLength(), bytes.size());
    std::string back(bytes.size() + 8, '\0');
    back.resize(in.Read(&back[0], back.size()));
    EXPECT_EQ(back, bytes);
  }
}

TEST(CFilePortable, OffsetsPast4GiBKeepAll64Bits) {
  TempFile temp("data");
  CFile file(temp.c_str(), CFile::modeRead);
  const std::uint64_t beyond = (std::uint64_t{5} << 30) + 3;  // beyond 32 bits, unaligned
  EXPECT_EQ(file.Seek(static_cast<std::int64_t>(beyond), CFile::begin), beyond);
  EXPECT_EQ(file.GetPosition(), beyond);
  EXPECT_EQ(file.Seek(-3, CFile::current), beyond - 3);
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1), 0u) << "reading past the end gives nothing";
  EXPECT_EQ(file.GetLength(), 4u);
}

TEST(CFilePortable, SetLengthLeavesThePositionAlone) {
  TempFile temp("0123456789");
  CFile file(temp.c_str(), CFile::modeReadWrite);
  file.Seek(7, CFile::begin);
  file.SetLength(4);
  EXPECT_EQ(file.GetLength(), 4u);
  EXPECT_EQ(file.GetPosition(), 7u);
  file.SetLength(12);
  EXPECT_EQ(file.GetLength(), 12u);
  file.Close();
  EXPECT_EQ(temp.Read(), std::string("0123\0\0\0\0\0\0\0\0", 12));
}

TEST(FormatPortable, C99ConversionsAndWideIntegersFormatAlike) {
  // long is 32 bits on Windows: 64-bit counts must go through long long or size_t conversions.
  CString s;
  s.Format("%zu|%lld|%llu|%hhd|%5.2f|%ld", std::size_t{4000000000u}, -9000000000LL,
           18446744073709551615ULL, static_cast<signed char>(-7), -999.25, -2147483647L);
  EXPECT_STREQ(s, "4000000000|-9000000000|18446744073709551615|-7|-999.25|-2147483647");
}

#ifdef _WIN32
TEST(CFilePortable, WindowsPathsWithEitherSlashOpen) {
  TempFile temp("x");
  std::string backslashes = temp.Path();
  std::string slashes = temp.Path();
  for (char& ch : backslashes)
    if (ch == '/') ch = '\\';
  for (char& ch : slashes)
    if (ch == '\\') ch = '/';
  for (const std::string& path : {backslashes, slashes}) {
    SCOPED_TRACE(path);
    CFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  }
}

TEST(CFilePortable, WindowsSharingViolationHasItsOwnCause) {
  TempFile temp("x");
  // Another program holding the file without sharing: the host's users meet this with files
  // still open in a logging tool.
  const HANDLE held = ::CreateFileA(temp.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(temp.c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
  EXPECT_EQ(error.m_lOsError, static_cast<long>(ERROR_SHARING_VIOLATION));
  ::CloseHandle(held);
}
#endif

}  // namespace
