#include "tools/Interrupt.h"

// The POSIX handlers; InterruptWin.cpp is the Windows one.
#ifndef _WIN32

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "export/TemporaryFile.h"

namespace lasload_tool {

namespace {

// What the handler reads beside the temporary file. Written only while the handler cannot run
// (the signals held), so it never sees a notice half made.
char g_notice[4096 + 64];
volatile std::sig_atomic_t g_quietPipe = 0;

void Say(const char* text) {
  if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) {
    // Nothing more can be said.
  }
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "SIGPIPE";
  }
}

extern "C" void OnSignal(int sig) {
  // Every file being written, on any thread (an archive edit has a batch of them waiting).
  if (lasload::RemoveRegisteredTemporaries() == 0) {
    // Nothing to clean up: the signal's own action, once this returns and it is let through.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  if (sig != SIGPIPE || !g_quietPipe) {
    Say(g_notice);
    Say(SignalName(sig));
    Say("\n");
  }
  ::_exit(128 + sig);
}

// Copies text into a buffer, or leaves it empty when the text does not fit: a cut path could
// name another file.
template <std::size_t N>
void Keep(char (&buffer)[N], const std::string& text) {
  const bool fits = text.size() < N;
  std::memcpy(buffer, text.c_str(), fits ? text.size() + 1 : 1);
  if (!fits) buffer[0] = '\0';
}

}  // namespace

void InstallInterruptHandlers() {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int s : lasload::kInterruptSignals) sigaddset(&action.sa_mask, s);
  for (const int s : lasload::kInterruptSignals) {
    // A signal the command was started ignoring (nohup, a background job) stays ignored; but
    // an ignored SIGPIPE would turn a closed pipe into write errors with messages.
    struct sigaction old;
    if (s != SIGPIPE && ::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

void SetInterruptedOutput(const std::string& name, bool standardOutput) {
  lasload::SignalsHeld held;
  Keep(g_notice, "lasload: " + name + " not written: interrupted by ");
  g_quietPipe = standardOutput;
}

void ExitInterrupted() { std::_Exit(130); }

}  // namespace lasload_tool

#endif  // _WIN32
