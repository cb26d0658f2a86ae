#include "platform/TemporaryFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

#ifdef _WIN32
#include "platform/WinApi.h"
#endif

namespace lasload {

namespace {

constexpr char kTemporaryPrefix[] = ".lasload-";

unsigned long ThisProcess() {
#ifdef _WIN32
  return ::GetCurrentProcessId();
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

// Eight hex digits of the machine's name (FNV-1a), so that a folder shared between machines
// tells whose process made a file.
const std::string& HostTag() {
  static const std::string tag = [] {
    char name[256] = {};
#ifdef _WIN32
    DWORD size = sizeof name;
    if (!::GetComputerNameA(name, &size)) name[0] = '\0';
#else
    if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
#endif
    std::uint32_t hash = 2166136261u;
    for (const char* p = name; *p; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash));
    return std::string(text);
  }();
  return tag;
}

// Whether the process of this machine is running (or may be: when that cannot be told).
bool Running(unsigned long pid) {
#ifdef _WIN32
  const HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!h) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  const bool running = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  ::CloseHandle(h);
  return running;
#else
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

// The process that made a temporary file of this machine, from its name; 0 for any other name.
unsigned long MakerOf(const std::string& name) {
  const std::string head = kTemporaryPrefix + HostTag() + "-";
  if (name.compare(0, head.size(), head) != 0) return 0;
  std::size_t at = head.size();
  unsigned long pid = 0;
  const std::size_t digits = at;
  for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && at - digits < 10; ++at)
    pid = pid * 10 + static_cast<unsigned long>(name[at] - '0');
  if (at == digits || at >= name.size() || name[at] != '-' || name.size() - at - 1 != 6) return 0;
  for (++at; at < name.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(name[at]);
    if (!std::isalnum(c)) return 0;
  }
  return pid;
}

}  // namespace

std::string TemporaryPattern(const std::string& dir) {
  return dir + kTemporaryPrefix + HostTag() + "-" + std::to_string(ThisProcess()) + "-XXXXXX";
}

int RemoveLeftTemporaries(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec), end;
       !ec && it != end; it.increment(ec)) {
    const unsigned long pid = MakerOf(it->path().filename().string());
    std::error_code kind;
    if (pid == 0 || pid == ThisProcess() || Running(pid) ||
        !fs::is_regular_file(it->symlink_status(kind)))
      continue;
    std::error_code gone;
    removed += fs::remove(it->path(), gone) && !gone;
  }
  return removed;
}

std::mutex& RenameLock() {
  static std::mutex lock;
  return lock;
}

#ifndef _WIN32

namespace {

// What the handler reads. A place's path is written only by the thread that claimed it, while
// the handler cannot run on that thread (the signals held), and published after it is whole; the
// flags and counts are lock-free atomics, so a handler may read them while other threads write.
struct Place {
  std::atomic<bool> claimed{false};
  std::atomic<bool> published{false};
  char path[4096] = {};  // initialised so that the table is constant, not filled at startup
};
Place g_places[kTemporaryPlaces];
std::atomic<unsigned> g_nextPlace{0};  // where a claim starts looking, spreading the threads
// A file being made but not yet registered, and whether a handler is ending the process: each
// side sets its own before it reads the other's (sequentially consistent), so either the maker
// sees the end and makes nothing, or the handler waits for the file to be registered.
std::atomic<int> g_making{0};
std::atomic<bool> g_ending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "read by a signal handler");

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kInterruptSignals) sigaddset(&set, s);
  return set;
}

int Claim(const char* path) {
  const unsigned from = g_nextPlace.fetch_add(1, std::memory_order_relaxed);
  for (unsigned k = 0; k < static_cast<unsigned>(kTemporaryPlaces); ++k) {
    const int i = static_cast<int>((from + k) % kTemporaryPlaces);
    bool expected = false;
    if (!g_places[i].claimed.compare_exchange_strong(expected, true)) continue;
    const std::size_t size = std::strlen(path);
    const bool fits = size < sizeof g_places[i].path;
    std::memcpy(g_places[i].path, path, fits ? size + 1 : 1);
    if (!fits) g_places[i].path[0] = '\0';
    g_places[i].published.store(true, std::memory_order_release);
    return i;
  }
  return -1;
}

}  // namespace

SignalsHeld::SignalsHeld() {
  const sigset_t set = InterruptSet();
  ::pthread_sigmask(SIG_BLOCK, &set, &m_saved);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_saved, nullptr); }

int MakeRegisteredTemporary(char* pattern, int& place) {
  place = -1;
  g_making.fetch_add(1);
  if (g_ending.load()) {
    // A handler on another thread is removing the registered files and ending the process.
    g_making.fetch_sub(1);
    for (;;) ::pause();
  }
  const int fd = ::mkstemp(pattern);
  const int error = errno;
  if (fd >= 0) place = Claim(pattern);
  g_making.fetch_sub(1);
  errno = error;
  return fd;
}

void ReleaseTemporary(int place) {
  if (place < 0 || place >= kTemporaryPlaces) return;
  g_places[place].published.store(false, std::memory_order_release);
  g_places[place].claimed.store(false);
}

int RemoveRegisteredTemporaries() {
  g_ending.store(true);
  // The threads making a file hold the signals, so this is none of them; they register at once.
  while (g_making.load() > 0) {
  }
  int count = 0;
  for (Place& place : g_places) {
    if (!place.published.load(std::memory_order_acquire)) continue;
    ++count;
    if (place.path[0]) ::unlink(place.path);
  }
  return count;
}

bool Interrupted() { return false; }

#else  // _WIN32

namespace {

// Made on first use, so that a writer needs no host's handler first.
struct Lock {
  Lock() { ::InitializeCriticalSection(&section); }
  CRITICAL_SECTION section;
};

CRITICAL_SECTION& TheLock() {
  static Lock lock;
  return lock.section;
}

// Under the lock.
bool g_hasTemporary = false;
volatile LONG g_interrupted = 0;  // the control event + 1

}  // namespace

SignalsHeld::SignalsHeld() { ::EnterCriticalSection(&TheLock()); }

SignalsHeld::~SignalsHeld() { ::LeaveCriticalSection(&TheLock()); }

bool RegisterTemporary(const std::string&) {
  if (g_hasTemporary) return false;
  g_hasTemporary = true;
  return true;
}

void ReleaseTemporary() { g_hasTemporary = false; }

bool MarkInterrupted(unsigned long event) {
  SignalsHeld held;
  if (g_hasTemporary) ::InterlockedExchange(&g_interrupted, static_cast<LONG>(event) + 1);
  return g_hasTemporary;
}

long InterruptEvent() { return static_cast<long>(g_interrupted) - 1; }

bool Interrupted() { return g_interrupted != 0; }

#endif  // _WIN32

}  // namespace lasload
