// The batches of an archive edit in place: no file is renamed over before its new text is on disk.
#include <cstring>

#include "tools/CommandEdit.h"

namespace lasload_tool {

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
