// lasload edit: the syncs of an archive run in place: a batch's file systems before its renames,
// so that no file is renamed over before its new text is on disk. (The check that an edited text
// loads as the file did is editcheck/EditedLoad.h, which Python's edit makes too.)
#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "tools/CommandEdit.h"

namespace lasload_tool {

#if defined(__linux__)
bool CanSyncFileSystems() { return true; }

int SyncFileSystems(const std::vector<std::string>& paths, std::vector<int>& errors) {
  errors.assign(paths.size(), 0);
  int worst = 0;
  std::set<dev_t> synced;
  std::map<dev_t, int> failed;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::filesystem::path parent = std::filesystem::path(paths[i]).parent_path();
    const std::string dir = parent.empty() ? "." : parent.string();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
      errors[i] = errno ? errno : EIO;
    } else if (const auto f = failed.find(info.st_dev); f != failed.end()) {
      errors[i] = f->second;
    } else if (synced.insert(info.st_dev).second && ::syncfs(fd) != 0) {
      errors[i] = errno ? errno : EIO;
      failed[info.st_dev] = errors[i];
      synced.erase(info.st_dev);
    }
    if (fd >= 0) ::close(fd);
    if (errors[i] && !worst) worst = errors[i];
  }
  return worst;
}
#else
bool CanSyncFileSystems() { return false; }

int SyncFileSystems(const std::vector<std::string>& paths, std::vector<int>& errors) {
  errors.assign(paths.size(), 0);
  return 0;
}
#endif

void EditBatch::Add(std::size_t index, const std::string& path, EditResult result) {
  if (!result.pending) {
    m_say(index, std::move(result));
    return;
  }
  // A file the interrupt handling does not know is renamed or removed before any other is made.
  const bool unknown = !result.pending->Registered();
  m_waiting.push_back(Waiting{index, path, std::move(result)});
  if (unknown || m_waiting.size() >= m_size) Flush();
}

void EditBatch::Flush() {
  std::vector<std::string> temporaries;
  for (const Waiting& w : m_waiting) temporaries.push_back(w.result.pending->TempPath());
  std::vector<int> errors;
  SyncFileSystems(temporaries, errors);
  for (std::size_t i = 0; i < m_waiting.size(); ++i) {
    Waiting& w = m_waiting[i];
    std::string why;
    if (errors[i]) {
      why = std::string("cannot sync its new text to disk: ") + std::strerror(errors[i]);
    } else {
      try {
        w.result.pending->Commit();
        w.result.replaced = true;
      } catch (const CFileException& e) {
        why = "cannot write " + w.path + ": " + ReasonOf(e);
      }
    }
    w.result.pending.reset();  // an uncommitted temporary file is removed
    if (!why.empty()) {
      w.result.code = ExitCode::File;
      w.result.out.clear();  // its summary: nothing was written
      w.result.err += "lasload: edit: " + w.path + ": " + why + "; nothing written\n";
    }
    m_say(w.index, std::move(w.result));
  }
  m_waiting.clear();
}

}  // namespace lasload_tool
