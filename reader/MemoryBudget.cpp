#include "reader/MemoryBudget.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// A test's figure for this thread, set by ScopedAvailableMemory.
thread_local bool t_bOverride = false;
thread_local std::optional<std::uint64_t> t_override;

#if defined(__linux__)
// A field of /proc/meminfo in bytes ("MemAvailable:  123 kB").
std::optional<std::uint64_t> MemInfoField(const char* name) {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (!file) return std::nullopt;
  std::optional<std::uint64_t> found;
  char line[256];
  const std::size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, file)) {
    if (std::strncmp(line, name, length) != 0 || line[length] != ':') continue;
    unsigned long long kib = 0;
    if (std::sscanf(line + length + 1, "%llu", &kib) == 1) found = kib * 1024;
    break;
  }
  std::fclose(file);
  return found;
}

// The process's virtual size and data size in bytes, from /proc/self/statm.
bool ProcessSizes(std::uint64_t& virtualSize, std::uint64_t& dataSize) {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return false;
  unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
  const int got = std::fscanf(file, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared,
                              &text, &lib, &data);
  std::fclose(file);
  if (got != 6) return false;
  const long page = sysconf(_SC_PAGESIZE);
  const std::uint64_t pageSize = page > 0 ? static_cast<std::uint64_t>(page) : 4096;
  virtualSize = size * pageSize;
  dataSize = data * pageSize;
  return true;
}

// What a limit leaves above what the process uses already (the limit itself when unset).
void LeftByLimit(int resource, std::uint64_t used, std::optional<std::uint64_t>& available) {
  struct rlimit limit {};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  const std::uint64_t cap = static_cast<std::uint64_t>(limit.rlim_cur);
  const std::uint64_t left = cap > used ? cap - used : 0;
  if (!available || left < *available) available = left;
}
#endif

std::atomic<std::uint64_t> g_probes{0};

// The machine's figure, read now.
std::optional<std::uint64_t> ProbeMachine() {
  ++g_probes;
#if defined(__linux__)
  std::optional<std::uint64_t> available = MemInfoField("MemAvailable");
  std::uint64_t virtualSize = 0;
  std::uint64_t dataSize = 0;
  if (ProcessSizes(virtualSize, dataSize)) {
    LeftByLimit(RLIMIT_AS, virtualSize, available);
    LeftByLimit(RLIMIT_DATA, dataSize, available);
  }
  return available;
#else
  return std::nullopt;
#endif
}

// The last figure read and when, shared by the threads: reading /proc costs more than the small
// allocations a load asks about, so EnsureMemoryFor answers those from a recent figure.
struct CachedProbe {
  std::mutex mutex;
  bool valid = false;
  std::chrono::steady_clock::time_point at;
  std::optional<std::uint64_t> available;
};

CachedProbe& Cache() {
  static CachedProbe cache;
  return cache;
}

// How old a figure may be, and how small a request against it, for the figure to be used: other
// work can take memory in the meantime, but not fifteen sixteenths of what was free within a
// second; a request larger than that share is asked of the machine afresh.
constexpr std::chrono::milliseconds kProbeAge{1000};
constexpr std::uint64_t kProbeShare = 16;

std::optional<std::uint64_t> RecentAvailable() {
  CachedProbe& cache = Cache();
  const auto now = std::chrono::steady_clock::now();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  if (!cache.valid || now - cache.at >= kProbeAge) {
    cache.available = ProbeMachine();
    cache.at = now;
    cache.valid = true;
  }
  return cache.available;
}

}  // namespace

std::optional<std::uint64_t> AvailableMemory() {
  if (t_bOverride) return t_override;
  std::optional<std::uint64_t> available = ProbeMachine();
  CachedProbe& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  cache.available = available;
  cache.at = std::chrono::steady_clock::now();
  cache.valid = true;
  return available;
}

std::uint64_t MemoryProbeCount() { return g_probes.load(); }

ScopedAvailableMemory::ScopedAvailableMemory(std::optional<std::uint64_t> available)
    : m_bHadOverride(t_bOverride), m_previous(t_override) {
  t_bOverride = true;
  t_override = available;
}

ScopedAvailableMemory::~ScopedAvailableMemory() {
  t_bOverride = m_bHadOverride;
  t_override = m_previous;
}

CMemoryShortfall::CMemoryShortfall(const char* what, std::uint64_t needed,
                                   std::optional<std::uint64_t> available, const char* fileName)
    : CFileException(genericException,
#ifdef ENOMEM
                     ENOMEM,
#else
                     -1,
#endif
                     fileName),
      m_ulNeeded(needed),
      m_available(available),
      m_strWhat(what) {
}

int CMemoryShortfall::GetErrorMessage(char* buffer, unsigned int max,
                                      unsigned int* helpContext) const {
  CString text;
  if (!m_strFileName.IsEmpty()) text = m_strFileName + ": ";
  text += "not enough memory to read " + m_strWhat + ": it needs " + FormatByteSize(m_ulNeeded);
  if (m_available) {
    text += " and " + FormatByteSize(*m_available) + " are available";
  } else {
    text += ", which could not be allocated";
  }
  if (helpContext) *helpContext = 0;
  if (!buffer || max == 0) return 0;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), max - 1);
  std::memcpy(buffer, text.c_str(), n);
  buffer[n] = '\0';
  return 1;
}

CString FormatByteSize(std::uint64_t bytes) {
  static const char* const units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  CString text;
  if (bytes < 1024) {
    text.Format("%llu bytes", static_cast<unsigned long long>(bytes));
    return text;
  }
  double size = static_cast<double>(bytes) / 1024;
  int unit = 0;
  while (size >= 1024 && unit < 5) {
    size /= 1024;
    ++unit;
  }
  text.Format("%.1f %s", size, units[unit]);
  return text;
}

void EnsureMemoryFor(std::uint64_t bytes, const char* what, const CString& fileName) {
  if (!t_bOverride) {
    const std::optional<std::uint64_t> recent = RecentAvailable();
    // Unknown stays unknown: the platform does not tell.
    if (!recent || bytes <= *recent / kProbeShare) return;
  }
  const std::optional<std::uint64_t> available = AvailableMemory();
  if (available && bytes > *available)
    throw CMemoryShortfall(what, bytes, available, fileName.c_str());
}
