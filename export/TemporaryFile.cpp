#include "export/TemporaryFile.h"

#include <cstring>

#ifdef _WIN32
#include "platform/WinApi.h"
#endif

namespace lasload {

#ifndef _WIN32

namespace {

// What the handler reads. Written only while the handler cannot run (the signals held), so it
// never sees a path half made.
char g_temporary[4096];
volatile sig_atomic_t g_hasTemporary = 0;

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
  if (g_hasTemporary) return false;
  const bool fits = path.size() < sizeof g_temporary;
  std::memcpy(g_temporary, path.c_str(), fits ? path.size() + 1 : 1);
  if (!fits) g_temporary[0] = '\0';
  g_hasTemporary = 1;
  return true;
}

void ReleaseTemporary() { g_hasTemporary = 0; }

const char* RegisteredTemporary() { return g_hasTemporary ? g_temporary : nullptr; }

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
