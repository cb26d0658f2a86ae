#include "tools/Interrupt.h"

// The Windows handler: the same contract as Interrupt.cpp, with what differs there. The console
// control handler runs on a thread of its own while the writer goes on, and a file the writer
// holds open cannot be deleted: the handler marks the write interrupted and waits, and the
// writer's thread, once the writer returns, removes the temporary file and exits.
#ifdef _WIN32

#include <cstdio>
#include <cstdlib>

#include "platform/TemporaryFile.h"
#include "platform/WinApi.h"

namespace lasload_tool {

namespace {

// Under SignalsHeld.
std::string g_notice;

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (!lasload::MarkInterrupted(event)) return FALSE;  // the default: the process ends
  ::Sleep(INFINITE);  // until the writer's thread exits the process
  return TRUE;
}

}  // namespace

void InstallInterruptHandlers() { ::SetConsoleCtrlHandler(OnControl, TRUE); }

void SetInterruptedOutput(const std::string& name, bool) {
  lasload::SignalsHeld held;
  g_notice = "lasload: " + name + " not written: interrupted by ";
}

InterruptWatch::InterruptWatch(std::function<void()>) {}

InterruptWatch::~InterruptWatch() = default;

void ExitInterrupted() {
  std::string notice;
  {
    lasload::SignalsHeld held;
    notice = g_notice;
  }
  const bool brk = lasload::InterruptEvent() == static_cast<long>(CTRL_BREAK_EVENT);
  std::fprintf(stderr, "%s%s\n", notice.c_str(), brk ? "Ctrl-Break" : "Ctrl-C");
  std::fflush(stderr);
  std::_Exit(130);
}

}  // namespace lasload_tool

#endif  // _WIN32
