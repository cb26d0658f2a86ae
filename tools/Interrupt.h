// What a signal that ends the command leaves behind: nothing. While temporary files are being
// written, on any thread (ReplaceFile registers each: platform/TemporaryFile.h), SIGINT, SIGTERM,
// SIGHUP and SIGPIPE remove them all, say that the output was not written, and exit with 128 + the
// signal's number; at any other time they act as they would without a handler (but SIGPIPE is never
// left ignored). SIGXFSZ is ignored, so that a write past the file-size limit fails with EFBIG and
// takes the ordinary error path.
//
// On Windows the console control handler (Ctrl-C, Ctrl-Break) runs on a thread of its own and
// cannot remove a file the writer holds open: it marks the write interrupted, and WriteOutput,
// once the writer returns, drops the temporary file instead of committing it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#endif

namespace lasload_tool {

// Once, at start.
void InstallInterruptHandlers();

// How the message names the output being written; for standard output a closed pipe ends the
// command without one.
void SetInterruptedOutput(const std::string& name, bool standardOutput);

// For a run that renames files into place on threads of its own (edit): made before the threads
// start, and while it lives SIGINT, SIGTERM and SIGHUP go to a thread of its own instead of the
// handler. That thread stops the renames (lasload::RenameLock), removes every registered
// temporary file, calls `said` for the run to say what it did, and ends the command as the
// handler does (the notice and 128 + the signal's number; with no temporary file removed, the
// signal's own action). SIGPIPE stays with the handler, as a closed output hears nothing more.
// On Windows it does nothing.
class InterruptWatch {
 public:
  explicit InterruptWatch(std::function<void()> said);
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

 private:
#ifndef _WIN32
  void Watch();
  std::function<void()> m_said;
  sigset_t m_set, m_saved;
  int m_wake = 0;  // a signal of the set, sent to the thread to end it; 0: none watched
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
#endif
};

// Windows: once the write was marked interrupted (platform/TemporaryFile.h) and the temporary
// file is gone, ExitInterrupted says so and exits with 130.
[[noreturn]] void ExitInterrupted();

}  // namespace lasload_tool
