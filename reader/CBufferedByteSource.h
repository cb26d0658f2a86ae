// CBufferedByteSource: a byte source that delivers bytes from a buffer and refills it through
// Fill when it runs dry. The end is the first Fill that delivers nothing.
//
// The buffer is either allocated (and released) by the source, or the caller's, which must
// outlive the source. A Fill that claims more bytes than the buffer holds is taken as a full
// buffer, so a faulty Fill never makes the source read past it.
#pragma once

#include <memory>

#include "reader/CByteSource.h"

class CBufferedByteSource : public CByteSource {
 public:
  // Allocates and owns a buffer of size bytes.
  explicit CBufferedByteSource(unsigned int size);
  // Uses the caller's buffer of size bytes; does not own it.
  CBufferedByteSource(char* buffer, unsigned int size);
  ~CBufferedByteSource() override;

  int GetByte(char& out) override;
  // The base reset, and the buffer is taken as empty.
  void Reset() override;
  // Puts up to size bytes into buffer and returns how many; 0 means the end.
  virtual unsigned int Fill(char* buffer, unsigned int size) = 0;

 protected:
  unsigned int m_nBufferSize;
  int m_bOwnsBuffer;
  char* m_pBuffer;
  unsigned int m_nPos = 0;     // next byte to deliver
  unsigned int m_nFilled = 0;  // valid bytes in the buffer

 private:
  std::unique_ptr<char[]> m_pOwnedBuffer;
};
