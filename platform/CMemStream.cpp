/*
 * Reads bytes and lines from memory the caller owns, and builds output text by appending to a
 * string. The input side keeps one cursor, m_nPos, which get and both getline forms advance and
 * which stays at or below m_nSize. The copying getline is a thin layer over the pointer form,
 * where the delimiter search and the flag changes happen. Numbers are formatted in a small stack
 * buffer and then appended.
 */
#include "platform/CMemStream.h"

#include <cstdio>
#include <cstring>

CMemInStream::CMemInStream(const char* data, std::size_t size) : m_pData(data), m_nSize(size) {
  if (!m_pData) {
    m_nSize = 0;
  } else if (const void* nul = std::memchr(m_pData, '\0', m_nSize)) {
    m_nSize = static_cast<std::size_t>(static_cast<const char*>(nul) - m_pData);
  }
}

CMemInStream::CMemInStream(const char* text)
    : m_pData(text), m_nSize(text ? std::strlen(text) : 0) {}

int CMemInStream::get() {
  if (m_nPos >= m_nSize) {
    m_bEof = m_bFail = true;
    return -1;
  }
  // The cast keeps bytes from 0x80 up positive: 0xFF returns 255 and cannot be mistaken for the -1
  // that marks the end.
  return static_cast<unsigned char>(m_pData[m_nPos++]);
}

int CMemInStream::peek() {
  if (m_nPos >= m_nSize) {
    m_bEof = true;
    return -1;
  }
  return static_cast<unsigned char>(m_pData[m_nPos]);
}

std::size_t CMemInStream::getline(char* buffer, std::size_t bufSize, char delimiter) {
  // With no room even for the NUL, bufSize - 1 would wrap to a huge limit, so nothing is read or
  // written.
  if (bufSize == 0) return 0;
  const char* line = nullptr;
  const std::size_t n = getline(line, bufSize - 1, delimiter);
  // A stream over null data gives a null line, which memcpy must not receive even for zero bytes.
  if (n) std::memcpy(buffer, line, n);
  buffer[n] = '\0';
  return n;
}

std::size_t CMemInStream::getline(const char*& line, std::size_t maxChars, char delimiter) {
  line = m_pData + m_nPos;
  if (m_nPos >= m_nSize) {
    m_bEof = m_bFail = true;
    return 0;
  }
  const std::size_t left = m_nSize - m_nPos;
  // A delimiter just past the limit is not seen. With "abc\n" and maxChars 3, this call returns 3
  // characters and the next returns an empty line.
  const std::size_t span = left < maxChars ? left : maxChars;
  const void* hit = std::memchr(line, delimiter, span);
  std::size_t n;
  if (hit) {
    n = static_cast<std::size_t>(static_cast<const char*>(hit) - line);
    m_nPos += n + 1;
  } else if (left > maxChars) {
    n = maxChars;
    m_nPos += n;
  } else {
    n = left;
    m_nPos += n;
    // The last line has no delimiter: end of file is set but not failure, so a caller testing
    // fail() still accepts the line.
    m_bEof = true;
  }
  return n;
}

CMemOutStream& CMemOutStream::operator<<(const char* text) {
  if (text) m_s.append(text);
  return *this;
}

// Each conversion gets its own literal format so that the compiler checks it.
#define LASLOAD_APPEND(fmt, value)                                                                 \
  do {                                                                                             \
    char buffer[64];                                                                               \
    const int n = std::snprintf(buffer, sizeof buffer, fmt, value);                                \
    if (n > 0)                                                                                     \
      m_s.append(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) \
                                                                     : sizeof buffer - 1);         \
  } while (0)

CMemOutStream& CMemOutStream::operator<<(int v) {
  LASLOAD_APPEND("%d", v);
  return *this;
}
CMemOutStream& CMemOutStream::operator<<(unsigned int v) {
  LASLOAD_APPEND("%u", v);
  return *this;
}
CMemOutStream& CMemOutStream::operator<<(long v) {
  LASLOAD_APPEND("%ld", v);
  return *this;
}
CMemOutStream& CMemOutStream::operator<<(unsigned long v) {
  LASLOAD_APPEND("%lu", v);
  return *this;
}
CMemOutStream& CMemOutStream::operator<<(long long v) {
  LASLOAD_APPEND("%lld", v);
  return *this;
}
CMemOutStream& CMemOutStream::operator<<(unsigned long long v) {
  LASLOAD_APPEND("%llu", v);
  return *this;
}
CMemOutStream& CMemOutStream::operator<<(double v) {
  LASLOAD_APPEND("%g", v);
  return *this;
}

#undef LASLOAD_APPEND
