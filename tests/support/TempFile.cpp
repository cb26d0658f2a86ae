#include "tests/support/TempFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

std::string TempDir() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

}  // namespace

TempFile::TempFile(const std::string& contents, const std::string& suffix) {
  std::string pattern = TempDir() + "/lasload_test_XXXXXX" + suffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = ::mkstemps(buffer.data(), static_cast<int>(suffix.size()));
  if (fd < 0) throw std::runtime_error("cannot create a temporary file");
  ::close(fd);
  m_path = buffer.data();
  Write(contents);
}

TempFile::~TempFile() { std::remove(m_path.c_str()); }

std::string TempFile::Read() const {
  std::ifstream in(m_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempFile::Write(const std::string& contents) const {
  std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string MissingPath() {
  static int counter = 0;
  std::ostringstream name;
  name << TempDir() << "/lasload_missing_" << ::getpid() << "_" << ++counter << "/none.las";
  return name.str();
}
