// CMappedByteSource: a byte source over a range of a file mapped into memory (platform/CFileMap.h)
// whose bytes are also there all at once, for a reader that scans a whole section in place of
// reading it into a buffer of its own.
//
// Whether the range could be mapped is IsMapped(); where it could not (not a regular file, a
// file system that does not map) the caller reads the file instead. A file shortened while
// mapped reads as zeros past its new end, or, where a scan stopped at the first of those zeros,
// is shorter than the range: HasFailed tells either, and ThrowIfFailed then throws CFileException
// (endOfFile), as a read that came short would.
#pragma once

#include <cstdint>

#include "platform/CFileMap.h"
#include "reader/CByteSource.h"

class CMappedByteSource : public CByteSource {
 public:
  CMappedByteSource(const CFile& file, std::uint64_t offset, std::size_t length);
  ~CMappedByteSource() override;

  bool IsMapped() const { return m_map.IsMapped(); }
  // The range's first byte; GetData()[GetLength()] may be written (a NUL that ends a scan).
  char* GetData() const { return m_map.GetData(); }
  std::size_t GetLength() const { return m_map.GetLength(); }
  bool HasFailed() const;
  void ThrowIfFailed() const;

  int GetByte(char& out) override;

 private:
  CFileMap m_map;
  const CFile& m_file;
  std::uint64_t m_nEnd;  // where the range ends in the file
};
