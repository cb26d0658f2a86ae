#include "reader/MemoryBudget.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <pthread.h>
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

// What the machine leaves: memory, and what the process's limits leave of its address space and
// data, which a thread's stack and arena take although they hold little memory.
struct Figure {
  std::optional<std::uint64_t> memory;
  std::optional<std::uint64_t> limits;
};

std::optional<std::uint64_t> Less(std::optional<std::uint64_t> figure, std::uint64_t bytes) {
  if (!figure) return figure;
  return *figure > bytes ? *figure - bytes : 0;
}

std::optional<std::uint64_t> Least(std::optional<std::uint64_t> a, std::optional<std::uint64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The machine's figure, read now; a test's figure is memory alone.
Figure ReadFigure() {
  if (t_bOverride) return Figure{t_override, std::nullopt};
  ++g_probes;
  Figure figure;
#if defined(__linux__)
  figure.memory = MemInfoField("MemAvailable");
  std::uint64_t virtualSize = 0;
  std::uint64_t dataSize = 0;
  if (ProcessSizes(virtualSize, dataSize)) {
    LeftByLimit(RLIMIT_AS, virtualSize, figure.limits);
    LeftByLimit(RLIMIT_DATA, dataSize, figure.limits);
  }
#endif
  return figure;
}

// The load's budget on this thread: its figure once read, and what the load holds.
struct Budget {
  bool read = false;
  Figure figure;
  std::uint64_t held = 0;     // the load's own allocations
  std::uint64_t threads = 0;  // its threads' stacks and arenas, which only the limits count

  const Figure& Read() {
    if (!read) figure = ReadFigure();
    read = true;
    return figure;
  }
  std::optional<std::uint64_t> Left() {
    const Figure& f = Read();
    return Least(Less(f.memory, held), Less(f.limits, held + threads));
  }
};

thread_local Budget* t_budget = nullptr;

// What a thread the process starts may take: its stack, and, with the GNU C library, the arena
// its allocator reserves for it (64 MiB of address space on a 64-bit machine).
std::uint64_t ThreadMemory() {
  std::uint64_t bytes = std::uint64_t{8} << 20;
#if defined(__linux__)
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) == 0) {
    std::size_t stack = 0;
    if (pthread_attr_getstacksize(&attr, &stack) == 0 && stack > 0) bytes = stack;
    pthread_attr_destroy(&attr);
  }
#endif
#if defined(__GLIBC__)
  bytes += sizeof(long) >= 8 ? std::uint64_t{64} << 20 : std::uint64_t{1} << 20;
#endif
  return bytes;
}

}  // namespace

std::optional<std::uint64_t> AvailableMemory() {
  if (t_budget) return t_budget->Left();
  const Figure figure = ReadFigure();
  return Least(figure.memory, figure.limits);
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

ScopedMemoryBudget::ScopedMemoryBudget() : m_bOwner(t_budget == nullptr) {
  if (!m_bOwner) return;
  t_budget = new Budget;
  if (t_bOverride) t_budget->Read();
}

ScopedMemoryBudget::~ScopedMemoryBudget() {
  if (!m_bOwner) return;
  delete t_budget;
  t_budget = nullptr;
}

void HoldMemory(std::uint64_t bytes) {
  if (t_budget) t_budget->held += bytes;
}

int ThreadsWithinMemory(int threads, std::uint64_t reserve) {
  if (threads <= 1) return 1;
  Budget outside;
  Budget& budget = t_budget ? *t_budget : outside;
  const Figure& figure = budget.Read();
  const std::uint64_t each = ThreadMemory();
  // What the limits leave past the load's own, its threads' and the reserve; memory itself a
  // thread hardly takes.
  const std::optional<std::uint64_t> limits =
      Less(figure.limits, budget.held + budget.threads + reserve);
  std::uint64_t more = static_cast<std::uint64_t>(threads - 1);
  if (limits) more = std::min(more, *limits / each);
  budget.threads += more * each;
  return static_cast<int>(more) + 1;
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

bool FitsMemory(std::uint64_t bytes) {
  if (!t_bOverride && bytes <= kSmallRequest) return true;
  const std::optional<std::uint64_t> available = AvailableMemory();
  return !available || bytes <= *available;
}

void EnsureMemoryFor(std::uint64_t bytes, const char* what, const CString& fileName) {
  if (!FitsMemory(bytes)) throw CMemoryShortfall(what, bytes, AvailableMemory(), fileName.c_str());
}
