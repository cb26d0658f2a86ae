// The interrupt hook of ReplaceFile: the temporary files being written, registered so that a
// host's interrupt handling (the command's signal handlers) can remove them when the process is
// ended mid-write. A library user that installs no handler loses nothing: a failed or abandoned
// write is removed by ReplaceFile itself.
//
// POSIX: a fixed table of places, claimed and published through lock-free atomics, so that
// several threads (an archive edit's, the Python package's saves) each register theirs, and many
// at once (an edit's batch of files waiting for one sync). SignalsHeld blocks kInterruptSignals
// on the thread whose registration changes, and the handler calls RemoveRegisteredTemporaries,
// which is async-signal-safe and waits for a file being made on another thread to be registered
// first, so that none is left behind. Windows: the console control handler
// runs on a thread of its own; SignalsHeld is a lock, and MarkInterrupted asks the writer to drop
// its temporary file once it returns.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

#include <functional>
#include <mutex>
#include <string>

namespace lasload {

// The name a temporary file gets in its folder (dir: the folder with its separator, or empty):
// ".lasload-HOST-PID-XXXXXX", HOST eight hex digits of this machine's name and PID the process's.
// Short whatever the target's name (a name as long as the system allows has its temporary), and
// known for what it is once the process that made it is gone. The X's are a mkstemp pattern's.
std::string TemporaryPattern(const std::string& dir);

// What a killed run left in a folder: the temporary files of a process of this machine that is
// no longer running (a file of another machine's, or of a running process, is never taken).
// Removes them (not the folder's subfolders') and says how many; errors are skipped.
int RemoveLeftTemporaries(const std::string& dir);

// Held by ReplaceFile::Commit around its rename and what the rename's hook does: a host's
// interrupt handling that runs on a thread of its own takes it to stop the renames before it
// removes the temporary files, and keeps it until the process ends.
std::mutex& RenameLock();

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

#ifndef _WIN32
// How many temporary files can be registered at once, over all threads.
constexpr int kTemporaryPlaces = 1024;

// Makes a temporary file from a mkstemp pattern (completed in place) and registers it, as one
// step for a handler: the descriptor, or -1 with errno set. place is the registration, or -1
// when every place was taken (the file is made all the same, unregistered). Under SignalsHeld.
int MakeRegisteredTemporary(char* pattern, int& place);
// Under SignalsHeld, once the file is renamed or removed.
void ReleaseTemporary(int place);
// For a signal handler that ends the process at once: removes every registered temporary file
// and says how many there were. Once called, a thread that goes to make another waits for the
// end. A path too long to keep whole is never removed: a cut path could name another file.
int RemoveRegisteredTemporaries();
#else
// The temporary file an interrupt removes, one at a time: false when another holds the place.
// Both only under SignalsHeld, and ReleaseTemporary only on the thread that registered.
bool RegisterTemporary(const std::string& path);
void ReleaseTemporary();

// For the console control handler: marks the write interrupted by the event when a temporary
// file is registered, and says whether one was.
bool MarkInterrupted(unsigned long event);
// The event that marked the write, or -1 when none did.
long InterruptEvent();
#endif

// Whether an interrupt marked the write (Windows only; elsewhere the handler ends the process).
bool Interrupted();

}  // namespace lasload
