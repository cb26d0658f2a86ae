/*
 * Implements the file over a POSIX descriptor. Every length, position, seek, transfer and flush
 * call first looks at m_bytes.data and, when it is set, answers for the bytes in memory; a closed
 * file is then refused with EBADF before any system call. Open reports failure through its return
 * value and error record, while the other calls throw with the path attached. Read, Write and Seek
 * share the descriptor's one position, which ReadAt leaves alone.
 */
#include "platform/CFile.h"

// The POSIX file class; CFileWin.cpp is the Windows one.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

CFile::CFile(const char* path, unsigned int flags) {
  CFileException error;
  if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() {
  if (m_fd >= 0) ::close(m_fd);  // a destructor cannot report a failed close
}

// Exchanging m_bytes for an empty one leaves the source closed; a plain copy would keep its data
// pointer set and its IsOpen true.
CFile::CFile(CFile&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, Bytes{})),
      m_fd(other.m_fd),
      m_strPath(std::move(other.m_strPath)) {
  // Without this both destructors would close the same descriptor.
  other.m_fd = -1;
}

CFile& CFile::operator=(CFile&& other) noexcept {
  // A self-move would otherwise close the descriptor and then lose it.
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.m_fd;
    m_bytes = std::exchange(other.m_bytes, Bytes{});
    m_strPath = std::move(other.m_strPath);
    other.m_fd = -1;
  }
  return *this;
}

bool CFile::Open(const char* path, unsigned int flags, CFileException* error) {
  if (IsOpen()) {
    if (error) *error = CFileException(CFileException::genericException, -1, path);
    return false;
  }
  int oflags = O_BINARY | O_CLOEXEC;
  // The low four bits are one value, not separate flags, so 3 is refused. For example 0x1002 gives
  // 2 here, O_RDWR, and its modeCreate bit then adds O_CREAT and O_TRUNC.
  switch (flags & 0xF) {
    case modeRead:
      oflags |= O_RDONLY;
      break;
    case modeWrite:
      oflags |= O_WRONLY;
      break;
    case modeReadWrite:
      oflags |= O_RDWR;
      break;
    default:
      if (error) *error = CFileException(CFileException::genericException, EINVAL, path);
      return false;
  }
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
  }
  const int fd = ::open(path ? path : "", oflags, 0666);
  if (fd < 0) {
    // Saved at once, since building the exception may change errno.
    const int err = errno;
    if (error) *error = CFileException(CFileException::OsErrorToCause(err), err, path);
    return false;
  }
  struct stat st {};
  // A directory can be opened for reading without error, so it is turned away here rather than at
  // the first read.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (error) *error = CFileException(CFileException::accessDenied, EISDIR, path);
    return false;
  }
  // Members change only after the last check, so a failed Open leaves the object closed.
  m_fd = fd;
  m_strPath = path;
  return true;
}

void CFile::Close() {
  m_bytes = Bytes{};
  if (m_fd < 0) return;
  const int fd = m_fd;
  // Cleared before the close, so that when Throw leaves this function the destructor does not
  // close a number that may by then belong to another file.
  m_fd = -1;
  if (::close(fd) != 0) Throw(errno);
}

void CFile::Throw(int osError) const {
  throw CFileException(CFileException::OsErrorToCause(osError), osError, m_strPath);
}

void CFile::ThrowTransfer(int osError) const {
  // On a descriptor that is open, EBADF means its access mode forbids the transfer (a write to a
  // file opened for reading): the user is told access was denied, not that the handle is bad.
  if (osError == EBADF) throw CFileException(CFileException::accessDenied, osError, m_strPath);
  Throw(osError);
}

std::uint64_t CFile::GetLength() const {
  if (m_bytes.data) return m_bytes.length;
  if (m_fd < 0) Throw(EBADF);
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) Throw(errno);
  return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t CFile::GetPosition() const {
  if (m_bytes.data) return m_bytes.position;
  if (m_fd < 0) Throw(EBADF);
  const off_t p = ::lseek(m_fd, 0, SEEK_CUR);
  if (p < 0) Throw(errno);
  return static_cast<std::uint64_t>(p);
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
  if (m_bytes.data) return SeekBytes(offset, from);
  if (m_fd < 0) Throw(EBADF);
  const int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
  const off_t p = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (p < 0) {
    const int err = errno;
    // The origin passed is always a valid one, so EINVAL concerns the resulting position.
    throw CFileException(
        err == EINVAL ? CFileException::badSeek : CFileException::OsErrorToCause(err), err,
        m_strPath);
  }
  return static_cast<std::uint64_t>(p);
}

namespace {

// Calls read(out + total, left, total) until count bytes are in, the end is met (0) or it fails
// (-1 with errno set, other than EINTR, which is retried); returns the bytes read, or -1.
template <class ReadCall>
std::ptrdiff_t ReadFully(void* buffer, std::size_t count, const ReadCall& read) {
  std::size_t total = 0;
  char* out = static_cast<char*>(buffer);
  while (total < count) {
    // A short read is continued: with count 100 and 60 bytes returned, the next call asks for 40
    // at out + 60, and ReadAt from offset 1000 adds total to read at 1060.
    const ssize_t n = read(out + total, count - total, total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(total);
}

}  // namespace

std::size_t CFile::Read(void* buffer, std::size_t count) {
  if (m_bytes.data) return ReadBytes(buffer, count);
  if (m_fd < 0) Throw(EBADF);
  const std::ptrdiff_t got =
      ReadFully(buffer, count,
                [this](char* out, std::size_t n, std::size_t) { return ::read(m_fd, out, n); });
  if (got < 0) ThrowTransfer(errno);
  return static_cast<std::size_t>(got);
}

std::size_t CFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (m_bytes.data) return ReadBytesAt(offset, buffer, count);
  if (m_fd < 0) Throw(EBADF);
  const std::ptrdiff_t got =
      ReadFully(buffer, count, [this, offset](char* out, std::size_t n, std::size_t done) {
        return ::pread(m_fd, out, n, static_cast<off_t>(offset + done));
      });
  if (got < 0) ThrowTransfer(errno);
  return static_cast<std::size_t>(got);
}

void CFile::Write(const void* buffer, std::size_t count) {
  if (m_bytes.data) ThrowNotWritable();
  if (m_fd < 0) Throw(EBADF);
  std::size_t total = 0;
  const char* in = static_cast<const char*>(buffer);
  while (total < count) {
    const ssize_t n = ::write(m_fd, in + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowTransfer(errno);
    }
    // No progress without an error would loop forever, so it is reported as a full disk.
    if (n == 0) Throw(ENOSPC);
    total += static_cast<std::size_t>(n);
  }
}

void CFile::SetLength(std::uint64_t length) {
  if (m_bytes.data) ThrowNotWritable();
  if (m_fd < 0) Throw(EBADF);
  if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) Throw(errno);
}

void CFile::Flush() {
  if (m_bytes.data) return;  // nothing written, as on a file opened for reading
  if (m_fd < 0) Throw(EBADF);
  // EINVAL means the descriptor is of a kind that cannot be synchronised, such as a pipe, which is
  // not counted as a failure.
  if (::fsync(m_fd) != 0 && errno != EINVAL) Throw(errno);
}

#endif  // _WIN32
