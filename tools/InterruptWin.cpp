#include "tools/Interrupt.h"

// The Windows handler: the same contract as Interrupt.cpp, with what differs there. The console
// control handler runs on a thread of its own while the writer goes on, and a file the writer
// holds open cannot be deleted: the handler marks the write interrupted and waits, and the
// writer's thread, once the writer returns, removes the temporary file and exits.
#ifdef _WIN32

#include <cstdio>
#include <cstdlib>

#include "platform/WinApi.h"

namespace lasload_tool {

namespace {

// Made on first use, so that the writers need no call to InstallInterruptHandlers first.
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
std::string g_notice;
volatile LONG g_interrupted = 0;  // the control event + 1

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  ::EnterCriticalSection(&TheLock());
  const bool writing = g_hasTemporary;
  if (writing) ::InterlockedExchange(&g_interrupted, static_cast<LONG>(event) + 1);
  ::LeaveCriticalSection(&TheLock());
  if (!writing) return FALSE;  // the default: the process ends
  ::Sleep(INFINITE);           // until the writer's thread exits the process
  return TRUE;
}

}  // namespace

void InstallInterruptHandlers() {
  TheLock();
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

void SetInterruptedOutput(const std::string& name, bool) {
  SignalsHeld held;
  g_notice = "lasload: " + name + " not written: interrupted by ";
}

SignalsHeld::SignalsHeld() { ::EnterCriticalSection(&TheLock()); }

SignalsHeld::~SignalsHeld() { ::LeaveCriticalSection(&TheLock()); }

bool RegisterTemporary(const std::string&) {
  if (g_hasTemporary) return false;
  g_hasTemporary = true;
  return true;
}

void ReleaseTemporary() { g_hasTemporary = false; }

bool Interrupted() { return g_interrupted != 0; }

void ExitInterrupted() {
  std::string notice;
  {
    SignalsHeld held;
    notice = g_notice;
  }
  const bool brk = g_interrupted == static_cast<LONG>(CTRL_BREAK_EVENT) + 1;
  std::fprintf(stderr, "%s%s\n", notice.c_str(), brk ? "Ctrl-Break" : "Ctrl-C");
  std::fflush(stderr);
  std::_Exit(130);
}

}  // namespace lasload_tool

#endif  // _WIN32
