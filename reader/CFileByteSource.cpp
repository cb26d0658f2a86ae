#include "reader/CFileByteSource.h"

CFileByteSource::CFileByteSource(CFile& file)
    : CBufferedByteSource(kBufferSize), m_pFile(&file), m_nLength(file.GetLength()) {}

CFileByteSource::CFileByteSource(const char* path)
    : CBufferedByteSource(kBufferSize),
      m_pOwnedFile(std::make_unique<CFile>(path, CFile::modeRead)),
      m_pFile(m_pOwnedFile.get()),
      m_nLength(m_pFile->GetLength()) {}

CFileByteSource::~CFileByteSource() = default;

void CFileByteSource::Reset() {
  CBufferedByteSource::Reset();
  m_pFile->SeekToBegin();
}

unsigned int CFileByteSource::Fill(char* buffer, unsigned int size) {
  if (IsEndOfFile()) return 0;
  return static_cast<unsigned int>(m_pFile->Read(buffer, size));
}

// At or past the length: a position beyond the end has nothing to read either.
int CFileByteSource::IsEndOfFile() const { return m_pFile->GetPosition() >= m_nLength ? 1 : 0; }
