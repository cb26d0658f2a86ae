#include "tools/WriteOutput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/CException.h"
#include "platform/ReplaceFile.h"
#include "platform/TemporaryFile.h"
#include "tools/Interrupt.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace lasload_tool {

namespace {

// The exception's cause and the system's reason, without the file name: the message names the
// target itself, and a temporary file's name means nothing to the user.
std::string Reason(const CFileException& e) {
  char message[512];
  // Without the file's name, which may be the temporary's; an exception that names none says
  // what it has to say itself (a text the writer cannot give back).
  if (e.m_strFileName.IsEmpty()) {
    e.GetErrorMessage(message, sizeof message);
  } else {
    CFileException(e.m_cause, e.m_lOsError).GetErrorMessage(message, sizeof message);
  }
  return message;
}

// The system's error number of a failed C library call, as CFileException takes it here.
long OsError() {
#ifdef _WIN32
  return -1;  // errno is no Windows error number
#else
  return errno ? errno : EIO;
#endif
}

class FileTarget : public OutputTarget {
 public:
  explicit FileTarget(const std::string& target) : m_file(target) {}
  std::FILE* Stream() override { return m_file.Stream(); }
  const std::string& Path() override { return m_file.TempPath(); }
  void Finish() { m_file.Commit(); }

 private:
  lasload::ReplaceFile m_file;
};

// Standard output as it is for streams; a writer that needs a path fills a scratch file, which
// is copied out whole once written.
class StdoutTarget : public OutputTarget {
 public:
  std::FILE* Stream() override { return stdout; }
  const std::string& Path() override {
    if (!m_scratch) {
      std::error_code ec;
      const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
      m_scratch = std::make_unique<lasload::ReplaceFile>(
          ((ec ? std::filesystem::path(".") : dir) / "lasload-output").string());
    }
    return m_scratch->TempPath();
  }
  void Finish() {
    if (!m_scratch) return;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
        std::fopen(m_scratch->TempPath().c_str(), "rb"), &std::fclose);
    if (!in) throw CFileException(CFileException::genericException, OsError());
#ifdef _WIN32
    // The file's bytes as written: no line ends made CR LF on the way out.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
      if (std::fwrite(buffer, 1, n, stdout) != n) break;
    }
    if (std::ferror(in.get())) throw CFileException(CFileException::hardIO, OsError());
  }

 private:
  std::unique_ptr<lasload::ReplaceFile> m_scratch;  // never committed: removed when done
};

// What the command says of an output that could not be written.
void SayNotWritten(const std::string& name, const CFileException& e) {
#ifndef _WIN32
  // Past the file-size limit (ulimit -f): a limit of the process, not a full disk.
  if (e.m_lOsError == EFBIG) {
    std::fprintf(stderr, "lasload: %s: the file would exceed the file-size limit\n", name.c_str());
    return;
  }
#endif
  std::fprintf(stderr, "lasload: cannot write %s: %s\n", name.c_str(), Reason(e).c_str());
}

// Runs write on the target and finishes it when the write went well, unless the console control
// handler marked the write interrupted (Windows): none then, and the temporary file goes with the
// target.
template <class Target>
std::optional<ExitCode> WriteAndFinish(const std::function<ExitCode(OutputTarget&)>& write,
                                       Target&& target) {
  const ExitCode written = write(target);
  if (lasload::Interrupted()) return std::nullopt;
  if (written == ExitCode::Ok) target.Finish();
  return written;
}

// Standard output that could not be written (a full disk, a closed pipe) is a failed write.
ExitCode FinishStdout() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "lasload: cannot write standard output: %s\n",
                 std::strerror(errno ? errno : EIO));
    return ExitCode::File;
  }
  return ExitCode::Ok;
}

}  // namespace

bool IsStandardOutput(const std::string& target) { return target == "-"; }

std::string OutputName(const std::string& target) {
  return IsStandardOutput(target) ? "standard output" : target;
}

ExitCode WriteOutput(const std::string& target, const std::function<void(OutputTarget&)>& write) {
  return WriteOutputIfOk(target, [&write](OutputTarget& out) {
    write(out);
    return ExitCode::Ok;
  });
}

ExitCode WriteOutputIfOk(const std::string& target,
                         const std::function<ExitCode(OutputTarget&)>& write) {
  SetInterruptedOutput(OutputName(target), IsStandardOutput(target));
  try {
    if (IsStandardOutput(target)) {
      // Each target is a temporary, gone (and its file with it) before ExitInterrupted runs.
      const std::optional<ExitCode> written = WriteAndFinish(write, StdoutTarget());
      if (!written) ExitInterrupted();
      return *written == ExitCode::Ok ? FinishStdout() : *written;
    }
    const std::optional<ExitCode> written = WriteAndFinish(write, FileTarget(target));
    if (!written) ExitInterrupted();
    return *written;
  } catch (const CFileException& e) {
    SayNotWritten(OutputName(target), e);
    return ExitCode::File;
  }
}

}  // namespace lasload_tool
