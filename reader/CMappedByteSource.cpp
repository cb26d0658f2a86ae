/*
 * Serves a mapped file range byte by byte, with the delivered count doubling as the read index.
 */
#include "reader/CMappedByteSource.h"

#include "platform/CException.h"

CMappedByteSource::CMappedByteSource(const CFile& file, std::uint64_t offset, std::size_t length)
    : m_file(file), m_nEnd(offset + length) {
  m_map.Map(file, offset, length);
}

CMappedByteSource::~CMappedByteSource() = default;

bool CMappedByteSource::HasFailed() const {
  // With offset 100 and length 50, a file now under 150 bytes counts as failed even if the mapping
  // reports nothing.
  return m_map.HasFailed() || m_file.GetLength() < m_nEnd;
}

void CMappedByteSource::ThrowIfFailed() const {
  if (HasFailed()) throw CFileException(CFileException::endOfFile, -1, m_file.GetFilePath());
}

int CMappedByteSource::GetByte(char& out) {
  if (m_nCount >= m_map.GetLength()) {
    SetAtEnd(1);
    return 0;
  }
  out = m_map.GetData()[m_nCount++];
  return 1;
}
