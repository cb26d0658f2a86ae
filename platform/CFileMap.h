// CFileMap: a range of an open file mapped into memory, copy-on-write (what is written stays in
// this process), with one writable byte past the range, so that a scan can be ended with a NUL.
//
// Map returns false, with nothing mapped, where the file is not a regular file or the system
// will not map it (a network file system, no address space left); the caller reads instead.
// On POSIX systems a file shortened while mapped would raise SIGBUS at the first touch of a page
// past its new end: a handler, installed at the first mapping and never removed, maps a page of
// zeros there instead and marks the mapping failed (HasFailed), so the reader ends with a file
// error rather than a crash; faults outside our mappings go on to the handler it replaced. A host
// that puts its own handler in place afterwards keeps it: Map then maps nothing (the caller
// reads) until ours is back in place. On Windows a file with a mapped view cannot be shortened,
// so a mapping never fails there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/CFile.h"

class CFileMap {
 public:
  CFileMap() = default;
  ~CFileMap();
  CFileMap(const CFileMap&) = delete;
  CFileMap& operator=(const CFileMap&) = delete;

  // Maps length bytes (not 0) of file from offset; any earlier mapping is released first.
  bool Map(const CFile& file, std::uint64_t offset, std::size_t length);
  void Unmap();
  bool IsMapped() const { return m_pData != nullptr; }
  // The first byte of the range; GetData()[GetLength()] may be written.
  char* GetData() const { return m_pData; }
  std::size_t GetLength() const { return m_nLength; }
  // A page of the range could not be read since Map: it reads as zeros, not as the file.
  bool HasFailed() const;

  // Makes the pages of n bytes from p, inside a mapping, present ahead of a pass over them: one
  // call in place of a fault every few pages. Where the system cannot, the pass faults them in.
  static void Prefault(const char* p, std::size_t n);

  // For a process that exits as soon as its work is done: Unmap then leaves up to bytes of
  // mappings in all (0, the default: none) for the exit to release with the rest of the process,
  // which costs less than unmapping them one by one. Their pages are not touched again. POSIX
  // only: on Windows a view would keep its file from being replaced until the exit.
  static void LeaveToExit(std::size_t bytes);

 private:
  void* m_pBase = nullptr;  // where the mapping starts, at a page boundary
  std::size_t m_nMapped = 0;
  char* m_pData = nullptr;
  std::size_t m_nLength = 0;
  int m_nSlot = -1;  // the mapping's place among those the fault handler knows
};
