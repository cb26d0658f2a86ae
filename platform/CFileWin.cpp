#include "platform/CFile.h"

// The Windows file class, over the Win32 file API: 64-bit offsets, no text mode, and the
// system's own error numbers (GetLastError) in every CFileException. CFile.cpp is the POSIX one;
// both keep the same contract, so a caller sees the same causes on either.
#ifdef _WIN32

#include <string>
#include <utility>

#include "platform/WinApi.h"

namespace {

HANDLE ToHandle(void* h) { return static_cast<HANDLE>(h); }

int LastError() { return static_cast<int>(::GetLastError()); }

// ReadFile and WriteFile take a 32-bit count; larger requests go in pieces of this size.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

// Windows answers ERROR_PATH_NOT_FOUND both for a missing folder and for a path that runs
// through a file; POSIX tells them apart (ENOENT, ENOTDIR), and so does the cause here: the
// nearest existing parent decides.
bool RunsThroughAFile(std::string path) {
  for (;;) {
    const std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos || cut == 0) return false;
    path.erase(cut);
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }
}

}  // namespace

CFile::CFile(const char* path, unsigned int flags) {
  CFileException error;
  if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() {
  if (m_hFile) ::CloseHandle(ToHandle(m_hFile));  // a destructor cannot report a failed close
}

CFile::CFile(CFile&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, Bytes{})),
      m_hFile(other.m_hFile),
      m_strPath(std::move(other.m_strPath)) {
  other.m_hFile = nullptr;
}

CFile& CFile::operator=(CFile&& other) noexcept {
  if (this != &other) {
    if (m_hFile) ::CloseHandle(ToHandle(m_hFile));
    m_hFile = other.m_hFile;
    m_bytes = std::exchange(other.m_bytes, Bytes{});
    m_strPath = std::move(other.m_strPath);
    other.m_hFile = nullptr;
  }
  return *this;
}

bool CFile::Open(const char* path, unsigned int flags, CFileException* error) {
  if (IsOpen()) {
    if (error) *error = CFileException(CFileException::genericException, -1, path);
    return false;
  }
  DWORD access = 0;
  switch (flags & 0xF) {
    case modeRead:
      access = GENERIC_READ;
      break;
    case modeWrite:
      access = GENERIC_WRITE;
      break;
    case modeReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    default:
      if (error)
        *error = CFileException(CFileException::genericException, ERROR_INVALID_PARAMETER, path);
      return false;
  }
  DWORD disposition = OPEN_EXISTING;
  if (flags & modeCreate) disposition = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  // The sharing bits are ignored here as on POSIX: others may read, write, rename or delete the
  // file while it is open, so a host sees the same behaviour on both.
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  SECURITY_ATTRIBUTES security{};
  security.nLength = sizeof security;
  security.bInheritHandle = FALSE;  // as O_CLOEXEC: child processes never inherit the file
  const HANDLE h = ::CreateFileA(path ? path : "", access, share, &security, disposition,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // A folder fails here with ERROR_ACCESS_DENIED, the cause POSIX gives it too.
    const int err = LastError();
    int cause = CFileException::OsErrorToCause(err);
    if (err == ERROR_PATH_NOT_FOUND && path && RunsThroughAFile(path))
      cause = CFileException::badPath;
    if (error) *error = CFileException(cause, err, path);
    return false;
  }
  m_hFile = h;
  m_strPath = path;
  return true;
}

void CFile::Close() {
  m_bytes = Bytes{};
  if (!m_hFile) return;
  const HANDLE h = ToHandle(m_hFile);
  m_hFile = nullptr;
  if (!::CloseHandle(h)) Throw(LastError());
}

void CFile::Throw(int osError) const {
  throw CFileException(CFileException::OsErrorToCause(osError), osError, m_strPath);
}

std::uint64_t CFile::GetLength() const {
  if (m_bytes.data) return m_bytes.length;
  if (!m_hFile) Throw(ERROR_INVALID_HANDLE);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(ToHandle(m_hFile), &size)) Throw(LastError());
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::uint64_t CFile::GetPosition() const {
  if (m_bytes.data) return m_bytes.position;
  if (!m_hFile) Throw(ERROR_INVALID_HANDLE);
  LARGE_INTEGER zero{};
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(ToHandle(m_hFile), zero, &position, FILE_CURRENT)) Throw(LastError());
  return static_cast<std::uint64_t>(position.QuadPart);
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
  if (m_bytes.data) return SeekBytes(offset, from);
  if (!m_hFile) Throw(ERROR_INVALID_HANDLE);
  const DWORD method = from == begin ? FILE_BEGIN : (from == current ? FILE_CURRENT : FILE_END);
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  // A position before the start fails with ERROR_NEGATIVE_SEEK, which maps to badSeek.
  if (!::SetFilePointerEx(ToHandle(m_hFile), distance, &position, method)) Throw(LastError());
  return static_cast<std::uint64_t>(position.QuadPart);
}

std::size_t CFile::Read(void* buffer, std::size_t count) {
  if (m_bytes.data) return ReadBytes(buffer, count);
  if (!m_hFile) Throw(ERROR_INVALID_HANDLE);
  std::size_t total = 0;
  char* out = static_cast<char*>(buffer);
  while (total < count) {
    const std::size_t want = count - total < kMaxChunk ? count - total : kMaxChunk;
    DWORD got = 0;
    if (!::ReadFile(ToHandle(m_hFile), out + total, static_cast<DWORD>(want), &got, nullptr)) {
      Throw(LastError());
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

std::size_t CFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (m_bytes.data) return ReadBytesAt(offset, buffer, count);
  if (!m_hFile) Throw(ERROR_INVALID_HANDLE);
  std::size_t total = 0;
  char* out = static_cast<char*>(buffer);
  while (total < count) {
    const std::size_t want = count - total < kMaxChunk ? count - total : kMaxChunk;
    const std::uint64_t at = offset + total;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!::ReadFile(ToHandle(m_hFile), out + total, static_cast<DWORD>(want), &got, &where)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      Throw(static_cast<int>(error));
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

void CFile::Write(const void* buffer, std::size_t count) {
  if (m_bytes.data) ThrowNotWritable();
  if (!m_hFile) Throw(ERROR_INVALID_HANDLE);
  std::size_t total = 0;
  const char* in = static_cast<const char*>(buffer);
  while (total < count) {
    const std::size_t want = count - total < kMaxChunk ? count - total : kMaxChunk;
    DWORD put = 0;
    if (!::WriteFile(ToHandle(m_hFile), in + total, static_cast<DWORD>(want), &put, nullptr)) {
      Throw(LastError());
    }
    if (put == 0) Throw(ERROR_DISK_FULL);
    total += put;
  }
}

void CFile::SetLength(std::uint64_t length) {
  // SetEndOfFile cuts at the current position; the position is put back afterwards, so that
  // this changes only the length, as ftruncate does.
  if (m_bytes.data) ThrowNotWritable();
  const std::uint64_t position = GetPosition();
  Seek(static_cast<std::int64_t>(length), begin);
  if (!::SetEndOfFile(ToHandle(m_hFile))) {
    const int err = LastError();
    Seek(static_cast<std::int64_t>(position), begin);
    Throw(err);
  }
  Seek(static_cast<std::int64_t>(position), begin);
}

void CFile::Flush() {
  if (m_bytes.data) return;  // nothing written, as on a file opened for reading
  if (!m_hFile) Throw(ERROR_INVALID_HANDLE);
  if (!::FlushFileBuffers(ToHandle(m_hFile))) {
    // A handle without write access has nothing to flush (POSIX fsync succeeds there), and a
    // device that cannot be flushed answers as fsync's EINVAL does.
    const int err = LastError();
    if (err != ERROR_ACCESS_DENIED && err != ERROR_INVALID_FUNCTION) Throw(err);
  }
}

#endif  // _WIN32
