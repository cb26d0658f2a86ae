#include "export/ReplaceFile.h"

// The POSIX ReplaceFile; ReplaceFileWin.cpp is the Windows one.
#ifndef _WIN32

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "export/TemporaryFile.h"
#include "platform/CException.h"

namespace lasload {

namespace {

[[noreturn]] void Fail(int osError, const std::string& path) {
  throw CFileException(CFileException::OsErrorToCause(osError), osError, path.c_str());
}

mode_t NewFileMode(const std::string& target) {
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplaceFile::ReplaceFile(const std::string& target) : m_target(target) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string pattern = dir + "." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd;
  {
    // A signal between the file's creation and its registration would leave it behind.
    SignalsHeld held;
    fd = MakeRegisteredTemporary(name.data(), m_place);
    m_registered = m_place >= 0;
  }
  if (fd < 0) Fail(errno, target);
  m_tempPath = name.data();
  const int chmodError = ::fchmod(fd, NewFileMode(target)) == 0 ? 0 : errno;
  ::close(fd);
  if (chmodError) {
    Remove();
    Fail(chmodError, m_tempPath);
  }
}

ReplaceFile::~ReplaceFile() {
  if (m_stream) std::fclose(m_stream);
  if (!m_committed) Remove();
}

void ReplaceFile::Remove() {
  SignalsHeld held;
  ::unlink(m_tempPath.c_str());
  if (m_registered) ReleaseTemporary(m_place);
  m_registered = false;
}

std::FILE* ReplaceFile::Stream() {
  if (!m_stream) {
    m_stream = std::fopen(m_tempPath.c_str(), "wb");
    if (!m_stream) Fail(errno, m_tempPath);
  }
  return m_stream;
}

void ReplaceFile::Commit() {
  if (m_stream) {
    std::FILE* stream = m_stream;
    m_stream = nullptr;
    errno = 0;
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream) && ::fsync(::fileno(stream)) == 0;
    int error = errno;
    if (std::fclose(stream) != 0 && ok) {
      ok = false;
      error = errno;
    }
    // A stream error need not leave errno set: report it as an I/O error.
    if (!ok) Fail(error ? error : EIO, m_tempPath);
  }
  {
    // Released with the rename, so that a signal never removes the committed target.
    SignalsHeld held;
    if (std::rename(m_tempPath.c_str(), m_target.c_str()) != 0) Fail(errno, m_target);
    if (m_registered) ReleaseTemporary(m_place);
    m_registered = false;
  }
  m_committed = true;
}

}  // namespace lasload

#endif  // _WIN32
