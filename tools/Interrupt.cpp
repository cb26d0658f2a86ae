#include "tools/Interrupt.h"

// The POSIX handlers; InterruptWin.cpp is the Windows one.
#ifndef _WIN32

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/TemporaryFile.h"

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

// The signal's own action, from a thread that holds it back: the process ends by it.
[[noreturn]] void ActAsWithoutHandler(int sig) {
  std::signal(sig, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  std::raise(sig);
  ::_exit(128 + sig);  // for a signal whose action does not end the process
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

InterruptWatch::InterruptWatch(std::function<void()> said) : m_said(std::move(said)) {
  sigemptyset(&m_set);
  // A signal the command was started ignoring stays ignored: it is not waited for.
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old;
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaddset(&m_set, s);
    if (!m_wake) m_wake = s;
  }
  if (!m_wake) return;
  // Held back on this thread, and so on every thread it starts, the watching one among them.
  ::pthread_sigmask(SIG_BLOCK, &m_set, &m_saved);
  try {
    m_thread = std::thread([this] { Watch(); });
  } catch (const std::system_error&) {
    ::pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    m_wake = 0;  // the handler, as without one
  }
}

InterruptWatch::~InterruptWatch() {
  if (!m_wake) return;
  m_stop = true;
  ::pthread_kill(m_thread.native_handle(), m_wake);
  m_thread.join();
  // A signal sent to the process meanwhile is still pending: the handler takes it now.
  ::pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
}

void InterruptWatch::Watch() {
  int sig = 0;
  while (::sigwait(&m_set, &sig) != 0) {
  }
  if (m_stop) return;
  // No file is renamed from here on, and none is half renamed.
  lasload::RenameLock().lock();
  const int removed = lasload::RemoveRegisteredTemporaries();
  if (m_said) m_said();
  if (removed == 0) ActAsWithoutHandler(sig);
  Say(g_notice);
  Say(SignalName(sig));
  Say("\n");
  ::_exit(128 + sig);
}

}  // namespace lasload_tool

#endif  // _WIN32
