#include "reader/CMappedByteSource.h"

#include "platform/CException.h"

CMappedByteSource::CMappedByteSource(const CFile& file, std::uint64_t offset, std::size_t length)
    : m_strPath(file.GetFilePath()) {
  m_map.Map(file, offset, length);
}

CMappedByteSource::~CMappedByteSource() = default;

void CMappedByteSource::ThrowIfFailed() const {
  if (m_map.HasFailed()) throw CFileException(CFileException::endOfFile, -1, m_strPath);
}

int CMappedByteSource::GetByte(char& out) {
  if (m_nCount >= m_map.GetLength()) {
    SetAtEnd(1);
    return 0;
  }
  out = m_map.GetData()[m_nCount++];
  return 1;
}
