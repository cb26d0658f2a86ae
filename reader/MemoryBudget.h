// The memory a load may still take, and the file error a load ends with when it would need more.
//
// Before a reader makes a large allocation (a header or data section read whole, the sample
// buffers, a decoded text) it asks EnsureMemoryFor with the bytes it is about to take; when the
// machine (or the process's address-space or data limit) has less, the load ends with a
// CMemoryShortfall, a CFileException whose message gives both sizes, instead of being killed by
// the kernel. The same error replaces a std::bad_alloc of such an allocation (WithMemoryFor).
//
// What is available is read on Linux (MemAvailable of /proc/meminfo, less what RLIMIT_AS and
// RLIMIT_DATA leave); elsewhere it is unknown and only the allocations themselves can fail.
// A load runs inside a ScopedMemoryBudget: its figure is read once, before the load starts any
// thread, and each later check is answered from it less what the load holds by its own count, so
// that the same load under the same limit ends the same way, whatever its threads (or any other)
// hold at the moment of a check. A request of at most kSmallRequest bytes is granted without
// reading the machine. A test may put a figure of its own in place of the machine's, for the
// calling thread.
#pragma once

#include <cstdint>
#include <new>
#include <optional>

#include "platform/CException.h"
#include "platform/CString.h"

// The bytes this process may still allocate; none when the platform does not tell. Within a
// budget, its figure less what the load holds.
std::optional<std::uint64_t> AvailableMemory();

// A request of at most this is granted without reading the machine, which costs more than such an
// allocation; should one fail, its std::bad_alloc still ends the load as a shortfall.
constexpr std::uint64_t kSmallRequest = std::uint64_t{1} << 20;

// One load's budget on the calling thread, while it lives: the figure is read when a check first
// needs it (the test's figure at once), and what the load holds is counted by HoldMemory and
// ThreadsWithinMemory. A budget made while another lives on the thread is part of that one.
class ScopedMemoryBudget {
 public:
  ScopedMemoryBudget();
  ~ScopedMemoryBudget();
  ScopedMemoryBudget(const ScopedMemoryBudget&) = delete;
  ScopedMemoryBudget& operator=(const ScopedMemoryBudget&) = delete;

 private:
  bool m_bOwner;
};

// Within a budget: the load now holds bytes more, which later checks no longer find available.
// Outside one, nothing.
void HoldMemory(std::uint64_t bytes);

// Of threads asked for, how many (at least 1) the memory available holds the stacks and allocator
// arenas of, with reserve bytes left that the load will need besides; within a budget, those
// threads' memory is then held by the load (a library keeps a thread's stack and arena once it
// has ended).
int ThreadsWithinMemory(int threads, std::uint64_t reserve);

// How many times the machine's figure has been read in this process (for tests and benchmarks).
std::uint64_t MemoryProbeCount();

// While it lives, AvailableMemory on this thread returns available (none: unknown) instead of
// the machine's figure.
class ScopedAvailableMemory {
 public:
  explicit ScopedAvailableMemory(std::optional<std::uint64_t> available);
  ~ScopedAvailableMemory();
  ScopedAvailableMemory(const ScopedAvailableMemory&) = delete;
  ScopedAvailableMemory& operator=(const ScopedAvailableMemory&) = delete;

 private:
  bool m_bHadOverride;
  std::optional<std::uint64_t> m_previous;
};

// "not enough memory to read <what>: it needs 8.0 GiB and 2.1 GiB are available", after the
// file's name when there is one. Cause genericException; the OS error ENOMEM where there is one.
class CMemoryShortfall : public CFileException {
 public:
  CMemoryShortfall(const char* what, std::uint64_t needed, std::optional<std::uint64_t> available,
                   const char* fileName);
  int GetErrorMessage(char* buffer, unsigned int max,
                      unsigned int* helpContext = nullptr) const override;

  std::uint64_t m_ulNeeded;
  std::optional<std::uint64_t> m_available;  // none: unknown (the allocation itself failed)
  CString m_strWhat;
};

// A size as people read it: "512 bytes", "3.4 KiB", "8.0 GiB".
CString FormatByteSize(std::uint64_t bytes);

// Whether bytes fit what is available (unknown: they do; a request of at most kSmallRequest,
// unless a test's figure is in place, fits without reading the machine).
bool FitsMemory(std::uint64_t bytes);

// Throws CMemoryShortfall when bytes exceed what is available (nothing when that is unknown; a
// request of at most kSmallRequest, unless a test's figure is in place, is granted at once).
void EnsureMemoryFor(std::uint64_t bytes, const char* what, const CString& fileName);

// EnsureMemoryFor, then allocate(); a std::bad_alloc from it becomes the CMemoryShortfall.
template <class Allocate>
auto WithMemoryFor(std::uint64_t bytes, const char* what, const CString& fileName,
                   Allocate&& allocate) -> decltype(allocate()) {
  EnsureMemoryFor(bytes, what, fileName);
  try {
    return allocate();
  } catch (const std::bad_alloc&) {
    throw CMemoryShortfall(what, bytes, AvailableMemory(), fileName.c_str());
  }
}
