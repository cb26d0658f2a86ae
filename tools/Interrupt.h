// What a signal that ends the command leaves behind: nothing. While temporary files are being
// written, on any thread (ReplaceFile registers each: export/TemporaryFile.h), SIGINT, SIGTERM,
// SIGHUP and SIGPIPE remove them all, say that the output was not written, and exit with 128 + the
// signal's number; at any other time they act as they would without a handler (but SIGPIPE is never
// left ignored). SIGXFSZ is ignored, so that a write past the file-size limit fails with EFBIG and
// takes the ordinary error path.
//
// On Windows the console control handler (Ctrl-C, Ctrl-Break) runs on a thread of its own and
// cannot remove a file the writer holds open: it marks the write interrupted, and WriteOutput,
// once the writer returns, drops the temporary file instead of committing it.
#pragma once

#include <string>

namespace lasload_tool {

// Once, at start.
void InstallInterruptHandlers();

// How the message names the output being written; for standard output a closed pipe ends the
// command without one.
void SetInterruptedOutput(const std::string& name, bool standardOutput);

// Windows: once the write was marked interrupted (export/TemporaryFile.h) and the temporary
// file is gone, ExitInterrupted says so and exits with 130.
[[noreturn]] void ExitInterrupted();

}  // namespace lasload_tool
