#include "platform/ReplaceFile.h"

// The Windows ReplaceFile: the same contract as ReplaceFile.cpp, with what differs there. A
// rename does not replace an existing file (MoveFileEx does, in one step on the same volume),
// paths may use either slash, new files take their folder's permissions, and failures carry
// Windows error numbers, as every CFileException does on Windows.
#ifdef _WIN32

#include "platform/CException.h"
#include "platform/TemporaryFile.h"
#include "platform/WinApi.h"

// windows.h names one of its own functions ReplaceFile, through a macro.
#undef ReplaceFile

#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>

namespace lasload {

namespace {

[[noreturn]] void Fail(unsigned long osError, const std::string& path) {
  const long error = static_cast<long>(osError);
  throw CFileException(CFileException::OsErrorToCause(error), error, path.c_str());
}

// The Windows error behind a failed C runtime call, which the runtime keeps in _doserrno; a
// failure of the runtime's own (no system call failed) counts as a write fault.
unsigned long RuntimeError() { return _doserrno ? _doserrno : ERROR_WRITE_FAULT; }

FileIdentity IdentityFrom(const struct _stat64& info) {
  FileIdentity id;
  id.size = static_cast<unsigned long long>(info.st_size);
  id.modified = static_cast<long long>(info.st_mtime) * 1000000000;
  id.changed = static_cast<long long>(info.st_ctime) * 1000000000;
  return id;
}

// The file replaced: with FollowLink, the one a link leads to, else the target as named.
std::string Replaced(const std::string& target, ReplaceFile::Link link) {
  std::error_code ec;
  if (link != ReplaceFile::FollowLink || !std::filesystem::is_symlink(target, ec)) return target;
  const std::filesystem::path real = std::filesystem::canonical(target, ec);
  return ec ? target : real.string();
}

}  // namespace

bool IdentityOf(int fd, FileIdentity& identity) {
  struct _stat64 info;
  if (::_fstat64(fd, &info) != 0) return false;
  identity = IdentityFrom(info);
  return true;
}

bool IdentityOf(const std::string& path, FileIdentity& identity) {
  struct _stat64 info;
  if (::_stat64(path.c_str(), &info) != 0) return false;
  identity = IdentityFrom(info);
  return true;
}

ReplaceFile::ReplaceFile(const std::string& target, Link link) : m_target(Replaced(target, link)) {
  const std::size_t slash = m_target.find_last_of("\\/");
  const std::string dir = slash == std::string::npos ? "" : m_target.substr(0, slash + 1);
  // The pattern's X's made letters and digits, as mkstemp does.
  const std::string pattern = TemporaryPattern(dir);
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = pattern;
    for (std::size_t i = name.size() - 6; i < name.size(); ++i)
      name[i] = kLetters[random() % (sizeof kLetters - 1)];
    DWORD error = 0;
    {
      SignalsHeld held;
      const HANDLE h = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        m_tempPath = name;
        m_registered = RegisterTemporary(m_tempPath);
        return;
      }
      error = ::GetLastError();
    }
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) Fail(error, target);
  }
  Fail(ERROR_FILE_EXISTS, target);
}

ReplaceFile::~ReplaceFile() {
  if (m_stream) std::fclose(m_stream);
  if (!m_committed) Remove();
}

void ReplaceFile::Remove() {
  SignalsHeld held;
  ::DeleteFileA(m_tempPath.c_str());
  if (m_registered) ReleaseTemporary();
  m_registered = false;
}

std::FILE* ReplaceFile::Stream() {
  if (!m_stream) {
    _doserrno = 0;
    m_stream = std::fopen(m_tempPath.c_str(), "wb");
    if (!m_stream) Fail(RuntimeError(), m_tempPath);
  }
  return m_stream;
}

void ReplaceFile::Commit() {
  if (m_stream) {
    std::FILE* stream = m_stream;
    m_stream = nullptr;
    _doserrno = 0;
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream) && ::_commit(::_fileno(stream)) == 0;
    unsigned long error = ok ? 0 : RuntimeError();
    if (std::fclose(stream) != 0 && ok) {
      ok = false;
      error = RuntimeError();
    }
    if (!ok) Fail(error, m_tempPath);
  }
  {
    const std::lock_guard<std::mutex> renaming(RenameLock());
    SignalsHeld held;
    FileIdentity now;
    if (m_expecting && (!IdentityOf(m_target, now) || now != m_expected))
      throw TargetChangedException(m_target.c_str());
    if (!::MoveFileExA(m_tempPath.c_str(), m_target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      Fail(::GetLastError(), m_target);
    }
    if (m_registered) ReleaseTemporary();
    m_registered = false;
    m_committed = true;
    if (m_whenCommitted) m_whenCommitted();
  }
}

}  // namespace lasload

#endif  // _WIN32
