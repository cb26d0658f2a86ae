#include "platform/CFileMap.h"

// The Windows mapping, a copy-on-write view of the file; CFileMap.cpp is the POSIX one.
#ifdef _WIN32

#include <cstdint>

#include "platform/WinApi.h"

CFileMap::~CFileMap() { Unmap(); }

bool CFileMap::Map(const CFile& file, std::uint64_t offset, std::size_t length) {
  Unmap();
  HANDLE handle = static_cast<HANDLE>(file.m_hFile);
  if (length == 0 || !handle || ::GetFileType(handle) != FILE_TYPE_DISK) return false;
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(handle, &size)) return false;
  const std::uint64_t fileLength = static_cast<std::uint64_t>(size.QuadPart);
  if (offset > fileLength || length > fileLength - offset) return false;
  SYSTEM_INFO system;
  ::GetSystemInfo(&system);
  const std::uint64_t granularity = system.dwAllocationGranularity;
  const std::uint64_t page = system.dwPageSize;
  const std::uint64_t start = offset / granularity * granularity;
  const std::size_t lead = static_cast<std::size_t>(offset - start);
  // The byte past the range: the file's next byte, or past the file's end the rest of its last
  // page, which reads as zeros; a range that ends the file at a page boundary has neither.
  if (length > SIZE_MAX - lead - 1) return false;  // a view beyond the address space
  std::size_t view = lead + length;
  if (offset + length < fileLength) {
    ++view;
  } else if ((offset + length) % page == 0) {
    return false;
  }
  HANDLE mapping = ::CreateFileMappingW(handle, nullptr, PAGE_WRITECOPY, 0, 0, nullptr);
  if (!mapping) return false;
  void* base = ::MapViewOfFile(mapping, FILE_MAP_COPY, static_cast<DWORD>(start >> 32),
                               static_cast<DWORD>(start & 0xFFFFFFFFu), view);
  // The view keeps the mapping object alive.
  ::CloseHandle(mapping);
  if (!base) return false;
  m_pBase = base;
  m_nMapped = view;
  m_pData = static_cast<char*>(base) + lead;
  m_nLength = length;
  return true;
}

void CFileMap::Unmap() {
  if (!m_pData) return;
  ::UnmapViewOfFile(m_pBase);
  m_pBase = nullptr;
  m_nMapped = 0;
  m_pData = nullptr;
  m_nLength = 0;
}

bool CFileMap::HasFailed() const { return false; }

void CFileMap::Prefault(const char*, std::size_t) {}

void CFileMap::LeaveToExit(std::size_t) {}

#endif
