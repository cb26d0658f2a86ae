// In-memory text streams: CMemInStream reads lines from bytes the caller keeps alive (it does
// not copy them); CMemOutStream collects text in a growable buffer.
//
// CMemInStream ends at its size or before the first NUL byte, whichever comes first. Its
// getline stores characters until a line feed (consumed, not stored), until bufSize - 1
// characters are stored (the rest of the line stays for the next call; no failure is set, unlike
// the standard stream), or until the end, which sets the end-of-file state. Lines are found with
// memchr.
//
// CMemOutStream formats numbers as a standard stream does by default: integers in decimal,
// floating point in the general notation with six significant digits ("%g").
#pragma once

#include <cstddef>
#include <string>

#include "platform/CString.h"

class CMemInStream {
 public:
  CMemInStream(const char* data, std::size_t size);
  explicit CMemInStream(const char* text);
  // Over size bytes that the caller knows hold no NUL: no search for one.
  struct NoNul {};
  CMemInStream(const char* data, std::size_t size, NoNul)
      : m_pData(data), m_nSize(data ? size : 0) {}

  bool eof() const { return m_bEof; }
  bool fail() const { return m_bFail; }
  bool good() const { return !m_bEof && !m_bFail; }

  // The next byte, or -1 at the end (which sets the end-of-file and failure states).
  int get();
  // The next byte without consuming it, or -1 at the end (which sets the end-of-file state).
  int peek();
  // See above; returns the number of characters stored. Reading at the end stores nothing and
  // sets the end-of-file and failure states.
  std::size_t getline(char* buffer, std::size_t bufSize, char delimiter = '\n');
  // getline(buffer, maxChars + 1, delimiter) without the copy: line is set to the first
  // character read, inside the stream's bytes (not NUL-terminated), and the count is returned.
  std::size_t getline(const char*& line, std::size_t maxChars, char delimiter = '\n');

  std::size_t tellg() const { return m_nPos; }
  // Moves to pos (at most the size) and clears the end-of-file and failure states, for a caller
  // that has read lines from data() itself.
  void seekg(std::size_t pos) {
    m_nPos = pos < m_nSize ? pos : m_nSize;
    m_bEof = m_bFail = false;
  }
  std::size_t size() const { return m_nSize; }
  const char* data() const { return m_pData; }

 private:
  const char* m_pData;
  std::size_t m_nSize;
  std::size_t m_nPos = 0;
  bool m_bEof = false;
  bool m_bFail = false;
};

class CMemOutStream {
 public:
  CMemOutStream& operator<<(const char* text);
  CMemOutStream& operator<<(const CString& text) { return *this << text.c_str(); }
  CMemOutStream& operator<<(char ch) {
    m_s.push_back(ch);
    return *this;
  }
  CMemOutStream& operator<<(int v);
  CMemOutStream& operator<<(unsigned int v);
  CMemOutStream& operator<<(long v);
  CMemOutStream& operator<<(unsigned long v);
  CMemOutStream& operator<<(long long v);
  CMemOutStream& operator<<(unsigned long long v);
  CMemOutStream& operator<<(float v) { return *this << static_cast<double>(v); }
  CMemOutStream& operator<<(double v);
  void Write(const char* data, std::size_t size) { m_s.append(data, size); }

  const char* data() const { return m_s.data(); }
  std::size_t size() const { return m_s.size(); }
  const std::string& str() const { return m_s; }
  void clear() { m_s.clear(); }

 private:
  std::string m_s;
};
