#include "export/TemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <pthread.h>
#include <unistd.h>
#endif

#ifdef _WIN32
#include "platform/WinApi.h"
#endif

namespace lasload {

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
