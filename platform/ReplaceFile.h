// ReplaceFile: writes a file that replaces its target only when complete. The bytes go to a new
// temporary file beside the target (same folder, so the rename cannot cross file systems, named
// as TemporaryPattern says); Commit renames it into place in one step. An object destroyed
// without a successful Commit removes its temporary file, so a failed write never leaves a
// half-written target; while it exists the file is registered with the signal handlers
// (Interrupt.h), which remove it too.
//
// On POSIX the new file gets the permission bits, owner and group of a target that is a regular
// file (the owner as far as the process may give it: OwnerKept, GroupKept), else the bits a newly
// created file would get (0666 less the umask); on Windows it takes its folder's. A target that
// is a symbolic link is replaced by the file, unless FollowLink asks for the link's target to be
// replaced instead. Failures throw CFileException with the operating system's error and the path
// concerned.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/CException.h"

namespace lasload {

// What tells a file from the same name's next one: its device and inode (none on Windows), its
// size and its modification and change times, in nanoseconds.
struct FileIdentity {
  unsigned long long device = 0, inode = 0, size = 0;
  long long modified = 0, changed = 0;
  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
           changed == o.changed;
  }
  bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

// The identity of an open file (a descriptor) or of what a path names (a link's target); false
// with errno set when it cannot be had.
bool IdentityOf(int fd, FileIdentity& identity);
bool IdentityOf(const std::string& path, FileIdentity& identity);

// Thrown by Commit when the target is no longer the file ExpectTarget named: nothing replaced.
class TargetChangedException : public CFileException {
 public:
  explicit TargetChangedException(const char* path)
      : CFileException(CFileException::genericException, -1, path) {}
  int GetErrorMessage(char* buffer, unsigned int max,
                      unsigned int* helpContext = nullptr) const override;
  static const char* Text() { return "the file changed while it was being edited"; }
};

class ReplaceFile {
 public:
  enum Link { ReplaceLink, FollowLink };
  explicit ReplaceFile(const std::string& target, Link link = ReplaceLink);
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
  // The file replaced: the target, or with FollowLink the file its links lead to.
  const std::string& Target() const { return m_target; }
  // Whether the target's owner and group were given to the new file (true where there was none
  // to keep: a new target, a link replaced, Windows).
  bool OwnerKept() const { return m_ownerKept; }
  bool GroupKept() const { return m_groupKept; }
  // The target as it was read: Commit replaces it only while it is still that file (same
  // identity), else throws TargetChangedException and leaves it.
  void ExpectTarget(const FileIdentity& identity);
  // Called by Commit once the file is renamed into place, under RenameLock (TemporaryFile.h).
  void WhenCommitted(std::function<void()> committed) { m_whenCommitted = std::move(committed); }
  // Flushes and closes the stream (if one was opened), then renames the file into place.
  void Commit();

 private:
  void Remove();

  std::string m_target;
  FileIdentity m_expected;
  bool m_expecting = false;
  bool m_ownerKept = true, m_groupKept = true;
  std::function<void()> m_whenCommitted;
  std::string m_tempPath;
  std::FILE* m_stream = nullptr;
  bool m_committed = false;
  bool m_registered = false;
#ifndef _WIN32
  int m_place = -1;  // the registration's place
#endif
};

}  // namespace lasload
