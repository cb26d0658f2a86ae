/*
 * Hands out bytes one at a time from a buffer, calling the derived class's Fill only once the
 * buffered ones are used up.
 */
#include "reader/CBufferedByteSource.h"

CBufferedByteSource::CBufferedByteSource(unsigned int size)
    : m_nBufferSize(size),
      m_bOwnsBuffer(1),
      m_pBuffer(nullptr),
      m_pOwnedBuffer(std::make_unique<char[]>(size)) {
  m_pBuffer = m_pOwnedBuffer.get();
}

// A null buffer gets size 0, which caps whatever Fill claims at 0, so GetByte reports the end
// without touching the pointer.
CBufferedByteSource::CBufferedByteSource(char* buffer, unsigned int size)
    : m_nBufferSize(buffer ? size : 0), m_bOwnsBuffer(0), m_pBuffer(buffer) {}

CBufferedByteSource::~CBufferedByteSource() = default;

int CBufferedByteSource::GetByte(char& out) {
  if (m_nPos >= m_nFilled) {
    const unsigned int filled = Fill(m_pBuffer, m_nBufferSize);
    m_nFilled = filled < m_nBufferSize ? filled : m_nBufferSize;
    m_nPos = 0;
  }
  if (m_nPos < m_nFilled) {
    out = m_pBuffer[m_nPos++];
    ++m_nCount;
    return 1;
  }
  SetAtEnd(1);
  return 0;
}

void CBufferedByteSource::Reset() {
  CByteSource::Reset();
  m_nPos = 0;
  m_nFilled = 0;
}
