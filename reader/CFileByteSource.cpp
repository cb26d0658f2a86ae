/*
 * Feeds the buffered source from a CFile, taking the end as the point where the position reaches
 * the length read at construction.
 */
#include "reader/CFileByteSource.h"

CFileByteSource::CFileByteSource(CFile& file)
    : CBufferedByteSource(kBufferSize), m_pFile(&file), m_nLength(file.GetLength()) {}

// The members are declared in this order, so the file is open before m_pFile and m_nLength are
// taken from it.
CFileByteSource::CFileByteSource(const char* path)
    : CBufferedByteSource(kBufferSize),
      m_pOwnedFile(std::make_unique<CFile>(path, CFile::modeRead)),
      m_pFile(m_pOwnedFile.get()),
      m_nLength(m_pFile->GetLength()) {}

CFileByteSource::~CFileByteSource() = default;

void CFileByteSource::Reset() {
  CBufferedByteSource::Reset();
  m_pFile->SeekToBegin();
  m_nPosition = 0;
}

unsigned int CFileByteSource::Fill(char* buffer, unsigned int size) {
  if (IsEndOfFile()) return 0;
  const std::size_t got = m_pFile->Read(buffer, size);
  // Reading may start mid-file, so until a Reset the position stays unknown and IsEndOfFile asks
  // the file.
  if (m_nPosition != kUnknown) m_nPosition += got;
  return static_cast<unsigned int>(got);
}

// At or past the length: a position beyond the end has nothing to read either.
int CFileByteSource::IsEndOfFile() const {
  const std::uint64_t position = m_nPosition != kUnknown ? m_nPosition : m_pFile->GetPosition();
  return position >= m_nLength ? 1 : 0;
}
