// lasload edit: the check that an edited text loads as the file did, and the syncs of an archive
// run in place: a batch's file systems before its renames, so that no file is renamed over
// before its new text is on disk.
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

#include "reader/HuxReaderDek.h"
#include "tools/CommandEdit.h"
#include "util/StringUtils.h"

namespace lasload_tool {

namespace {

// How a load went, as far as an edit of the header may not change it.
std::string Shape(const lasload::LoadOutcome& outcome) {
  return std::string(lasload::StatusName(outcome.status)) + ", " +
         std::to_string(outcome.well->GetNumSamples()) + " samples, " +
         std::to_string(outcome.well->GetNumCurves()) + " curves";
}

// A ~W item the LAS reader keeps as text only: none of the range and null it reads the data by.
bool TextOnlyItem(const EditOperation& op) {
  if (op.kind != EditKind::Set || op.section != "W") return false;
  if (op.field != lastext::Field::Value && op.field != lastext::Field::Unit &&
      op.field != lastext::Field::Description)
    return false;
  const std::string mnemonic = AsciiUpper(op.mnemonic);
  return mnemonic != "STRT" && mnemonic != "STOP" && mnemonic != "STEP" && mnemonic != "NULL";
}

// An item line the reader takes whole, as one item, whatever its value: shorter than the piece
// it cuts long lines into, no control byte, no '~' (a section or data marker), not a comment.
bool PlainItemLine(const std::string& line) {
  if (line.size() >= static_cast<std::size_t>(HuxReaderDek::kMaxLinePiece)) return false;
  for (const char c : line) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F || c == '~') return false;
  }
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] != '#' && line.find('.') != std::string::npos;
}

}  // namespace

bool LoadsAlikeUnloaded(const std::string& path, const lastext::LasText& text,
                        const std::string& edited, const EditJob& job,
                        const std::vector<TouchedLine>& touched, const lasload::LoadOptions& load) {
  if (load.format != lasload::InputFormat::Auto && load.format != lasload::InputFormat::Las)
    return false;
  if (text.IsLas3()) return false;
  for (const EditOperation& op : job.operations) {
    if (!TextOnlyItem(op)) return false;
  }
  // The reader must see the header's lines as these are: each ends in a line feed.
  const std::vector<lastext::Line>& lines = text.GetLines();
  const int data = text.DataStartLine();
  if (data < 0) return false;
  for (int i = 0; i < data; ++i) {
    if (lines[i].end != "\n" && lines[i].end != "\r\n") return false;
  }
  for (const TouchedLine& t : touched) {
    if (t.line < 0 || t.line >= data) return false;
    const std::string& after = lines[t.line].text;
    if (!PlainItemLine(t.before) || !PlainItemLine(after)) return false;
    // The same mnemonic to the reader: the bytes up to the first dot.
    const std::size_t dot = t.before.find('.');
    if (after.compare(0, dot + 1, t.before, 0, dot + 1) != 0) return false;
  }
  if (load.format == lasload::InputFormat::Auto &&
      lasload::DetectFormat(path) != lasload::InputFormat::Las)
    return false;
  // The edited header, parsed once from memory, gives the items the edit made (the data lines
  // are the file's).
  std::size_t headerBytes = 0;
  for (int i = 0; i < data; ++i) headerBytes += lines[i].text.size() + lines[i].end.size();
  const lastext::LasText again = lastext::LasText::Parse(edited.substr(0, headerBytes));
  if (again.GetItems().size() != text.GetItems().size()) return false;
  for (const EditOperation& op : job.operations) {
    const lastext::TextItem* made = text.Find(op.section, op.mnemonic);
    const lastext::TextItem* read = again.Find(op.section, op.mnemonic);
    if (!made || !read || made->line != read->line ||
        text.Get(*made, op.field) != again.Get(*read, op.field))
      return false;
  }
  return true;
}

std::string CheckLoad(const std::string& written, const std::string& path,
                      lasload::LoadOptions load) {
  // Both read by the reader the file calls for, found once.
  if (load.format == lasload::InputFormat::Auto) load.format = lasload::DetectFormat(path);
  const std::string before = Shape(lasload::LoadFile(path, load));
  const std::string after = Shape(lasload::LoadFile(written, load));
  if (before == after) return "";
  return "the edited text loads as " + after + ", the file as " + before;
}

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
