#include "platform/ReplaceFile.h"

#include <cstdio>

namespace lasload {

int TargetChangedException::GetErrorMessage(char* buffer, unsigned int max,
                                            unsigned int* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || max == 0) return 0;
  if (m_strFileName.IsEmpty())
    std::snprintf(buffer, max, "%s", Text());
  else
    std::snprintf(buffer, max, "%s: %s", m_strFileName.c_str(), Text());
  return 1;
}

void ReplaceFile::ExpectTarget(const FileIdentity& identity) {
  m_expected = identity;
  m_expecting = true;
}

}  // namespace lasload

// The POSIX ReplaceFile; ReplaceFileWin.cpp is the Windows one.
#ifndef _WIN32

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/CException.h"
#include "platform/TemporaryFile.h"

namespace lasload {

namespace {

[[noreturn]] void Fail(int osError, const std::string& path) {
  throw CFileException(CFileException::OsErrorToCause(osError), osError, path.c_str());
}

FileIdentity IdentityFrom(const struct stat& info) {
  FileIdentity id;
  id.device = static_cast<unsigned long long>(info.st_dev);
  id.inode = static_cast<unsigned long long>(info.st_ino);
  id.size = static_cast<unsigned long long>(info.st_size);
  id.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  id.changed = static_cast<long long>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return id;
}

// The file replaced: with FollowLink, the one a link leads to (through every link, in its own
// folder, where the rename must be), else the target as named.
std::string Replaced(const std::string& target, ReplaceFile::Link link) {
  struct stat info;
  if (link != ReplaceFile::FollowLink || ::lstat(target.c_str(), &info) != 0 ||
      !S_ISLNK(info.st_mode))
    return target;
  std::unique_ptr<char, void (*)(void*)> real(::realpath(target.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : target;
}

}  // namespace

bool IdentityOf(int fd, FileIdentity& identity) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return false;
  identity = IdentityFrom(info);
  return true;
}

bool IdentityOf(const std::string& path, FileIdentity& identity) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  identity = IdentityFrom(info);
  return true;
}

ReplaceFile::ReplaceFile(const std::string& target, Link link) : m_target(Replaced(target, link)) {
  const std::size_t slash = m_target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : m_target.substr(0, slash + 1);
  const std::string pattern = TemporaryPattern(dir);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd;
  {
    // A signal between the file's creation and its registration would leave it behind.
    SignalsHeld held;
    fd = MakeRegisteredTemporary(name.data(), m_place);
    m_registered = m_place >= 0;
  }
  if (fd < 0) Fail(errno, m_target);
  m_tempPath = name.data();
  // A regular file's owner and group go to the new file first (a change of owner clears the
  // set-user and set-group bits), then its mode. Not a link's: the link is what is replaced.
  struct stat info;
  mode_t mode;
  if (::lstat(m_target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    mode = info.st_mode & 07777;
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
      // Only the superuser gives a file away; a group of the user's own is allowed.
      m_ownerKept = info.st_uid == ::geteuid();
      m_groupKept = ::fchown(fd, static_cast<uid_t>(-1), info.st_gid) == 0;
    }
  } else {
    mode = ::umask(0);
    ::umask(mode);
    mode = 0666 & ~mode;
  }
  const int chmodError = ::fchmod(fd, mode) == 0 ? 0 : errno;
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
    const std::lock_guard<std::mutex> renaming(RenameLock());
    // Released with the rename, so that a signal never removes the committed target.
    SignalsHeld held;
    // A change since the target was read would be lost: its identity is checked last, at the
    // rename (a change between the two is not seen).
    FileIdentity now;
    if (m_expecting && (!IdentityOf(m_target, now) || now != m_expected))
      throw TargetChangedException(m_target.c_str());
    if (std::rename(m_tempPath.c_str(), m_target.c_str()) != 0) Fail(errno, m_target);
    if (m_registered) ReleaseTemporary(m_place);
    m_registered = false;
    m_committed = true;
    if (m_whenCommitted) m_whenCommitted();
  }
}

}  // namespace lasload

#endif  // _WIN32
