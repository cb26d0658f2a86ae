// CFileByteSource: a byte source over a CFile, read through a 1024-byte buffer of its own.
//
// Reading starts at the file's current position (construction does not seek); Reset goes back
// to offset 0. The source either uses a file the caller keeps open (and leaves it open, at the
// position where reading stopped) or opens a path for reading itself and closes it when it goes.
// File errors throw CFileException.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/CFile.h"
#include "reader/CBufferedByteSource.h"

class CFileByteSource : public CBufferedByteSource {
 public:
  static constexpr unsigned int kBufferSize = 1024;

  // Reads the caller's open file; does not own it.
  explicit CFileByteSource(CFile& file);
  // Opens path for reading and owns the file; throws CFileException when it cannot be opened.
  explicit CFileByteSource(const char* path);
  ~CFileByteSource() override;

  // The buffered reset, then a seek of the file to offset 0.
  void Reset() override;
  // 0 at the end of the file, else what one read of up to size bytes delivers.
  unsigned int Fill(char* buffer, unsigned int size) override;
  // The file's position has reached the length taken at construction.
  int IsEndOfFile() const;

 private:
  std::unique_ptr<CFile> m_pOwnedFile;  // set when the source opened the file itself
  CFile* m_pFile;
  std::uint64_t m_nLength;
  // Where the source's own reads have left the file since Reset, so that the end is known without
  // asking the file; kUnknown before a Reset.
  static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
  std::uint64_t m_nPosition = kUnknown;
};
