// The file over bytes in memory (CFile::OpenBytes), alike on every platform.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/CFile.h"

bool CFile::OpenBytes(const void* data, std::uint64_t length, const char* path,
                      CFileException* error) {
  if (IsOpen()) {
    if (error) *error = CFileException(CFileException::genericException, -1, path);
    return false;
  }
  static const char kNoBytes = '\0';  // what an empty range points at: open all the same
  m_bytes.data = data ? static_cast<const char*>(data) : &kNoBytes;
  m_bytes.length = data ? length : 0;
  m_bytes.position = 0;
  m_strPath = path;
  return true;
}

std::uint64_t CFile::SeekBytes(std::int64_t offset, SeekPosition from) {
  const std::int64_t origin = from == begin     ? 0
                              : from == current ? static_cast<std::int64_t>(m_bytes.position)
                                                : static_cast<std::int64_t>(m_bytes.length);
  // Before the start, or past what an offset holds, as a file's seek refuses them.
  if (offset < 0 ? offset < -origin : offset > INT64_MAX - origin)
    throw CFileException(CFileException::badSeek, EINVAL, m_strPath);
  m_bytes.position = static_cast<std::uint64_t>(origin + offset);
  return m_bytes.position;
}

std::size_t CFile::ReadBytesAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (offset >= m_bytes.length) return 0;
  const std::uint64_t left = m_bytes.length - offset;
  const std::size_t n = left < count ? static_cast<std::size_t>(left) : count;
  if (n) std::memcpy(buffer, m_bytes.data + offset, n);
  return n;
}

std::size_t CFile::ReadBytes(void* buffer, std::size_t count) {
  const std::size_t n = ReadBytesAt(m_bytes.position, buffer, count);
  m_bytes.position += n;
  return n;
}

void CFile::ThrowNotWritable() const {
  throw CFileException(CFileException::accessDenied, -1, m_strPath);
}
