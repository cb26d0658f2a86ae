/*
 * Restarts the shared count and end flag; a mapped source rewinds by this alone.
 */
#include "reader/CByteSource.h"

CByteSource::~CByteSource() = default;

void CByteSource::Reset() {
  m_nCount = 0;
  m_bAtEnd = 0;
}
