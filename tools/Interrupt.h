// What a signal that ends the command leaves behind: nothing. While a temporary file is being
// written (ReplaceFile registers it), SIGINT, SIGTERM, SIGHUP and SIGPIPE remove it, say that the
// output was not written, and exit with 128 + the signal's number; at any other time they act as
// they would without a handler (but SIGPIPE is never left ignored). SIGXFSZ is ignored, so that a
// write past the file-size limit fails with EFBIG and takes the ordinary error path.
//
// On Windows the console control handler (Ctrl-C, Ctrl-Break) runs on a thread of its own and
// cannot remove a file the writer holds open: it marks the write interrupted, and WriteOutput,
// once the writer returns, drops the temporary file instead of committing it.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

#include <string>

namespace lasload_tool {

// Once, at start.
void InstallInterruptHandlers();

// How the message names the output being written; for standard output a closed pipe ends the
// command without one.
void SetInterruptedOutput(const std::string& name, bool standardOutput);

// Holds the handled signals back while one lives, so that a temporary file is never created or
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

// The temporary file a signal removes, one at a time: false when another holds the place (only
// the command's own write is registered). Both only under SignalsHeld.
bool RegisterTemporary(const std::string& path);
void ReleaseTemporary();

// Windows: whether the console control handler marked the write interrupted (never elsewhere,
// where the signal handler ends the command itself); then, with the temporary file gone,
// ExitInterrupted says so and exits with 130.
bool Interrupted();
[[noreturn]] void ExitInterrupted();

}  // namespace lasload_tool
