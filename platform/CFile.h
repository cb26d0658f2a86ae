// CFile: an open file, owned. Offsets and lengths are 64-bit.
//
// Open takes the platform's flag word: the access in the low four bits (modeRead 0, modeWrite 1,
// modeReadWrite 2), modeCreate (create, or empty an existing file unless modeNoTruncate is also
// given), modeNoTruncate; the sharing, inheritance and text/binary bits are accepted and ignored:
// files are always binary, since the readers count bytes (on Windows too, where the Win32 file
// API has no text mode). A failed Open returns false and fills the given exception record; every
// other failure throws CFileException, whose operating-system error is errno on POSIX and
// GetLastError() on Windows. The destructor closes an open file and never throws. Copying is not
// allowed; moving is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/CException.h"
#include "platform/CString.h"

class CFile {
 public:
  enum OpenFlags : unsigned int {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  CFile(const char* path, unsigned int flags);  // throws CFileException on failure
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  CFile(CFile&& other) noexcept;
  CFile& operator=(CFile&& other) noexcept;

  bool Open(const char* path, unsigned int flags, CFileException* error = nullptr);
  // Opens length bytes at data as a file for reading, named path in every message: no copy, so
  // the caller keeps them alive and unchanged until Close. Reads, reads at an offset and seeks
  // are those of a file holding the bytes; a write or SetLength throws accessDenied, a Flush does
  // nothing, and no mapping is made of it (CFileMap::Map returns false: the caller reads).
  bool OpenBytes(const void* data, std::uint64_t length, const char* path,
                 CFileException* error = nullptr);
  // The bytes of a file opened by OpenBytes; null for any other.
  const char* GetBytes() const { return m_bytes.data; }
#ifdef _WIN32
  bool IsOpen() const { return m_hFile != nullptr || m_bytes.data != nullptr; }
#else
  bool IsOpen() const { return m_fd >= 0 || m_bytes.data != nullptr; }
#endif
  void Close();  // throws CFileException when the close fails

  std::uint64_t GetLength() const;
  std::uint64_t GetPosition() const;
  // Moves the position by offset from the given origin and returns the new position. A
  // position past the end is allowed; one before the start throws (badSeek).
  std::uint64_t Seek(std::int64_t offset, SeekPosition from);
  void SeekToBegin() { Seek(0, begin); }
  std::uint64_t SeekToEnd() { return Seek(0, end); }
  // Reads up to count bytes; returns the number read (fewer only at the end of the file).
  // Reading a file opened for writing only, or writing one opened for reading only, throws
  // CFileException with cause accessDenied.
  std::size_t Read(void* buffer, std::size_t count);
  // Read at a given offset, which several threads may do at once on one file. The position is
  // left where it was on POSIX systems; on Windows it is past the bytes read.
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;
  // Writes all count bytes or throws.
  void Write(const void* buffer, std::size_t count);
  void SetLength(std::uint64_t length);
  void Flush();

  const CString& GetFilePath() const { return m_strPath; }
  // The name messages give the file: a copy read in place of another file names that one.
  void SetFilePath(const CString& path) { m_strPath = path; }

 private:
  friend class CFileMap;  // maps the open file through its handle
  [[noreturn]] void Throw(int osError) const;
  [[noreturn]] void ThrowTransfer(int osError) const;
  // The operations of a file opened by OpenBytes (platform/CFileBytes.cpp).
  std::uint64_t SeekBytes(std::int64_t offset, SeekPosition from);
  std::size_t ReadBytes(void* buffer, std::size_t count);
  std::size_t ReadBytesAt(std::uint64_t offset, void* buffer, std::size_t count) const;
  [[noreturn]] void ThrowNotWritable() const;
  struct Bytes {
    const char* data = nullptr;  // set while bytes are open
    std::uint64_t length = 0;
    std::uint64_t position = 0;
  };
  Bytes m_bytes;
#ifdef _WIN32
  void* m_hFile = nullptr;  // the Win32 file HANDLE; null while closed
#else
  int m_fd = -1;
#endif
  CString m_strPath;
};
