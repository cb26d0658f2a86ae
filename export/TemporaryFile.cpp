#include "export/TemporaryFile.h"

#include <atomic>
#include <cstring>

#ifdef _WIN32
#include "platform/WinApi.h"
#endif

namespace lasload {

#ifndef _WIN32

namespace {

// What the handler reads. The path is written only by the thread that claimed the place, while
// the handler cannot run on it (the signals held), and published after it is whole; the flags
// are lock-free atomics, so a handler may read them and writes on other threads (the Python
// package saves on several at once) never race.
char g_temporary[4096];
std::atomic<bool> g_claimed{false};
std::atomic<bool> g_published{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read by a signal handler");

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kInterruptSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

SignalsHeld::SignalsHeld() {
  const sigset_t set = InterruptSet();
  ::sigprocmask(SIG_BLOCK, &set, &m_saved);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &m_saved, nullptr); }

bool RegisterTemporary(const std::string& path) {
  bool expected = false;
  if (!g_claimed.compare_exchange_strong(expected, true)) return false;
  const bool fits = path.size() < sizeof g_temporary;
  std::memcpy(g_temporary, path.c_str(), fits ? path.size() + 1 : 1);
  if (!fits) g_temporary[0] = '\0';
  g_published.store(true, std::memory_order_release);
  return true;
}

// Called only by the thread that registered.
void ReleaseTemporary() {
  g_published.store(false, std::memory_order_release);
  g_claimed.store(false);
}

const char* RegisteredTemporary() {
  return g_published.load(std::memory_order_acquire) ? g_temporary : nullptr;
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
