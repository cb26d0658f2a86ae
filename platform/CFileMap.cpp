#include "platform/CFileMap.h"

// The POSIX mapping; CFileMapWin.cpp is the Windows one.
#ifndef _WIN32

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// The mappings the fault handler knows: a fixed table, so that the handler reads it without a
// lock or an allocation. A mapping that finds no free place is not made (the caller reads).
constexpr int kSlots = 64;
struct Slot {
  std::atomic<int> used{0};
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<int> failed{0};
};
Slot g_slots[kSlots];
std::atomic<std::uintptr_t> g_pageSize{4096};
// What Unmap may still leave mapped for the process's exit (CFileMap::LeaveToExit).
std::atomic<std::size_t> g_leaveToExit{0};

bool TakeFromLeave(std::size_t bytes) {
  std::size_t left = g_leaveToExit.load(std::memory_order_relaxed);
  while (left >= bytes) {
    if (g_leaveToExit.compare_exchange_weak(left, left - bytes, std::memory_order_relaxed))
      return true;
  }
  return false;
}

// The handler is installed at the first mapping and stays for the process's life: a library
// loaded into a host (Python, say) must not put back, at its last unmapping, a handler the host
// has since replaced. The handler it replaced, kept once here, is what a fault not ours goes to.
std::mutex g_handlerMutex;
std::atomic<bool> g_installed{false};
struct sigaction g_previous;

// The system call itself where there is one to make directly: it is safe in a signal handler,
// and a sanitizer that watches mmap does not take the new page for a write racing with readers.
bool MapZeros(void* page, std::size_t size) {
  const int protection = PROT_READ | PROT_WRITE;
  const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED;
#if defined(__linux__) && defined(SYS_mmap2)
  // 32-bit systems, whose SYS_mmap takes its arguments in a block.
  return ::syscall(SYS_mmap2, page, size, protection, flags, -1, 0L) != -1;
#elif defined(__linux__) && defined(SYS_mmap)
  return ::syscall(SYS_mmap, page, size, protection, flags, -1, 0L) != -1;
#else
  return ::mmap(page, size, protection, flags, -1, 0) != MAP_FAILED;
#endif
}

// What the system does with a signal that has no handler: a fault (si_code > 0) cannot be
// ignored, so SIG_IGN ends the process too unless the signal was sent.
void DefaultAction(int signal, const siginfo_t* info, bool ignored) {
  if (ignored && info->si_code <= 0) return;
  struct sigaction fallback;
  std::memset(&fallback, 0, sizeof fallback);
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Slot& slot : g_slots) {
    if (!slot.used.load(std::memory_order_acquire)) continue;
    if (address < slot.begin.load(std::memory_order_relaxed) ||
        address >= slot.end.load(std::memory_order_relaxed))
      continue;
    // A page of zeros over the one the file no longer has: the faulting read is retried and
    // reads 0. Another thread reading the page meanwhile reads the file's last bytes, zeros, or
    // faults and comes here too.
    const std::uintptr_t page = address & ~(g_pageSize.load(std::memory_order_relaxed) - 1);
    if (MapZeros(reinterpret_cast<void*>(page), g_pageSize.load(std::memory_order_relaxed))) {
      slot.failed.store(1, std::memory_order_release);
      return;
    }
    break;
  }
  // Not ours (or no page could be put there): what the previous handler would have done. It was
  // stored before ours was installed, and is never written again.
  const struct sigaction* previous =
      g_installed.load(std::memory_order_acquire) ? &g_previous : nullptr;
  if (previous && (previous->sa_flags & SA_SIGINFO)) {
    previous->sa_sigaction(signal, info, context);
  } else if (previous && previous->sa_handler != SIG_DFL && previous->sa_handler != SIG_IGN) {
    previous->sa_handler(signal);
  } else {
    DefaultAction(signal, info, previous && previous->sa_handler == SIG_IGN);
  }
}

bool IsOurs(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == OnBusError;
}

// Whether the handler is in place for a new mapping: installed now if this is the first, else
// still the one in place. One a host put in its stead after ours may not pass our faults on, so
// no mapping is made under it (the caller reads instead) and it is left as the host set it.
bool HandlerInPlace() {
  const std::lock_guard<std::mutex> lock(g_handlerMutex);
  struct sigaction current;
  if (::sigaction(SIGBUS, nullptr, &current) != 0) return false;
  if (g_installed.load(std::memory_order_relaxed)) return IsOurs(current);
  g_previous = current;
  g_installed.store(true, std::memory_order_release);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  if (::sigaction(SIGBUS, &action, nullptr) == 0) return true;
  g_installed.store(false, std::memory_order_relaxed);
  return false;
}

int TakeSlot(std::uintptr_t begin, std::uintptr_t end) {
  for (int k = 0; k < kSlots; ++k) {
    int free = 0;
    if (!g_slots[k].used.compare_exchange_strong(free, 2, std::memory_order_acquire)) continue;
    g_slots[k].begin.store(begin, std::memory_order_relaxed);
    g_slots[k].end.store(end, std::memory_order_relaxed);
    g_slots[k].failed.store(0, std::memory_order_relaxed);
    g_slots[k].used.store(1, std::memory_order_release);
    return k;
  }
  return -1;
}

}  // namespace

CFileMap::~CFileMap() { Unmap(); }

bool CFileMap::Map(const CFile& file, std::uint64_t offset, std::size_t length) {
  Unmap();
  struct stat status;
  if (length == 0 || file.m_fd < 0 || ::fstat(file.m_fd, &status) != 0 || !S_ISREG(status.st_mode))
    return false;
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return false;
  const std::uint64_t page = static_cast<std::uint64_t>(pageSize);
  g_pageSize.store(static_cast<std::uintptr_t>(page), std::memory_order_relaxed);
  const std::uint64_t start = offset / page * page;
  const std::size_t lead = static_cast<std::size_t>(offset - start);
  // Room for the byte past the range: a page of zeros after the file's pages.
  const std::size_t filePart = lead + length;
  if (filePart > SIZE_MAX - 2 * page) return false;
  const std::size_t mapped = (filePart + page - 1) / page * page + page;
  void* base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return false;
  if (::mmap(base, filePart, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, file.m_fd,
             static_cast<off_t>(start)) == MAP_FAILED) {
    ::munmap(base, mapped);
    return false;
  }
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(base);
  m_nSlot = TakeSlot(begin, begin + mapped);
  if (m_nSlot < 0 || !HandlerInPlace()) {
    if (m_nSlot >= 0) g_slots[m_nSlot].used.store(0, std::memory_order_release);
    m_nSlot = -1;
    ::munmap(base, mapped);
    return false;
  }
  m_pBase = base;
  m_nMapped = mapped;
  m_pData = static_cast<char*>(base) + lead;
  m_nLength = length;
  return true;
}

void CFileMap::Unmap() {
  if (!m_pData) return;
  g_slots[m_nSlot].used.store(0, std::memory_order_release);
  if (!TakeFromLeave(m_nMapped)) ::munmap(m_pBase, m_nMapped);
  m_pBase = nullptr;
  m_nMapped = 0;
  m_pData = nullptr;
  m_nLength = 0;
  m_nSlot = -1;
}

void CFileMap::Prefault(const char* p, std::size_t n) {
#ifdef MADV_POPULATE_READ
  // Linux 5.14 on; an older system refuses it, and the pass faults the pages in as before.
  const std::uintptr_t page = g_pageSize.load(std::memory_order_relaxed);
  const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(p) & ~(page - 1);
  const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(p) + n;
  if (n > 0) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_READ);
#else
  static_cast<void>(p);
  static_cast<void>(n);
#endif
}

void CFileMap::LeaveToExit(std::size_t bytes) {
  g_leaveToExit.store(bytes, std::memory_order_relaxed);
}

bool CFileMap::HasFailed() const {
  return m_nSlot >= 0 && g_slots[m_nSlot].failed.load(std::memory_order_acquire) != 0;
}

#endif
