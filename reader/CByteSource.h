// CByteSource: a sequential source of bytes that counts what it has delivered.
//
// The count is 64-bit so that offsets found by scanning a file over 4 GB do not wrap. Once
// GetByte has returned 0 the source reports its end (IsAtEnd) until Reset. A source is used by
// one thread at a time and cannot be copied.
#pragma once

#include <cstdint>

class CByteSource {
 public:
  CByteSource() = default;
  virtual ~CByteSource();
  CByteSource(const CByteSource&) = delete;
  CByteSource& operator=(const CByteSource&) = delete;

  // Stores the next byte in out and returns 1, or returns 0 at the end (out untouched).
  virtual int GetByte(char& out) = 0;
  virtual int IsAtEnd() const { return m_bAtEnd; }
  // Bytes delivered since construction or the last Reset.
  virtual std::uint64_t GetCount() const { return m_nCount; }
  // Count and end flag back to 0.
  virtual void Reset();

 protected:
  void SetAtEnd(int flag) { m_bAtEnd = flag; }

  std::uint64_t m_nCount = 0;
  int m_bAtEnd = 0;
};
