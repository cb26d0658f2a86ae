// The interrupt hook of ReplaceFile: the one temporary file being written, registered so that
// a host's interrupt handling (the command's signal handlers) can remove it when the process is
// ended mid-write. A library user that installs no handler loses nothing: a failed or abandoned
// write is removed by ReplaceFile itself.
//
// POSIX: SignalsHeld blocks kInterruptSignals while the registration changes, and the handler
// reads RegisteredTemporary, which is async-signal-safe. Windows: the console control handler
// runs on a thread of its own; SignalsHeld is a lock, and MarkInterrupted asks the writer to drop
// its temporary file once it returns.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

#include <string>

namespace lasload {

#ifndef _WIN32
// The signals a host's handler removes the temporary file on.
constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
#endif

// Holds the interrupt signals back while one lives, so that a temporary file is never created or
// renamed without its registration changing with it.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
#ifndef _WIN32
  sigset_t m_saved;
#endif
};

// The temporary file an interrupt removes, one at a time: false when another holds the place.
// Both only under SignalsHeld, and ReleaseTemporary only on the thread that registered.
bool RegisterTemporary(const std::string& path);
void ReleaseTemporary();

#ifndef _WIN32
// For a signal handler: the registered path, or null when no file is being written. An empty
// path (one too long to keep whole) is never removed: a cut path could name another file.
const char* RegisteredTemporary();
#else
// For the console control handler: marks the write interrupted by the event when a temporary
// file is registered, and says whether one was.
bool MarkInterrupted(unsigned long event);
// The event that marked the write, or -1 when none did.
long InterruptEvent();
#endif

// Whether an interrupt marked the write (Windows only; elsewhere the handler ends the process).
bool Interrupted();

}  // namespace lasload
