// What a save leaves: the target replaced whole or kept byte for byte, every failure said of the
// path the host gave, and names that are not regular files written in place.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/LoadFile.h"
#include "host/SaveFile.h"
#include "platform/CException.h"
#include "tests/support/TempFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

using lasload::InputFormat;
using lasload::LoadOptions;
using lasload::LoadOutcome;
using lasload::SaveFormat;

// A LAS 2.0 text and a LAS 3.0 one of rows samples, each some 20 bytes a row as saved.
std::string Las2(int rows) {
  std::string text = "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 1000 :\nSTOP.M " +
                     std::to_string(1000 + rows - 1) +
                     " :\nSTEP.M 1 :\nNULL. -999.25 :\n~C\nDEPT.M :\nGR.GAPI :\n~A\n";
  for (int i = 0; i < rows; ++i)
    text += std::to_string(1000 + i) + " " + std::to_string(i % 97 + 0.5) + "\n";
  return text;
}

std::string Las3(int rows) {
  std::string text =
      "~Version\nVERS. 3.0 :\nWRAP. NO :\nDLM. COMMA :\n~Well\nSTRT.M 1000 :\nSTOP.M " +
      std::to_string(1000 + rows - 1) +
      " :\nSTEP.M 1 :\nNULL. -999.25 :\n~Log_Definition\nDEPT.M : {F}\nGR.GAPI : {F}\n"
      "~Log_Data | Log_Definition\n";
  for (int i = 0; i < rows; ++i)
    text += std::to_string(1000 + i) + ", " + std::to_string(i % 97 + 0.5) + "\n";
  return text;
}

LoadOutcome Load(const std::string& text, InputFormat format) {
  const TempFile file(text);
  LoadOptions options;
  options.format = format;
  return lasload::LoadFile(file.Path(), options);
}

// The three saves, each of a load of 300 rows.
struct Save {
  const char* name;
  std::function<int(const std::string&)> save;
};

std::vector<Save> Saves() {
  static const LoadOutcome las = Load(Las2(300), InputFormat::Las);
  static const LoadOutcome las3 = Load(Las3(300), InputFormat::Las3);
  return {
      {"LAS",
       [](const std::string& path) { return lasload::SaveFile(path, *las.well, SaveFormat::Las); }},
      {"binary",
       [](const std::string& path) {
         return lasload::SaveFile(path, *las.well, SaveFormat::Binary);
       }},
      {"LAS 3.0", [](const std::string& path) { return lasload::SaveFile(path, *las3.las3); }},
  };
}

TEST(SaveFile, AFailureIsSaidOfThePathGiven) {
  const std::string path = MissingPath() + "/out.las";
  for (const Save& s : Saves()) {
    try {
      s.save(path);
      ADD_FAILURE() << s.name << ": no exception";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, CFileException::fileNotFound) << s.name;
      EXPECT_EQ(std::string(e.m_strFileName.c_str()), path) << s.name;
    }
  }
}

#ifndef _WIN32

// The process's file-size limit (ulimit -f) while one lives, with SIGXFSZ ignored so that a write
// past it fails with EFBIG rather than ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    m_handler = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    signal(SIGXFSZ, m_handler);
  }

 private:
  rlimit m_saved{};
  void (*m_handler)(int) = SIG_DFL;
};

// A write that fails halfway, for each save: the target stays as it was to the byte (it was
// written over in place, and cut short, before), and no temporary file is left beside it.
TEST(SaveFile, AFailedSaveLeavesTheTargetByteForByte) {
  for (const Save& s : Saves()) {
    TempFolder dir;
    const std::string target = dir.Path() + "/out.las";
    std::string old;
    for (int i = 0; i < 200; ++i) old += "the file as it was, line " + std::to_string(i) + "\n";
    {
      std::FILE* f = std::fopen(target.c_str(), "wb");
      std::fwrite(old.data(), 1, old.size(), f);
      std::fclose(f);
    }
    try {
      const FileSizeLimit limit(1024);
      s.save(target);
      ADD_FAILURE() << s.name << ": no exception";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_lOsError, EFBIG) << s.name;
      EXPECT_EQ(std::string(e.m_strFileName.c_str()), target) << s.name;
    }
    std::ifstream in(target, std::ios::binary);
    const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(now == old) << s.name << ": " << now.size() << " bytes, " << now.substr(0, 40);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"out.las"}) << s.name;
  }
}

// A save through a link writes the file it leads to and keeps the link, as a write in place did;
// a pipe is written in place, not replaced by a file of its name.
TEST(SaveFile, ALinkKeepsLeadingWhereItDidAndAPipeIsWrittenInPlace) {
  const std::vector<Save> saves = Saves();
  TempFolder dir;
  const std::string link = dir.Path() + "/l.las";
  ASSERT_EQ(::symlink("a.las", link.c_str()), 0);
  std::ofstream(dir.Path() + "/a.las") << "old";
  EXPECT_EQ(saves[0].save(link), 300);
  struct stat info;
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  std::ifstream in(dir.Path() + "/a.las");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).rfind("~V", 0), 0u);
  EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"a.las", "l.las"}));

  // Read without blocking, so that the save's open finds a reader; what it writes fits the pipe.
  const std::string pipe = dir.Path() + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(saves[2].save(pipe), 300);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(reader);
  EXPECT_EQ(text.rfind("~Version", 0), 0u) << text.substr(0, 40);
  ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

#endif  // _WIN32

}  // namespace
