// ReplaceFile: writes a file that replaces its target only when complete. The bytes go to a new
// temporary file beside the target (same folder, so the rename cannot cross file systems);
// Commit renames it into place in one step. An object destroyed without a successful Commit
// removes its temporary file, so a failed write never leaves a half-written target; while it
// exists the file is registered with the signal handlers (Interrupt.h), which remove it too.
//
// On POSIX the new file gets the target's permission bits when the target exists, else those a
// newly created file would get (0666 less the umask); on Windows it takes its folder's. Failures
// throw CFileException with the operating system's error and the path concerned.
#pragma once

#include <cstdio>
#include <string>

namespace lasload {

class ReplaceFile {
 public:
  explicit ReplaceFile(const std::string& target);
  ~ReplaceFile();
  ReplaceFile(const ReplaceFile&) = delete;
  ReplaceFile& operator=(const ReplaceFile&) = delete;

  const std::string& TempPath() const { return m_tempPath; }
  // Whether the interrupt handling knows the temporary file (it does unless too many are
  // registered at once).
  bool Registered() const { return m_registered; }
  // A stdio stream on the temporary file, opened on first use; for writers that do not open
  // the path themselves.
  std::FILE* Stream();
  // Flushes and closes the stream (if one was opened), then renames the file into place.
  void Commit();

 private:
  void Remove();

  std::string m_target;
  std::string m_tempPath;
  std::FILE* m_stream = nullptr;
  bool m_committed = false;
  bool m_registered = false;
#ifndef _WIN32
  int m_place = -1;  // the registration's place
#endif
};

}  // namespace lasload
