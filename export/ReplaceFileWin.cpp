#include "export/ReplaceFile.h"

// The Windows ReplaceFile: the same contract as ReplaceFile.cpp, with what differs there. A
// rename does not replace an existing file (MoveFileEx does, in one step on the same volume),
// paths may use either slash, new files take their folder's permissions, and failures carry
// Windows error numbers, as every CFileException does on Windows.
#ifdef _WIN32

#include "export/TemporaryFile.h"
#include "platform/CException.h"
#include "platform/WinApi.h"

// windows.h names one of its own functions ReplaceFile, through a macro.
#undef ReplaceFile

#include <io.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <sstream>

namespace lasload {

namespace {

[[noreturn]] void Fail(unsigned long osError, const std::string& path) {
  const long error = static_cast<long>(osError);
  throw CFileException(CFileException::OsErrorToCause(error), error, path.c_str());
}

// The Windows error behind a failed C runtime call, which the runtime keeps in _doserrno; a
// failure of the runtime's own (no system call failed) counts as a write fault.
unsigned long RuntimeError() { return _doserrno ? _doserrno : ERROR_WRITE_FAULT; }

}  // namespace

ReplaceFile::ReplaceFile(const std::string& target) : m_target(target) {
  const std::size_t slash = target.find_last_of("\\/");
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << dir << "." << base << "." << std::hex << (random() & 0xFFFFFF);
    DWORD error = 0;
    {
      SignalsHeld held;
      const HANDLE h = ::CreateFileA(name.str().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        m_tempPath = name.str();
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
    SignalsHeld held;
    if (!::MoveFileExA(m_tempPath.c_str(), m_target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      Fail(::GetLastError(), m_target);
    }
    if (m_registered) ReleaseTemporary();
    m_registered = false;
  }
  m_committed = true;
}

}  // namespace lasload

#endif  // _WIN32
